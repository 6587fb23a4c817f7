// UIRenderer.h -- paints the UI tree (Canvas::DrawList) through Dear ImGui draw lists: sprites from the
// catalogue as rounded shapes with their outline, glyph or caption, filled images, text labels in the
// bundled DejaVu fonts, state tints and fades, mask clips. ImGui is only the drawing layer here; the UI
// model, layout and hit tests stay in the engine. Canvases with a negative sorting order form the layer
// behind the 3D pass, the others the layer in front. The font atlas can be rasterised on a worker thread
// while the window opens (PrepareFonts), since nothing of it needs the GL context until the upload.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/SpriteCatalogue.h"
#include "render/DrawListRecord.h"
#include "render/UIDrawBackend.h"
#include "render/Veil.h"

struct ImDrawData;
struct ImDrawList;
struct ImDrawListSharedData;
struct ImFont;
struct ImFontAtlas;
class UIWindows;
class Image;
class Text;

class UIRenderer {
public:
    enum class Layer { Behind, InFront };

    // Which fonts the atlas holds besides the regular one.
    struct Options {
        // The developer window's small font (toolFont()); without it toolFont() is the regular font.
        bool toolFont = true;
        // The bold font with every character of the regular one; without it, only the characters of the
        // catalogue's captions (the only bold text the game draws), and bold labels take the regular font.
        bool fullBold = true;
    };

    explicit UIRenderer(SpriteCatalogue sprites) : UIRenderer(std::move(sprites), Options{}) {}
    UIRenderer(SpriteCatalogue sprites, Options options);
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // Starts rasterising the fonts of `fontDir` into the atlas on a worker thread (in line where threads
    // cannot start); needs no GL context. Init waits for it.
    void PrepareFonts(const std::string& fontDir);
    // Creates the ImGui context with the fonts from `fontDir` (prepared before, or loaded now; a missing
    // font logs one line and falls back to ImGui's own) and the drawing backend in the current GL context;
    // false when the backend fails. The backend's program compiles while fonts loaded here are rasterised.
    // ImGui's own windows (the desktop overlays) draw in that context.
    bool Init(const std::string& fontDir);
    // The same without ImGui's windows and context, for a host that has no overlays (the page): the lists
    // share draw settings of the renderer's own, set at each frame as ImGui's frame would set them.
    bool InitWithoutWindows(const std::string& fontDir);
    // Starts ImGui's frame (when there are windows) for a drawable of `width` x `height` pixels and builds
    // both layers' lists from the frame's draw list. No GL calls. With `foldVeil`, a plain rect over the
    // whole drawable in the layer in front (a panel's dimmer) is not drawn: the colours under it are mapped
    // through its veil instead (see veil()).
    void BeginFrame(int width, int height, bool foldVeil = true);
    // Ends the ImGui frame (ImGui's own windows, drawn between the two calls, are then in its draw data).
    // True when the two layers and the windows would draw something other than what the last frame's
    // lists drew. No GL calls.
    bool EndFrame();
    // Paints one layer's list over what is in the framebuffer.
    void Submit(Layer layer);
    // Paints the windows ImGui drew itself in the frame (the desktop overlays), over everything.
    void SubmitWindows();
    // The next EndFrame reports a change whatever the lists hold (the picture on screen is not theirs).
    void Invalidate();
    // The colour of the frame's backdrop: a plain opaque rect over the whole drawable in the layer behind,
    // which is not drawn (it and everything under it would be painted over whole) and is the frame's clear
    // colour instead. Nothing when the layer has none.
    const std::optional<ImU32>& backdrop() const { return backdrop_; }
    // The veil of the last plain rect over the whole drawable in the layer in front, which is not drawn:
    // the vertices of both layers under it already carry it, and the frame's clear colour and the cluster
    // drawn under it must take it too (FrameComposer). None without such a rect, or without `foldVeil`.
    const Veil& veil() const { return veil_; }

    // Items the two layers of the last frame hold (for tests and benchmarks).
    size_t lastItemCount() const { return lastItems_; }
    // The game's fonts in the ImGui atlas, for overlays drawn in the same frame.
    ImFont* regularFont() const { return regular_; }
    ImFont* boldFont() const { return bold_; }  // with every character only with Options::fullBold
    ImFont* toolFont() const { return tool_; }  // the developer window's
    // Seconds of our own work since BeginFrame (ImGui's frame, taking the draw list, filling the ImGui
    // lists), the backend's GL calls excluded.
    double lastBuildSeconds() const { return buildSeconds_; }
    // Seconds of the whole frame since BeginFrame, the backend's GL calls and the driver's work included.
    double lastDrawSeconds() const { return drawSeconds_; }

    // The screen boxes (pixels, origin bottom-left) of the lines `text` is drawn in, laid out as Draw lays
    // it out in the last frame's drawable: each line as wide as its glyphs and one font size tall.
    std::vector<Rect> TextLineBoxes(const Text& text, const Canvas::DrawItem& item) const;
    const SpriteCatalogue& sprites() const { return sprites_; }
    // The list a layer was built into in the last frame.
    const ImDrawList& list(Layer layer) const { return *lists_[layer == Layer::Behind ? 0 : 1]; }

private:
    // A text's lines as drawn: each from..to of the string at x, with its top `top` (window pixels, y down).
    struct TextLayout {
        struct Line {
            const char* from;
            const char* to;
            float x, top, width;
        };
        ImFont* font = nullptr;
        float size = 0.0f;
        std::vector<Line> lines;
    };
    TextLayout LayOut(const Text& text, const Canvas::DrawItem& item) const;
    void Build(Layer layer);
    // The colour `item` paints every pixel of its bounds with (a plain opaque rect: no rounding, outline,
    // glyph, caption, fill or vignette, not turned), or nothing.
    std::optional<ImU32> PlainColour(const Canvas::DrawItem& item) const;
    // The same at any opacity above 0: the colour a plain rect blends over every pixel of its bounds.
    std::optional<ImU32> PlainFill(const Canvas::DrawItem& item) const;
    // The index in items_ of the last item of the layer in front that veils the whole drawable, or -1.
    int FindVeil() const;
    static void ApplyVeil(ImDrawList& list, int vertices, const Veil& veil);
    bool CoversDrawable(const Canvas::DrawItem& item) const;
    static void StartList(ImDrawList& list, ImTextureID texture);
    void DrawItem(ImDrawList& list, const Canvas::DrawItem& item);
    void DrawImage(ImDrawList& list, const Canvas::DrawItem& item, const Image& image);
    void DrawText(ImDrawList& list, const Canvas::DrawItem& item, const Text& text);
    void LoadFonts(const std::string& fontDir);
    // The glyph ranges of the bold font without Options::fullBold: the captions' characters.
    void CaptionRanges();
    // The fonts loaded and their missing ones logged; then the backend and the two lists over `shared`.
    void FinishFonts(const std::string& fontDir);
    bool Start(ImDrawListSharedData* shared);
    // What ImGui's frame sets in its lists' shared settings, for the renderer's own.
    void SetUpSharedData();

    SpriteCatalogue sprites_;
    Options options_;
    std::vector<unsigned short> boldRanges_;  // ImWchar pairs, 0-ended; the atlas reads them at its build
    std::unique_ptr<ImFontAtlas> atlas_;
    std::thread fontLoader_;
    std::vector<std::string> missingFonts_;  // found by the loader, logged by Init on the main thread
    std::unique_ptr<UIWindows> windows_;     // with Init only
    std::unique_ptr<ImDrawListSharedData> ownShared_;  // with InitWithoutWindows only
    const ImDrawData* windowsDrawn_ = nullptr;         // ImGui's windows of the last frame
    UIDrawBackend backend_;
    std::vector<Canvas::DrawItem> items_;
    std::set<std::string> reported_;  // unknown sprites and glyphs, logged once each
    std::optional<ImU32> backdrop_;
    Veil veil_;
    bool foldVeil_ = true;
    std::array<ImDrawList*, 2> lists_{};  // the layer behind the cluster, the layer in front
    // What the last frame's two layers and ImGui's windows drew (UIDrawBackend's layer order).
    std::array<DrawListRecord, UIDrawBackend::kLayers> drawn_;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    ImFont* boldLabel_ = nullptr;  // what a bold label is drawn in: bold_, or regular_ without fullBold
    ImFont* tool_ = nullptr;
    int width_ = 0, height_ = 0;
    size_t lastItems_ = 0;
    double buildSeconds_ = 0.0;
    double drawSeconds_ = 0.0;
    bool fontsLoaded_ = false;
    bool ready_ = false;
};
