// UIDrawBackend.h -- puts ImGui draw lists on screen with the game's own GLES 3 program: the font atlas as
// a one-channel texture, and one vertex and index buffer pair per UI layer, uploaded only on a frame whose
// list differs from the one the buffers hold. The state it sets is the UI's (blending, scissor, no depth);
// it restores nothing, since the host sets what each pass needs.
#pragma once

#include <GLES3/gl3.h>
#include <imgui.h>

#include <array>
#include <vector>

#include "render/GlProgram.h"

class UIDrawBackend {
public:
    // The game's two UI layers (behind and in front of the cluster), then ImGui's own windows (overlays),
    // whose several lists share one buffer pair and upload on every draw.
    static constexpr int kWindowsLayer = 2;
    static constexpr int kLayers = 3;

    UIDrawBackend() = default;
    ~UIDrawBackend();
    UIDrawBackend(const UIDrawBackend&) = delete;
    UIDrawBackend& operator=(const UIDrawBackend&) = delete;

    // Hands the driver the program to compile in the current GL context, without waiting for it (Init
    // waits); the font atlas can be rasterised meanwhile.
    void Compile();
    // Creates the program (compiled now unless Compile started it) and buffers and uploads `atlas`'s
    // pixels (built beforehand), setting its texture id; false (logged) when the program cannot be made.
    bool Init(ImFontAtlas& atlas);
    // Draws `list` over a `width` x `height` framebuffer with the buffers of `layer` (0 .. kLayers-1).
    void Render(const ImDrawList& list, int layer, int width, int height);
    // Whether the last Render re-uploaded its layer's vertices (the list changed).
    bool lastUploaded() const { return uploaded_; }

private:
    struct Layer {
        GLuint vao = 0, vertices = 0, indices = 0;
        std::vector<ImDrawVert> heldVertices;  // what the buffers hold
        std::vector<ImDrawIdx> heldIndices;
    };
    bool Upload(Layer& layer, const ImDrawList& list);
    static void PointAttributes(size_t firstVertex);

    GlProgram program_;
    GLint projection_ = -1, texture_ = -1;
    GLuint font_ = 0;
    std::array<Layer, kLayers> layers_;
    bool uploaded_ = false;
};
