// UIRenderer.h -- paints the UI tree (Canvas::DrawList) through Dear ImGui draw lists: sprites from the
// catalogue as rounded shapes with their outline, glyph or caption, filled images, text labels in the
// bundled DejaVu fonts, state tints and fades, mask clips. ImGui is only the drawing layer here; the UI
// model, layout and hit tests stay in the engine. Canvases with a negative sorting order form the layer
// behind the 3D pass, the others the layer in front.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "scenes/SpriteCatalogue.h"

struct ImDrawList;
struct ImFont;
class Image;
class Text;

class UIRenderer {
public:
    enum class Layer { Behind, InFront };

    explicit UIRenderer(SpriteCatalogue sprites);
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // Creates the ImGui context, loads the fonts from `fontDir` (a missing font logs one line and falls
    // back to ImGui's own) and the GLES 3 backend in the current GL context; false when the backend fails.
    bool Init(const std::string& fontDir);
    // Takes the frame's draw list for a drawable of `width` x `height` pixels.
    void BeginFrame(int width, int height);
    // Paints one layer of the frame's items over what is in the framebuffer.
    void Draw(Layer layer);
    // Ends the ImGui frame and paints the windows ImGui drew itself in it (the desktop overlays) on top.
    void EndFrame();

    // Items the last Draw of each layer painted (for tests and benchmarks).
    size_t lastItemCount() const { return lastItems_; }
    // The game's fonts in the ImGui atlas, for overlays drawn in the same frame.
    ImFont* regularFont() const { return regular_; }
    ImFont* boldFont() const { return bold_; }

private:
    void DrawItem(ImDrawList& list, const Canvas::DrawItem& item);
    void DrawImage(ImDrawList& list, const Canvas::DrawItem& item, const Image& image);
    void DrawText(ImDrawList& list, const Canvas::DrawItem& item, const Text& text);
    void Submit(ImDrawList& list);

    SpriteCatalogue sprites_;
    std::vector<Canvas::DrawItem> items_;
    std::set<std::string> reported_;  // unknown sprites and glyphs, logged once each
    ImDrawList* list_ = nullptr;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    int width_ = 0, height_ = 0;
    size_t lastItems_ = 0;
    bool ready_ = false;
};
