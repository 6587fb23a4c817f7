// FrameComposer.h -- the order in which a frame of the game reaches the screen, shared by the desktop window
// and the browser page: the main camera's background, the UI canvases behind the cluster, the cluster, the
// canvases in front, then whatever the host draws over everything (its overlays), in one ImGui frame.
#pragma once

#include <functional>

class ClusterRenderer;
class UIRenderer;

class FrameComposer {
public:
    // The passes of a frame: all of them, or what lies under the UI drawn over the cluster (the screen
    // audit compares the two).
    enum class Passes { All, UnderFrontUI };

    // Draws the engine's current state into the bound framebuffer of `width` x `height` pixels. `overlays`
    // runs inside the UI renderer's frame, after the game's UI, so it may use ImGui windows.
    static void Draw(ClusterRenderer& cluster, UIRenderer& ui, int width, int height,
                     const std::function<void()>& overlays = {}, Passes passes = Passes::All);
};
