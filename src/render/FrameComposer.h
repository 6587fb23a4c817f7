// FrameComposer.h -- the order in which a frame of the game reaches the screen, shared by the desktop window
// and the browser page: the main camera's background, the UI canvases behind the cluster, the cluster, the
// canvases in front, then whatever the host draws over everything (its overlays), in one ImGui frame.
// Also whether a frame needs drawing at all: each frame is built on the CPU first (the cluster gathered and
// expanded, the UI lists filled), and it is drawn only when what it would draw differs from the frame last
// drawn, so a still screen costs the GPU nothing and its host can keep the picture it has.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec4.hpp>

#include "render/Veil.h"

class ClusterRenderer;
class UIRenderer;

class FrameComposer {
public:
    // The passes of a frame: all of them, or what lies under the UI drawn over the cluster (the screen
    // audit compares the two).
    enum class Passes { All, UnderFrontUI };
    // When a frame is drawn: always (screenshots, benchmarks), or only when it differs from the last.
    enum class When { Always, Changed };

    FrameComposer(ClusterRenderer& cluster, UIRenderer& ui) : cluster_(cluster), ui_(ui) {}

    // Builds the engine's current state for the bound framebuffer of `width` x `height` pixels and draws it
    // there when `when` asks; true when it drew. `overlays` runs inside the UI renderer's frame, after the
    // game's UI, so it may use ImGui windows. A frame of fewer passes leaves the next frame to draw.
    bool Draw(int width, int height, When when, const std::function<void()>& overlays = {},
              Passes passes = Passes::All);
    // The next frame is drawn whatever it holds (the host lost its picture: exposed, resized, read back).
    void Invalidate() { stale_ = true; }
    // Frames drawn since the composer was made.
    uint64_t drawnFrames() const { return drawnFrames_; }

private:
    // What the frame itself decides, beside the renderers' contents.
    struct Target {
        int width = 0, height = 0;
        glm::vec4 background{0.0f};
        Veil veil;  // of a dimmer in front: the cluster's colours take it
        Passes passes = Passes::All;
        bool operator==(const Target&) const = default;
    };

    ClusterRenderer& cluster_;
    UIRenderer& ui_;
    Target drawn_;
    bool stale_ = true;
    uint64_t drawnFrames_ = 0;
};
