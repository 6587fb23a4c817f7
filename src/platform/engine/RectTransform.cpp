// RectTransform.cpp -- rect layout through the parent chain and the canvas.
#include "platform/engine/RectTransform.h"

#include <cmath>
#include <glm/glm.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"

namespace {
// Translation, then rotation about z, then scale: the pivot's placement in its parent.
glm::mat3 PlacementMatrix(glm::vec2 translation, float radians, glm::vec2 scale) {
    const float c = std::cos(radians), s = std::sin(radians);
    glm::mat3 m(1.0f);
    // The first two columns are where the local x and y axes land, so scale acts before rotation.
    // With a quarter turn and scale (2, 1), the point (1, 0) lands at translation + (0, 2).
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    m[2] = glm::vec3(translation, 1.0f);
    return m;
}
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}
std::optional<glm::vec2> InverseApply(const glm::mat3& m, glm::vec2 p) {
    // The determinant is the product of the scales along the chain, so one zero scale on either
    // axis makes it 0 and leaves no inverse to take.
    if (std::abs(glm::determinant(m)) < 1e-12f) return std::nullopt;
    return Apply(glm::inverse(m), p);
}
}  // namespace

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    // Set before the component is added, so Awake finds a layer that is already chosen and leaves
    // it alone.
    object->layer = Layers::kUI;
    return object->AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    if (gameObject()->layer == Layers::kDefault) gameObject()->layer = Layers::kUI;
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
}

bool RectTransform::IsCanvasRoot() const {
    const Canvas* canvas = GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas();
}

RectTransform* RectTransform::parentRect() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // The climb goes on past the first canvas, and each later find replaces the earlier one, so
    // the outermost wins over nested canvases.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

float RectTransform::scaleFactor() const {
    const Canvas* canvas = rootCanvas();
    return canvas ? canvas->scaleFactor() : 1.0f;
}

RectTransform::Layout RectTransform::CanvasLayout(const Canvas& canvas) {
    return {Rect{0.0f, 0.0f, canvas.size().x, canvas.size().y}};
}

RectTransform::Layout RectTransform::ParentLayout() const {
    // Calls ComputeLayout on the nearest RectTransform, which comes back here for its own parent,
    // so the recursion ends at a root canvas or the reference rect. Ancestors with neither
    // component are passed over, and their scale and rotation do not count.
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) return rt->ComputeLayout();
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas())
            return CanvasLayout(*c);
    }
    return {Rect{0.0f, 0.0f, float(Screen::kReferenceWidth), float(Screen::kReferenceHeight)}};
}

RectTransform::Layout RectTransform::ComputeLayout() const {
    if (IsCanvasRoot()) return CanvasLayout(*GetComponent<Canvas>());
    return LayoutIn(ParentLayout());
}

RectTransform::Layout RectTransform::LayoutIn(const Layout& parent) const {
    const glm::vec2 parentSize = parent.rect.size();
    // Parent rect coordinates are relative to the parent's pivot, the same space parent.toCanvas
    // maps from, so the anchor corners must start at rect.min() and not at zero.
    const glm::vec2 cornerMin = parent.rect.min() + anchorMin_ * parentSize;
    const glm::vec2 cornerMax = parent.rect.min() + anchorMax_ * parentSize;
    // Equal anchors make the first term zero, so sizeDelta is the whole size. Anchors (0, 0) to
    // (1, 1) in a 1080 x 1920 parent with sizeDelta (-40, -40) give 1040 x 1880, with a centred
    // pivot at (540, 960).
    const glm::vec2 size = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
    const glm::vec2 pivotInParent = cornerMin + (cornerMax - cornerMin) * pivot_ + anchoredPosition_;

    // Takes the z angle from where the rotation sends the x axis, as the layout is flat and needs
    // only the heading in the xy plane.
    const glm::vec3 right = transform().localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    const float angle = std::atan2(right.y, right.x);
    const glm::vec2 scale(transform().localScale());
    // The rect is placed around the pivot at local (0, 0), so rotation and scale turn and grow
    // about it. A 100 x 100 rect with pivot (0.5, 0.5) starts at (-50, -50).
    return {Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y},
            parent.toCanvas * PlacementMatrix(pivotInParent, angle, scale)};
}

Rect RectTransform::rect() const {
    return ComputeLayout().rect;
}

glm::mat3 RectTransform::localToCanvasMatrix() const {
    return ComputeLayout().toCanvas;
}

glm::mat3 RectTransform::ToScreenMatrix(const Layout& layout, float scaleFactor) {
    glm::mat3 scale(1.0f);
    scale[0][0] = scaleFactor;
    scale[1][1] = scaleFactor;
    // The scale goes on the left so that it also acts on the translation: at factor 0.5 a pivot at
    // (540, 960) lands on pixel (270, 480).
    return scale * layout.toCanvas;
}

Rect RectTransform::ScreenBounds(const glm::mat3& toScreen, const Rect& r) {
    // All four corners are needed, since under rotation any of them may be the outermost. A 100 x
    // 100 square turned by 45 degrees has bounds about 141 wide.
    const glm::vec2 corners[4] = {Apply(toScreen, r.min()), Apply(toScreen, {r.xMax(), r.yMin()}),
                                  Apply(toScreen, r.max()), Apply(toScreen, {r.xMin(), r.yMax()})};
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect::FromMinMax(lo, hi);
}

bool RectTransform::Contains(const glm::mat3& toScreen, const Rect& rect, glm::vec2 screenPoint) {
    // Testing in local space keeps the hit area exact for a rotated rect, where its screen bounds
    // would also take in the empty corners.
    const std::optional<glm::vec2> local = InverseApply(toScreen, screenPoint);
    return local && rect.Contains(*local);
}

glm::mat3 RectTransform::localToScreenMatrix() const {
    return ToScreenMatrix(ComputeLayout(), scaleFactor());
}

Rect RectTransform::canvasRect() const {
    const Layout layout = ComputeLayout();
    return ScreenBounds(layout.toCanvas, layout.rect);
}

Rect RectTransform::screenRect() const {
    // One layout serves both the matrix and the rect, which saves a second climb through the
    // parents.
    const Layout layout = ComputeLayout();
    return ScreenBounds(ToScreenMatrix(layout, scaleFactor()), layout.rect);
}

std::optional<glm::vec2> RectTransform::ScreenToLocalPoint(glm::vec2 screenPoint) const {
    return InverseApply(localToScreenMatrix(), screenPoint);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    const Layout layout = ComputeLayout();
    return Contains(ToScreenMatrix(layout, scaleFactor()), layout.rect, screenPoint);
}

glm::vec2 RectTransform::canvasPosition() const {
    return Apply(localToCanvasMatrix(), {0.0f, 0.0f});
}

void RectTransform::SetCanvasPosition(glm::vec2 canvasPoint) {
    if (IsCanvasRoot()) return;  // a root canvas always covers the screen
    // Only the 2 x 2 linear part is kept, because a difference between two points is unaffected by
    // translation.
    const glm::mat2 parentLinear(ParentLayout().toCanvas);
    if (std::abs(glm::determinant(parentLinear)) < 1e-12f) return;  // parent scaled to nothing
    // The pivot moves linearly with anchoredPosition, so adding the missing offset is enough and
    // anchors need no undoing. Under a parent scaled by 2, a canvas offset of (10, 0) adds (5, 0).
    anchoredPosition_ += glm::inverse(parentLinear) * (canvasPoint - canvasPosition());
}
