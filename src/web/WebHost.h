// WebHost.h -- the game in a browser page: a WebGL2 context on the page's canvas, the frame as the browser's
// animation callback with real frame times (clamped as the desktop host clamps them), the canvas's size and
// device pixel ratio as the screen (read again when either changes), mouse and touches through the same
// PointerFeed as the desktop, keys by the engine's names, the page hidden or left as focus loss (the store
// commits), and the two renderers drawn in the desktop's order (UI behind, cluster, UI in front).
#pragma once

#include <memory>
#include <string>

#include "app/PointerFeed.h"
#include "render/ClusterRenderer.h"
#include "render/FrameComposer.h"
#include "render/UIRenderer.h"

class Engine;

class WebHost {
public:
    // The canvas element the page holds (a CSS selector).
    static constexpr const char* kCanvas = "#canvas";

    // Creates the WebGL2 context and the renderers; null with `error` set when the browser offers no WebGL2.
    static std::unique_ptr<WebHost> Open(Engine& engine, const std::string& assetsDir, std::string& error);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Registers the page's input and visibility handlers and hands the frame to the browser's animation
    // callback; returns at once (the browser owns the loop from here).
    void Start();
    // One animation frame: the canvas size, the engine's frame with the time since the last, and the
    // drawing when the frame draws something other than the picture the canvas shows (a frame that issues
    // no GL work leaves the canvas as it is: the browser composites nothing new).
    void Frame();
    // The page went hidden (or was left): focus loss, so the store commits; shown again: focus back.
    void SetPageVisible(bool visible);

    PointerFeed& pointer() { return pointer_; }
    // What the last frame cost on the main thread (engine frame and drawing calls), in milliseconds.
    double lastFrameWorkMs() const { return lastFrameWorkMs_; }
    // Frames drawn (not skipped as unchanged) since the page started.
    uint64_t drawnFrames() const { return composer_ ? composer_->drawnFrames() : 0; }
    // Draws every frame, changed or not (the measurements' cost of a drawn frame).
    void SetDrawEveryFrame(bool every) { drawEveryFrame_ = every; }
    Engine& engine() { return engine_; }

    // The live host (the page has one), for the browser's callbacks.
    static inline WebHost* current = nullptr;

private:
    WebHost(Engine& engine);
    bool Init(const std::string& assetsDir, std::string& error);
    void FollowCanvasSize();
    void Draw();

    Engine& engine_;
    PointerFeed pointer_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::unique_ptr<ClusterRenderer> cluster_;
    std::unique_ptr<UIRenderer> ui_;
    std::unique_ptr<FrameComposer> composer_;
    double lastFrameMs_ = 0.0;
    double lastFrameWorkMs_ = 0.0;
    bool firstFrameMarked_ = false;
    bool visible_ = true;
    bool drawEveryFrame_ = false;
    // Set by the page when the canvas's CSS box changed (an int the page writes into); the ratio last read.
    int canvasResized_ = 1;
    double canvasRatio_ = 0.0;
};
