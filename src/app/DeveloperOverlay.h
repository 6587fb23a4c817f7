// DeveloperOverlay.h -- the developer window of the desktop app (F1): frame times, the platform services'
// control surface (ads, purchases, verification), the remote settings of the register, editable at run
// time, and the tail of the services' call log. Developer builds or --developer only: it changes the
// economy. The model runs without ImGui; Draw paints it as a tool window.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/PlatformServices.h"

struct ImFont;
class ServiceOverlay;

class DeveloperOverlay {
public:
    // Frames the frame-time readout looks back over, and records the call log shows.
    static constexpr size_t kFrameWindow = 120;
    static constexpr size_t kLogTail = 20;

    enum class RemoteKind { Bool, Int, Float, Text };
    // A setting of the RemoteSettings register, as the editor shows it.
    struct RemoteEntry {
        std::string name;
        RemoteKind kind;
        Json fallback;  // the register's default
    };
    // Every setting of the register, in register order.
    static const std::vector<RemoteEntry>& RemoteRegister();
    static const char* ToString(RemoteKind kind);

    struct FrameStats {
        float lastMs = 0, meanMs = 0, worstMs = 0;
        size_t frames = 0;  // how many of the last kFrameWindow frames are known
    };

    // `services` must outlive the overlay; `serviceOverlay` (may be null) is switched on and off from here.
    explicit DeveloperOverlay(PlatformServices& services, ServiceOverlay* serviceOverlay = nullptr);

    // The F1 key: shows or hides the window in developer mode; elsewhere it does nothing. Whether it acted.
    bool Toggle();
    bool visible() const { return visible_; }

    // One frame's real duration in seconds.
    void AddFrameTime(float seconds);
    FrameStats frameStats() const;

    // The value the game reads for `entry` now: the remote value when one is set, else the default.
    Json CurrentValue(const RemoteEntry& entry) const;
    bool IsRemote(const RemoteEntry& entry) const;
    // Sets or removes a remote value through the analytics service's run-time setters. A text value is set
    // as text, the others as their JSON kind.
    void SetRemote(const RemoteEntry& entry, Json value);
    void ResetRemote(const RemoteEntry& entry);

    // The last kLogTail call records, oldest first, one line each ("ads show_rewarded {...}").
    std::vector<std::string> LogTail() const;

    // Paints the window inside the current ImGui frame, in `font` at its own size.
    void Draw(ImFont* font);

private:
    void DrawFrameTimes();
    void DrawAds();
    void DrawPurchases();
    void DrawVerification();
    void DrawRemoteSettings();
    void DrawRemoteEntry(const RemoteEntry& entry);
    void DrawLog();

    PlatformServices& services_;
    ServiceOverlay* serviceOverlay_;
    bool visible_ = false;
    std::array<float, kFrameWindow> frames_{};
    size_t frameCount_ = 0;
    size_t nextFrame_ = 0;
    // The analytics service keeps these answers without telling them: the overlay shows what it last set,
    // starting from the service's defaults.
    bool verified_ = true;
    bool barred_ = false;
    size_t tryProduct_ = 0;  // the product the window's purchase button starts
    // Text settings being edited, by name.
    std::map<std::string, std::vector<char>> textEdits_;
};
