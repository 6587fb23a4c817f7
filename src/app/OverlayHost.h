// OverlayHost.h -- the desktop window's overlays over the game: the service overlay (ad videos, the store
// sheet) as the services' presenter, the F1 developer window, and the open colour pickers (ImGui's picker,
// drawn over the area the game gives each). It feeds ImGui the window's mouse, touch,
// keys and text, says when the game must not get the pointer or the keys, and draws both inside the UI
// renderer's ImGui frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/DeveloperOverlay.h"
#include "app/ServiceOverlay.h"

struct SDL_Window;
union SDL_Event;
struct ImFont;

class OverlayHost {
public:
    // Fonts from the UI renderer's atlas: the game's two for the service panels, a small one for the
    // developer window.
    struct Fonts {
        ImFont* regular = nullptr;
        ImFont* bold = nullptr;
        ImFont* tool = nullptr;
    };

    OverlayHost(SDL_Window* window, PlatformServices& services, const Fonts& fonts);
    // Removes the presenters, so the services end what is still open.
    ~OverlayHost();
    OverlayHost(const OverlayHost&) = delete;
    OverlayHost& operator=(const OverlayHost&) = delete;

    // F1's action: shows or hides the developer window; false outside developer mode.
    bool ToggleDeveloperWindow() { return developer_.Toggle(); }
    // Hands one window event to ImGui (and F1 to the developer window).
    void OnEvent(const SDL_Event& event);
    // The game gets no pointer input: a service panel is open, or the pointer is over or holding an overlay.
    bool TakesPointer() const;
    // The game gets no key presses: the person is typing into an overlay's field.
    bool TakesKeyboard() const;

    // Real frame time: the panels' countdowns and the developer window's frame readout.
    void Update(float dt);
    // Paints the overlays over a drawable of `width` x `height` pixels, inside the current ImGui frame.
    void Draw(int width, int height);

    ServiceOverlay& services() { return serviceOverlay_; }
    DeveloperOverlay& developer() { return developer_; }

private:
    void OnButton(int button, bool down);
    void OnPointer(float windowX, float windowY);
    void OnKey(int scancode, bool down);
    // Each open colour picker in its area of a drawable `height` pixels tall; a pick goes to the service.
    void DrawColorPickers(float height);

    SDL_Window* window_;
    PlatformServices& services_;
    ServiceOverlay serviceOverlay_;
    DeveloperOverlay developer_;
    Fonts fonts_;
    // A press and release between two ImGui frames: the release waits until a frame has seen the press.
    std::array<bool, 3> unseenPress_{};
    std::array<bool, 3> pendingRelease_{};
    int64_t finger_ = -1;  // the touch that acts as ImGui's mouse, -1 for none
};
