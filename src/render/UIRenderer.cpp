// UIRenderer.cpp -- the UI tree into two ImGui draw lists per frame (behind and in front of the cluster),
// put on screen by the UI drawing backend.
#include "render/UIRenderer.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <type_traits>

#include "platform/engine/Image.h"
#include "platform/engine/Ink.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "render/UIGlyphs.h"
#include "render/UIPatchWriter.h"
#include "render/UIShapes.h"
#include "render/UIWindows.h"

namespace {

// Glyphs are rasterised once at this size and scaled; large enough for a title on a tall phone.
constexpr float kFontPixels = 72.0f;
// The developer window's font: small text drawn near its own size (ImFont::Scale adapts it to the display).
constexpr float kToolFontPixels = 32.0f;
// The characters the game shows: Basic Latin and Latin-1, and the infinity sign of unlimited hearts.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x221E, 0x221E, 0};
// Outline width in reference units.
constexpr float kOutlineUnits = 7.0f;

ImU32 ToImColour(const Color& c) {
    const auto channel = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

// Ink that reads on `fill`: the labels' rule, so a glyph or caption matches the text beside it.
Color InkFor(const Color& fill) {
    return Ink::On(fill);
}

// Through the C library, as the atlas opens the font after it: the page runs no stream code at start.
bool FileExists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file) std::fclose(file);
    return file != nullptr;
}

// Pixels per local unit of a UI matrix (the geometric mean of its two axes).
float PixelScale(const glm::mat3& toScreen) {
    return std::sqrt(std::abs(toScreen[0][0] * toScreen[1][1] - toScreen[0][1] * toScreen[1][0]));
}

// Screen pixels (y up) under `toScreen` to window pixels (y down) of a window `height` tall.
glm::mat3 ToWindow(const glm::mat3& toScreen, float height) {
    const glm::mat3 flip(1, 0, 0, 0, -1, 0, 0, height, 1);
    return flip * toScreen;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

static_assert(std::is_same_v<ImWchar, unsigned short>, "UIRenderer keeps the bold font's ranges as ImWchar");

UIRenderer::UIRenderer(SpriteCatalogue sprites, Options options)
    : sprites_(std::move(sprites)), options_(options), atlas_(std::make_unique<ImFontAtlas>()) {}

UIRenderer::~UIRenderer() {
    if (fontLoader_.joinable()) fontLoader_.join();
    for (ImDrawList* list : lists_) delete list;
}

// The bold font's characters when it need not hold them all: the captions', the space (ImGui measures with
// it) and the fallback mark, so that a caption's unknown character shows as it would in the full font.
void UIRenderer::CaptionRanges() {
    ImFontGlyphRangesBuilder builder;
    builder.AddText(" ?");
    for (const auto& [name, entry] : sprites_.entries()) builder.AddText(entry.caption.c_str());
    ImVector<ImWchar> ranges;
    builder.BuildRanges(&ranges);
    boldRanges_.assign(ranges.begin(), ranges.end());
}

// Fonts into the atlas and the atlas rasterised: CPU work only, safe off the main thread.
void UIRenderer::LoadFonts(const std::string& fontDir) {
    const auto load = [&](const char* file, float pixels = kFontPixels,
                          const ImWchar* ranges = kGlyphRanges) -> ImFont* {
        const std::string path = fontDir + "/" + file;
        if (!FileExists(path)) {
            missingFonts_.push_back(path);
            return nullptr;
        }
        ImFontConfig config;
        config.OversampleH = 2;
        return atlas_->AddFontFromFileTTF(path.c_str(), pixels, &config, ranges);
    };
    // Every font goes into the atlas here, before it is built and uploaded: a font added later would leave
    // the atlas unbuilt and ImGui refuses to start a frame with it.
    if (!options_.fullBold) CaptionRanges();
    regular_ = load("DejaVuSans.ttf");
    bold_ = load("DejaVuSans-Bold.ttf", kFontPixels, options_.fullBold ? kGlyphRanges : boldRanges_.data());
    tool_ = options_.toolFont ? load("DejaVuSans.ttf", kToolFontPixels) : nullptr;
    if (!regular_) regular_ = atlas_->AddFontDefault();
    if (!bold_) bold_ = regular_;
    if (!tool_) tool_ = regular_;
    boldLabel_ = options_.fullBold ? bold_ : regular_;
    atlas_->Build();
}

void UIRenderer::PrepareFonts(const std::string& fontDir) {
    if (fontsLoaded_) return;
    fontsLoaded_ = true;
    try {
        fontLoader_ = std::thread([this, fontDir] { LoadFonts(fontDir); });
    } catch (const std::system_error&) {
        LoadFonts(fontDir);
    }
}

void UIRenderer::FinishFonts(const std::string& fontDir) {
    // The program first, so that the driver compiles it while the fonts are rasterised here (where they
    // were not prepared on a worker thread).
    backend_.Compile();
    PrepareFonts(fontDir);
    if (fontLoader_.joinable()) fontLoader_.join();
    for (const std::string& path : missingFonts_)
        Log::Error(fmt::format("render: font '{}' is missing; text uses the built-in font", path));
}

bool UIRenderer::Start(ImDrawListSharedData* shared) {
    ready_ = backend_.Init(*atlas_);
    if (!ready_) Log::Error("render: the UI drawing backend did not start");
    for (ImDrawList*& list : lists_) list = new ImDrawList(shared);
    return ready_;
}

bool UIRenderer::Init(const std::string& fontDir) {
    FinishFonts(fontDir);
    windows_ = std::make_unique<UIWindows>(*atlas_);
    return Start(windows_->sharedData());
}

bool UIRenderer::InitWithoutWindows(const std::string& fontDir) {
    FinishFonts(fontDir);
    ownShared_ = std::make_unique<ImDrawListSharedData>();
    SetUpSharedData();
    return Start(ownShared_.get());
}

void UIRenderer::SetUpSharedData() {
    // As ImGui's NewFrame sets them, with its default style and its default font (the atlas's first); the
    // full-screen clip follows the drawable at each BeginFrame.
    const ImGuiStyle style;
    ImDrawListSharedData& shared = *ownShared_;
    ImFont* font = atlas_->Fonts[0];
    shared.Font = font;
    shared.FontSize = std::max(1.0f, font->FontSize * font->Scale);
    shared.TexUvWhitePixel = atlas_->TexUvWhitePixel;
    shared.TexUvLines = atlas_->TexUvLines;
    shared.CurveTessellationTol = style.CurveTessellationTol;
    shared.SetCircleTessellationMaxError(style.CircleTessellationMaxError);
    shared.InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill;
    if (!(atlas_->Flags & ImFontAtlasFlags_NoBakedLines))
        shared.InitialFlags |= ImDrawListFlags_AntiAliasedLinesUseTex;
}

void UIRenderer::BeginFrame(int width, int height, bool foldVeil) {
    width_ = width;
    height_ = height;
    foldVeil_ = foldVeil;
    const auto start = std::chrono::steady_clock::now();
    windowsDrawn_ = nullptr;
    if (windows_)
        windows_->BeginFrame(width, height);
    else
        ownShared_->ClipRectFullscreen = ImVec4(0.0f, 0.0f, static_cast<float>(std::max(width, 1)),
                                                static_cast<float>(std::max(height, 1)));
    items_ = Canvas::DrawList();
    lastItems_ = 0;
    Build(Layer::Behind);
    Build(Layer::InFront);
    // Everything behind the cluster lies under the veil too.
    if (!veil_.none()) ApplyVeil(*lists_[0], lists_[0]->VtxBuffer.Size, veil_);
    buildSeconds_ = drawSeconds_ = SecondsSince(start);
}

bool UIRenderer::EndFrame() {
    const auto start = std::chrono::steady_clock::now();
    windowsDrawn_ = windows_ ? windows_->EndFrame() : nullptr;
    const ImDrawData* windows = windowsDrawn_;
    // Each record is replaced: a frame that differs in one layer must not hide a difference in the next.
    bool same = drawn_[0].Replace(&lists_[0], 1);
    same = drawn_[1].Replace(&lists_[1], 1) && same;
    const int windowCount = windows ? windows->CmdListsCount : 0;
    same = drawn_[UIDrawBackend::kWindowsLayer].Replace(windowCount ? windows->CmdLists : nullptr,
                                                        windowCount) &&
           same;
    buildSeconds_ += SecondsSince(start);
    drawSeconds_ += SecondsSince(start);
    return !same;
}

void UIRenderer::Invalidate() {
    for (DrawListRecord& record : drawn_) record.Clear();
}

void UIRenderer::SubmitWindows() {
    // ImGui's own windows (the service overlays, the developer window) go over everything the game drew.
    const ImDrawData* windows = windowsDrawn_;
    if (!ready_ || !windows) return;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < windows->CmdListsCount; ++i)
        backend_.Render(*windows->CmdLists[i], UIDrawBackend::kWindowsLayer, width_, height_);
    drawSeconds_ += SecondsSince(start);
}

void UIRenderer::Submit(Layer layer) {
    if (!ready_) return;
    const auto start = std::chrono::steady_clock::now();
    const int index = layer == Layer::Behind ? 0 : 1;
    backend_.Render(*lists_[static_cast<size_t>(index)], index, width_, height_);
    drawSeconds_ += SecondsSince(start);
}

void UIRenderer::StartList(ImDrawList& list, ImTextureID texture) {
    list._ResetForNewFrame();
    list.Flags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedLinesUseTex |
                 ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AllowVtxOffset;
    list.PushTextureID(texture);
    list.PushClipRectFullScreen();
}

std::optional<ImU32> UIRenderer::PlainColour(const Canvas::DrawItem& item) const {
    const std::optional<ImU32> colour = PlainFill(item);
    if (!colour || (*colour & IM_COL32_A_MASK) != IM_COL32_A_MASK) return std::nullopt;
    return colour;
}

std::optional<ImU32> UIRenderer::PlainFill(const Canvas::DrawItem& item) const {
    const auto* image = dynamic_cast<const Image*>(item.graphic);
    if (!image || image->type() != ImageType::Simple) return std::nullopt;
    const SpriteEntry* entry = image->sprite().empty() ? nullptr : sprites_.Find(image->sprite());
    const SpriteEntry plain;
    const SpriteEntry& sprite = entry ? *entry : plain;
    if (sprite.outline || sprite.radius > 0.0f || !sprite.glyph.empty() || !sprite.caption.empty() ||
        sprite.vignette > 0.0f)
        return std::nullopt;
    // Axis-aligned: a turned rect leaves corners of what lies under it.
    const glm::mat3& m = item.toScreen;
    if (m[0][1] != 0.0f || m[1][0] != 0.0f) return std::nullopt;
    const ImU32 colour = ToImColour(sprite.fill * image->drawColor());
    if ((colour & IM_COL32_A_MASK) == 0) return std::nullopt;
    return colour;
}

int UIRenderer::FindVeil() const {
    if (!foldVeil_) return -1;
    for (int i = static_cast<int>(items_.size()) - 1; i >= 0; --i) {
        const Canvas::DrawItem& item = items_[static_cast<size_t>(i)];
        const bool itemBehind = item.canvas && item.canvas->effectiveSortingOrder() < 0;
        if (itemBehind || !item.visible || !item.graphic) continue;
        if (CoversDrawable(item) && PlainFill(item)) return i;  // the bounds first: most items fail there
    }
    return -1;
}

void UIRenderer::ApplyVeil(ImDrawList& list, int vertices, const Veil& veil) {
    for (int i = 0; i < vertices && i < list.VtxBuffer.Size; ++i) {
        ImU32& col = list.VtxBuffer[i].col;
        const ImU32 r = veil.Apply(static_cast<uint8_t>(col >> IM_COL32_R_SHIFT), 0);
        const ImU32 g = veil.Apply(static_cast<uint8_t>(col >> IM_COL32_G_SHIFT), 1);
        const ImU32 b = veil.Apply(static_cast<uint8_t>(col >> IM_COL32_B_SHIFT), 2);
        col = (col & IM_COL32_A_MASK) | r << IM_COL32_R_SHIFT | g << IM_COL32_G_SHIFT | b << IM_COL32_B_SHIFT;
    }
}

bool UIRenderer::CoversDrawable(const Canvas::DrawItem& item) const {
    const auto* image = dynamic_cast<const Image*>(item.graphic);
    const Rect rect = image && image->preserveAspect() ? image->drawRect() : item.rect;
    const Rect box = RectTransform::ScreenBounds(item.toScreen, rect);
    const auto covers = [&](const Rect& r) {
        return r.xMin() <= 0.0f && r.yMin() <= 0.0f && r.xMax() >= static_cast<float>(width_) &&
               r.yMax() >= static_cast<float>(height_);
    };
    return covers(box) && (!item.clip || covers(*item.clip));
}

void UIRenderer::Build(Layer layer) {
    const bool behind = layer == Layer::Behind;
    ImDrawList& list = *lists_[behind ? 0 : 1];
    StartList(list, atlas_->TexID);
    if (behind) backdrop_.reset();
    // In front, the last plain rect over the whole drawable (a panel's dimmer) is not drawn; what lies under
    // it takes its veil instead, which spares a blended pass over every pixel.
    const int veilAt = behind ? -1 : FindVeil();
    int veiledVertices = 0;
    if (!behind) veil_ = {};
    // Behind the cluster, while the layer holds nothing but its backdrop (a flat colour over everything), a
    // plain rect of that colour changes no pixel, and an opaque rect over the whole drawable hides all
    // before it: it becomes the backdrop, drawn by the clear.
    bool onlyBackdrop = behind;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Canvas::DrawItem& item = items_[i];
        const bool itemBehind = item.canvas && item.canvas->effectiveSortingOrder() < 0;
        if (itemBehind != behind || !item.visible || !item.graphic) continue;
        if (static_cast<int>(i) == veilAt) {
            const ImU32 fill = *PlainFill(item);
            const auto channel = [fill](int shift) {
                return static_cast<float>((fill >> shift) & 0xFF) / 255.0f;
            };
            veil_ =
                Veil::Of({channel(IM_COL32_R_SHIFT), channel(IM_COL32_G_SHIFT), channel(IM_COL32_B_SHIFT)},
                         channel(IM_COL32_A_SHIFT));
            veiledVertices = list.VtxBuffer.Size;
            ++lastItems_;
            continue;
        }
        if (behind && item.graphic->drawColor().a > 0.0f) {
            const std::optional<ImU32> plain = PlainColour(item);
            if (plain && CoversDrawable(item)) {
                StartList(list, atlas_->TexID);
                backdrop_ = plain;
                onlyBackdrop = true;
                ++lastItems_;
                continue;
            }
            if (onlyBackdrop && backdrop_ && plain == backdrop_) {
                ++lastItems_;
                continue;
            }
            onlyBackdrop = false;
        }
        DrawItem(list, item);
        ++lastItems_;
    }
    if (!veil_.none() && !behind) ApplyVeil(list, veiledVertices, veil_);
}

void UIRenderer::DrawItem(ImDrawList& list, const Canvas::DrawItem& item) {
    // A faded-out graphic (a flash or overlay waiting for its tween) shows nothing: no triangles for it.
    if (item.graphic->drawColor().a <= 0.0f) return;
    const float h = static_cast<float>(height_);
    if (item.clip) {
        const Rect& c = *item.clip;
        list.PushClipRect(ImVec2(c.xMin(), h - c.yMax()), ImVec2(c.xMax(), h - c.yMin()), true);
    }
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) DrawImage(list, item, *image);
    if (const auto* text = dynamic_cast<const Text*>(item.graphic)) DrawText(list, item, *text);
    if (item.clip) list.PopClipRect();
}

void UIRenderer::DrawImage(ImDrawList& list, const Canvas::DrawItem& item, const Image& image) {
    const SpriteEntry* entry = image.sprite().empty() ? nullptr : sprites_.Find(image.sprite());
    if (!entry && !image.sprite().empty() && reported_.insert(image.sprite()).second)
        Log::Warning(
            fmt::format("render: no sprite '{}' in the catalogue; drawn as a plain rect", image.sprite()));
    const SpriteEntry plain;
    const SpriteEntry& sprite = entry ? *entry : plain;
    const Color tint = image.drawColor();
    const Rect rect = image.preserveAspect() ? image.drawRect() : item.rect;
    const float scale = PixelScale(item.toScreen);
    const float h = static_cast<float>(height_);
    const glm::mat3 window = ToWindow(item.toScreen, h);
    const auto toWindow = [&](glm::vec2 p) {
        const glm::vec3 w = window * glm::vec3(p, 1.0f);
        return ImVec2(w.x, w.y);
    };
    if (sprite.vignette > 0.0f) {
        // A warning at the edges: the fill shades a band along the border and leaves the middle clear.
        const float depth = sprite.vignette * std::min(std::abs(rect.width), std::abs(rect.height));
        const ImU32 colour = ToImColour(sprite.fill * tint);
        for (const UIShapes::ShadedQuad& quad : UIShapes::Vignette(rect, depth))
            UIPatchWriter::WriteShaded(list, quad, colour, window);
        return;
    }
    const bool rays = sprite.glyph == "rays";  // a shine is its rays alone, not a disc
    // A pixel in the rect's units: the soft edge's reach, and the thinnest an outline gets.
    const float pixel = scale > 0.0f ? 1.0f / scale : 0.0f;
    const ImU32 fill = ToImColour(sprite.fill * tint);
    const auto patches =
        rays ? std::vector<UIShapes::Patch>{} : UIShapes::RoundedRect(rect, sprite.radius, pixel, false);
    if (rays) {
        // drawn with the glyph below
    } else if (image.type() == ImageType::Filled && image.fillMethod() == FillMethod::Radial360) {
        const auto wedges = UIShapes::Sweep(rect.center(), UIShapes::RadialStart(image.fillOrigin()),
                                            UIShapes::RadialSweep(image.fillClockwise(), image.fillAmount()));
        for (const UIShapes::Wedge& wedge : wedges)
            for (const UIShapes::Patch& patch : patches)
                UIPatchWriter::Write(list, UIShapes::Clip(UIShapes::Clip(patch, wedge[0]), wedge[1]), 0.0f,
                                     fill, window);
    } else if (image.type() == ImageType::Filled) {
        const UIShapes::HalfPlane cut =
            UIShapes::LinearFill(rect, image.fillMethod(), image.fillOrigin(), image.fillAmount());
        for (const UIShapes::Patch& patch : patches)
            UIPatchWriter::Write(list, UIShapes::Clip(patch, cut), 0.0f, fill, window);
    } else {
        for (const UIShapes::Patch& patch : patches) UIPatchWriter::Write(list, patch, 0.0f, fill, window);
        if (sprite.outline) {
            const UIShapes::Ring ring =
                UIShapes::RoundedOutline(rect, sprite.radius, std::max(kOutlineUnits, pixel), pixel);
            const ImU32 colour = ToImColour(*sprite.outline * tint);
            for (const UIShapes::Patch& patch : ring.patches)
                UIPatchWriter::Write(list, patch, ring.inner, colour, window);
        }
    }

    const float alpha = tint.a;
    if (!sprite.glyph.empty()) {
        // A wide sprite keeps its glyph at the left, leaving the middle to its label.
        const bool wide = rect.width > WideGlyph::kWideRatio * rect.height;
        const float side = wide ? rect.height * WideGlyph::kSide
                                : std::min(rect.width, rect.height) * (rays ? 1.0f : WideGlyph::kSide);
        const glm::vec2 centre =
            wide ? glm::vec2(rect.xMin() + rect.height * WideGlyph::kCentre, rect.center().y) : rect.center();
        const glm::vec2 axis = glm::vec2(item.toScreen[0]);
        UIGlyphs::Style style;
        style.ink = ToImColour((rays ? sprite.fill : InkFor(sprite.fill)).WithAlpha(alpha));
        style.paper = ToImColour((sprite.fill * tint).WithAlpha(alpha));
        style.angle = std::atan2(axis.y, axis.x);
        if (!UIGlyphs::Draw(list, sprite.glyph, toWindow(centre), 0.5f * side * scale, style) &&
            reported_.insert("glyph:" + sprite.glyph).second)
            Log::Warning(
                fmt::format("render: sprite '{}' names an unknown glyph '{}'", image.sprite(), sprite.glyph));
    }
    if (!sprite.caption.empty()) {
        ImFont* font = bold_;
        const float unit = font->CalcTextSizeA(1.0f, FLT_MAX, 0.0f, sprite.caption.c_str()).x;
        const float size =
            std::min(rect.height * 0.42f, unit > 0 ? rect.width * 0.86f / unit : rect.height) * scale;
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, sprite.caption.c_str());
        const ImVec2 c = toWindow(rect.center());
        list.AddText(font, size, ImVec2(c.x - extent.x * 0.5f, c.y - extent.y * 0.5f),
                     ToImColour(InkFor(sprite.fill).WithAlpha(alpha)), sprite.caption.c_str());
    }
}

UIRenderer::TextLayout UIRenderer::LayOut(const Text& text, const Canvas::DrawItem& item) const {
    TextLayout layout;
    if (text.text().empty() || !regular_) return layout;
    layout.font = text.bold() ? boldLabel_ : regular_;
    ImFont* font = layout.font;
    layout.size = static_cast<float>(text.fontSize()) * glm::length(glm::vec2(item.toScreen[1]));
    if (layout.size < 1.0f) return layout;
    const float size = layout.size;
    const Rect box = RectTransform::ScreenBounds(item.toScreen, item.rect);
    const float h = static_cast<float>(height_);
    const float left = box.xMin(), top = h - box.yMax(), width = box.width, height = box.height;

    // Lines as wrapped at the rect's width, each aligned on its own.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* begin = text.text().c_str();
    const char* end = begin + text.text().size();
    const float wrapScale = size / font->FontSize;
    for (const char* p = begin; p < end;) {
        const char* newline = std::find(p, end, '\n');
        const char* stop = font->CalcWordWrapPositionA(wrapScale, p, newline, std::max(width, 1.0f));
        if (stop == p) stop = std::min(newline, p + 1);
        lines.emplace_back(p, stop);
        p = stop;
        while (p < end && (*p == ' ' || *p == '\n')) {
            const bool hard = *p == '\n';
            ++p;
            if (hard) break;
        }
    }
    const float lineHeight = size;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int anchor = static_cast<int>(text.alignment());
    const int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float y = top + (row == 0 ? 0.0f : row == 1 ? (height - blockHeight) * 0.5f : height - blockHeight);
    for (const auto& [from, to] : lines) {
        const float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, from, to).x;
        const float x = left + (column == 0 ? 0.0f : column == 1 ? (width - w) * 0.5f : width - w);
        layout.lines.push_back({from, to, x, y, w});
        y += lineHeight;
    }
    return layout;
}

std::vector<Rect> UIRenderer::TextLineBoxes(const Text& text, const Canvas::DrawItem& item) const {
    const TextLayout layout = LayOut(text, item);
    std::vector<Rect> boxes;
    const float h = static_cast<float>(height_);
    for (const TextLayout::Line& line : layout.lines)
        boxes.push_back({line.x, h - line.top - layout.size, line.width, layout.size});
    return boxes;
}

void UIRenderer::DrawText(ImDrawList& list, const Canvas::DrawItem& item, const Text& text) {
    const TextLayout layout = LayOut(text, item);
    const ImU32 colour = ToImColour(text.drawColor());
    for (const TextLayout::Line& line : layout.lines)
        list.AddText(layout.font, layout.size, ImVec2(line.x, line.top), colour, line.from, line.to);
}
