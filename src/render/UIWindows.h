// UIWindows.h -- Dear ImGui's own windows, which the desktop's overlays (the service screens, the developer
// window) draw in: the ImGui context over the UI renderer's font atlas, and its frame. The renderer reaches
// it only through virtual calls and makes it only when its host asks for windows (UIRenderer::Init), so the
// page, which has no overlays, links none of ImGui's window code (windows, layout, navigation, settings).
#pragma once

struct ImDrawData;
struct ImDrawListSharedData;
struct ImFontAtlas;
struct ImGuiContext;

class UIWindows {
public:
    // Creates the ImGui context over `atlas` (no settings or log file is written).
    explicit UIWindows(ImFontAtlas& atlas);
    virtual ~UIWindows();
    UIWindows(const UIWindows&) = delete;
    UIWindows& operator=(const UIWindows&) = delete;

    // The draw-list settings of the context's frames, which the renderer's own lists share.
    virtual ImDrawListSharedData* sharedData();
    // Starts ImGui's frame for a drawable of `width` x `height` pixels.
    virtual void BeginFrame(int width, int height);
    // Ends it: the windows drawn since BeginFrame, or nothing.
    virtual const ImDrawData* EndFrame();

private:
    ImGuiContext* context_ = nullptr;
};
