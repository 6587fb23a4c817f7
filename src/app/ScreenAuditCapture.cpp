// ScreenAuditCapture.cpp -- the canvases' draw list, the drawn controls and the cluster, for the audit.
#include "app/ScreenAuditCapture.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <map>

#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/PieceLook.h"
#include "platform/engine/Slider.h"
#include "platform/engine/SpriteCatalogue.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"

namespace {

using Element = ScreenAudit::Element;

// As the UI renderer sizes an icon: a wide sprite keeps it at its left, others centre it.
constexpr float kWideSprite = 1.6f;
// Share of the deciding side that the square icon takes: on a 100 by 100 pixel image the icon is
// 62 pixels wide and high.
constexpr float kGlyphShare = 0.62f;

// The square root of the determinant's size is the geometric mean of the two axis scales: 2 across
// and 8 up give 4. Rotation does not change it, and abs keeps a mirrored transform from feeding a
// negative number to sqrt.
float PixelScale(const glm::mat3& toScreen) {
    return std::sqrt(std::abs(toScreen[0][0] * toScreen[1][1] - toScreen[0][1] * toScreen[1][0]));
}

// The name is searched as well as the catalogue entry, so an image whose sprite has no entry can
// still count as a hint. The search is case-sensitive.
bool IsHint(const Image& image, const SpriteEntry* sprite) {
    const std::string& name = image.sprite();
    const auto has = [&name](const char* word) { return name.find(word) != std::string::npos; };
    return (sprite && sprite->glyph == "hand") || has("hand") || has("hint") || has("tutorial");
}

// The painted part of a filled image: a straight fill cuts its rect; a radial one is taken whole.
Rect FilledPart(const Image& image, const Rect& rect) {
    if (image.type() != ImageType::Filled || image.fillMethod() == FillMethod::Radial360) return rect;
    // Clamping keeps the part inside the rect when the fill amount is outside 0 to 1.
    const float share = std::clamp(image.fillAmount(), 0.0f, 1.0f);
    Rect part = rect;
    if (image.fillMethod() == FillMethod::Horizontal) {
        part.width = rect.width * share;
        // A non-zero origin fills from the far edge, so the start moves and the end stays: x 0,
        // width 200 and share 0.25 give width 50 at x 150.
        if (image.fillOrigin() != 0) part.x = rect.xMax() - part.width;
    } else {
        part.height = rect.height * share;
        if (image.fillOrigin() != 0) part.y = rect.yMax() - part.height;
    }
    return part;
}

// Fills in only what depends on the image. Capture sets the path and the flags shared with texts
// beforehand, and clips the rect afterwards, so the icon box here is placed from the unclipped
// bounds.
void DescribeImage(Element& e, const Image& image, const Canvas::DrawItem& item,
                   const SpriteCatalogue& sprites) {
    const SpriteEntry* sprite = image.sprite().empty() ? nullptr : sprites.Find(image.sprite());
    // Stands in when the image names no sprite or the catalogue has none by that name. It is a
    // named local because look refers to it for the rest of the function.
    const SpriteEntry plain;
    const SpriteEntry& look = sprite ? *sprite : plain;
    const Rect local = FilledPart(image, image.preserveAspect() ? image.drawRect() : item.rect);
    const float scale = PixelScale(item.toScreen);
    e.kind = Element::Kind::Image;
    e.rect = RectTransform::ScreenBounds(item.toScreen, local);
    e.colour = look.fill * image.drawColor();
    e.radius = look.radius * scale;
    e.filled = look.glyph != "rays";
    e.hint = IsHint(image, sprite);
    if (!look.glyph.empty()) {
        const Rect& r = e.rect;
        // A 300 by 100 image at x 0 is wide (300 > 160): the icon's side is 62, its centre at x 55
        // and its left edge at 24. At 150 by 100 it is not wide, and the same 62 pixel icon is
        // centred at x 75.
        const bool wide = r.width > kWideSprite * r.height;
        const float side = wide ? r.height * kGlyphShare : std::min(r.width, r.height) * kGlyphShare;
        const glm::vec2 centre = wide ? glm::vec2(r.xMin() + r.height * 0.55f, r.center().y) : r.center();
        e.glyph = Rect{centre.x - side * 0.5f, centre.y - side * 0.5f, side, side};
    }
}

void DescribeText(Element& e, const Text& text, const Canvas::DrawItem& item,
                  const ScreenAuditCapture::TextLayout& layout, float pixelsPerPoint) {
    e.kind = Element::Kind::Text;
    e.rect = RectTransform::ScreenBounds(item.toScreen, item.rect);
    e.colour = text.drawColor();
    e.text = text.text();
    e.bold = text.bold();
    // Column 1 of the matrix is where the local y axis goes, so its length is the vertical scale
    // alone, whatever the rotation. Size 40 at scale 1 with 2.88 pixels per point gives about 13.9
    // points.
    const float pixels = static_cast<float>(text.fontSize()) * glm::length(glm::vec2(item.toScreen[1]));
    e.points = pixelsPerPoint > 0.0f ? pixels / pixelsPerPoint : 0.0f;
    // Without a layout function the line boxes stay empty.
    if (layout) e.lines = layout(text, item);
}

// The control a graphic belongs to: the nearest selectable at or above it.
Selectable* ControlOf(const GameObject& object) {
    // The walk starts at the object itself, so a button's own image and a label nested below it
    // both lead to the same button.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Selectable* s = t->gameObject()->GetComponent<Selectable>()) return s;
    return nullptr;
}

// The concrete type decides which event's listeners are counted; a selectable of another type
// keeps the default count of 0.
ScreenAudit::Control DescribeControl(const Selectable& control, int element) {
    ScreenAudit::Control c;
    c.path = ScreenAuditCapture::PathOf(*control.gameObject());
    c.element = element;
    c.interactable = control.IsInteractable();
    if (const auto* rect = control.gameObject()->GetComponent<RectTransform>()) c.rect = rect->screenRect();
    if (const auto* button = dynamic_cast<const Button*>(&control)) {
        c.kind = "button";
        c.listeners = button->onClick.listenerCount();
        // A button no player can click (hidden or switched off) waits for its state, not for a fix.
        c.interactable = c.interactable && button->ClickBlocker().empty();
    } else if (const auto* slider = dynamic_cast<const Slider*>(&control)) {
        c.kind = "slider";
        c.listeners = slider->onValueChanged.listenerCount();
    } else if (const auto* toggle = dynamic_cast<const Toggle*>(&control)) {
        c.kind = "toggle";
        c.listeners = toggle->onValueChanged.listenerCount();
    } else if (dynamic_cast<const InputField*>(&control)) {
        // A text field works by itself: it takes what is typed.
        c.kind = "field";
        c.listeners = 1;
    } else {
        c.kind = "control";
    }
    return c;
}

// The screen point of the middle of every drawn piece's cells.
std::optional<glm::vec2> ClusterCentre() {
    // Averages over cells, not pieces, so a piece of three cells pulls the centre three times as
    // hard as a piece of one.
    const Camera* camera = Camera::main();
    if (!camera || !Engine::current) return std::nullopt;
    glm::vec3 sum(0.0f);
    int count = 0;
    for (const auto& object : Engine::current->objects()) {
        if (!object || !object->IsAlive() || !object->activeInHierarchy()) continue;
        const PieceLook* look = object->GetComponent<PieceLook>();
        if (!look || !look->enabled()) continue;
        for (const glm::vec3& cell : look->cells) {
            // Cells are in their piece's local space and must be brought to world space before
            // they can be summed across pieces.
            sum += object->transform().TransformPoint(cell);
            ++count;
        }
    }
    // No drawn cells means no cluster; returning here also avoids dividing by zero below.
    if (count == 0) return std::nullopt;
    const glm::vec3 screen = camera->WorldToScreenPoint(sum / static_cast<float>(count));
    // A depth of zero or less puts the centre at or behind the camera, where a projected point
    // means nothing on screen.
    if (screen.z <= 0.0f) return std::nullopt;
    return glm::vec2(screen);
}

}  // namespace

// Climbs from the object and puts each parent's name in front, so the root ends up first. Siblings
// with the same name get the same path.
std::string ScreenAuditCapture::PathOf(const GameObject& object) {
    std::string path = object.name;
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

ScreenAudit::Frame ScreenAuditCapture::Capture(const std::string& state, const SpriteCatalogue& sprites,
                                               const TextLayout& layout, std::vector<Graphic*>* graphics) {
    ScreenAudit::Frame frame;
    frame.state = state;
    frame.screen = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    frame.safeArea = {0.0f, 0.0f, frame.screen.x, frame.screen.y};
    // A point of the 375-point phone in pixels: the canvas is 1080 reference units wide at its scale.
    float scale = frame.screen.x / static_cast<float>(Screen::kReferenceWidth);
    for (const Canvas* canvas : Canvas::all())
        if (canvas && canvas->isRootCanvas() && canvas->isActiveAndEnabled()) {
            scale = canvas->scaleFactor();
            break;
        }
    // At a canvas scale of 1 this is 1080 / 375 = 2.88 pixels per point. It must be set before the
    // draw list is walked, since DescribeText divides by it.
    frame.pixelsPerPoint =
        scale * static_cast<float>(Screen::kReferenceWidth) / ScreenAudit::kPhonePointsWide;
    frame.clusterCentre = ClusterCentre();

    // The map answers whether a control was already met and holds its element index; the vector
    // keeps draw order, which a map sorted by pointer would lose.
    std::map<const Selectable*, int> controls;
    std::vector<const Selectable*> order;
    for (const Canvas::DrawItem& item : Canvas::DrawList()) {
        // Graphics skipped here or below register no control, so a control with nothing drawn is
        // absent from the frame.
        if (!item.visible || !item.graphic || item.graphic->drawColor().a <= 0.0f) continue;
        Element e;
        e.path = PathOf(*item.graphic->gameObject());
        // A negative sorting order marks a canvas behind the cluster; an item without a canvas
        // counts as in front.
        e.front = !item.canvas || item.canvas->effectiveSortingOrder() >= 0;
        e.raycastTarget = item.graphic->raycastTarget();
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            DescribeImage(e, *image, item, sprites);
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            if (text->text().empty()) continue;
            DescribeText(e, *text, item, layout, frame.pixelsPerPoint);
        } else {
            continue;
        }
        if (item.clip) e.rect = e.rect.Intersect(*item.clip);
        if (const Selectable* control = ControlOf(*item.graphic->gameObject());
            control && !controls.count(control)) {
            // The element is not yet added, so the current size is the index it is about to get.
            // This has to stay after every continue and before the push_back.
            controls[control] = static_cast<int>(frame.elements.size());
            order.push_back(control);
        }
        frame.elements.push_back(std::move(e));
        // Appended in step with the elements and never cleared here, so the caller's vector must
        // start empty for the indices to match.
        if (graphics) graphics->push_back(item.graphic);
    }
    for (const Selectable* control : order)
        frame.controls.push_back(DescribeControl(*control, controls[control]));
    return frame;
}
