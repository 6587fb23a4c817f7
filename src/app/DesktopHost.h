// DesktopHost.h -- the game in a desktop window: an SDL2 window with an OpenGL ES 3.0 context, the frame
// loop that feeds the engine real frame times, the mouse and touches as the pointer, keys by name, focus
// changes, and the two renderers drawn in their order (UI behind, cluster, UI in front). Also the window
// modes the game program runs: play (--window) and screenshot (--screenshot).
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/PointerFeed.h"
#include "render/ClusterRenderer.h"
#include "render/FrameComposer.h"
#include "render/MultisampleTarget.h"
#include "render/Screenshot.h"
#include "render/UIRenderer.h"

struct SDL_Window;
struct SDL_TouchFingerEvent;
class Engine;
class OverlayHost;
class ScenarioRunner;
class SoundPlayer;
struct CommandLine;

class DesktopHost {
public:
    struct Options {
        int width = 540;  // window size in screen coordinates; the drawable may be larger (high DPI)
        int height = 960;
        bool hidden = false;  // benchmarks: no window on screen (read-back is not reliable then)
        // Play needs a screen a player sees: SDL's windowless drivers (taken when there is no display)
        // are refused unless SDL_VIDEODRIVER asks for one.
        bool onScreen = false;
        // Play smooths its frames from the second on, so that the first is on screen before a software
        // driver has built its multisampled surfaces; screenshots and benchmarks smooth every frame.
        bool smoothAfterFirstPresent = false;
        std::string assetsDir = HOOKLE_ASSETS_DIR;
    };

    // Opens the window, its context, the renderers and the sound output (which may be missing); null with
    // `error` set when there is no display or no OpenGL ES 3 context.
    static std::unique_ptr<DesktopHost> Open(Engine& engine, const Options& options, std::string& error);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Delivers the queued window events to the engine's input and focus; false once the window is closed.
    bool PumpEvents();
    // Draws the engine's current state into the back buffer and swaps (`present`), at the drawable size,
    // whether or not it changed (screenshots and benchmarks see every frame drawn).
    void Draw(bool present = true);
    // The play loop's frame: draws and swaps only when what the frame draws differs from the picture on
    // screen; true when it presented.
    bool Present();
    // Whether frames are drawn multisampled now (play: from the second frame on).
    bool smoothed() const { return multisample_ && multisample_->samples() > 0; }
    // Frames presented by Present (and Draw with `present`) since the window opened.
    uint64_t presentedFrames() const { return presentedFrames_; }
    // Draws, without presenting, only what lies under the UI in front of the cluster: the backdrop canvases
    // and the cluster (the screen audit's base for what the front UI covers).
    void DrawUnderFrontUI();
    // The last drawn frame's pixels.
    Screenshot Capture() const;
    glm::ivec2 drawableSize() const;
    const ClusterRenderer& cluster() const { return *cluster_; }
    const UIRenderer& ui() const { return *ui_; }

    // Puts the service overlay (ads and store answered by hand) and the F1 developer window over the game,
    // when platform services are running. Play only: scripted runs keep the control surface's answers.
    // Once on, a second call keeps the overlays as they are (a new host would end what the first shows).
    void EnableOverlays();
    // Takes the overlays down: an open ad or purchase ends as when a person leaves it, and the services
    // answer by themselves again.
    void DisableOverlays();
    OverlayHost* overlays() const { return overlays_.get(); }

    // Plays until the window closes, or for `maxFrames` frames when it is above 0: real frame times
    // (the engine clamps a stall to its longest frame), then focus loss so the store commits.
    // Between frames the loop waits for input until the next frame is due (one display period after the
    // last began), so a still screen costs the engine's frame alone; a press, release, key or window
    // change makes the frame due at once.
    void RunLoop(int maxFrames = 0);

    // The modes of the game program: play in a window (or, with --first-frame-report, up to the first
    // presented frame, printing the milliseconds since the process started), or draw a run and write a
    // PNG after its last frame (the script's, or `frames` of the start scene's). The exit code.
    static int RunWindow(Engine& engine, const CommandLine& cl);
    static int RunScreenshot(Engine& engine, const CommandLine& cl, ScenarioRunner* runner);

private:
    DesktopHost(Engine& engine, const Options& options);
    bool Start(std::string& error);
    void UpdateScreenSize();
    // Takes the events that come before `deadline` (performance counter ticks) as they arrive and returns at
    // the deadline or at the first event a frame should answer at once; false once the window is closed.
    bool WaitForFrame(uint64_t deadline);
    // Seconds between two frames: the display's refresh period, or 60 Hz where it reports none.
    double FramePeriod() const;
    void OnFinger(const SDL_TouchFingerEvent& finger, PointerFeed::Phase phase);
    bool PointerBlocked(bool release) const;
    // Draws a frame through `draw` (a composer call; true when it drew) into the multisampled target when
    // frames are smoothed, then resolves it into the window's framebuffer; what `draw` returned.
    template <typename DrawFrame>
    bool DrawSmoothed(DrawFrame&& draw);
    // From now on frames are drawn multisampled; the next frame is drawn whatever it holds.
    void StartSmoothing();
    // The sound output, opened once (after the first frame in play: a device can be slow to open).
    void OpenSound();

    Engine& engine_;
    Options options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    std::unique_ptr<ClusterRenderer> cluster_;
    std::unique_ptr<UIRenderer> ui_;
    std::unique_ptr<FrameComposer> composer_;
    std::unique_ptr<SoundPlayer> sound_;  // null without an audio device: the game plays silent
    std::unique_ptr<OverlayHost> overlays_;
    std::unique_ptr<MultisampleTarget> multisample_;  // null while frames go straight to the window
    PointerFeed pointer_;  // mouse and fingers to the engine's pointer, the same mapping as the browser's
    double firstPresentMs_ = 0.0;   // milliseconds from process start to the loop's first presented frame
    double smoothPresentMs_ = 0.0;  // ... and to its first multisampled one
    uint64_t presentedFrames_ = 0;
    bool sdlStarted_ = false;
};
