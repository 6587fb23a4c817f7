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
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    m[2] = glm::vec3(translation, 1.0f);
    return m;
}
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}
Rect Bounds(const glm::mat3& m, const Rect& r) {
    const glm::vec2 corners[4] = {Apply(m, r.min()), Apply(m, {r.xMax(), r.yMin()}), Apply(m, r.max()),
                                  Apply(m, {r.xMin(), r.yMax()})};
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect::FromMinMax(lo, hi);
}
// The canvas's area from its lower-left corner, in reference units.
Rect CanvasArea(const Canvas& canvas) {
    return Rect{0.0f, 0.0f, canvas.size().x, canvas.size().y};
}
}  // namespace

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* object = GameObject::Create(std::move(name), parent);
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
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

float RectTransform::scaleFactor() const {
    const Canvas* canvas = rootCanvas();
    return canvas ? canvas->scaleFactor() : 1.0f;
}

RectTransform::Layout RectTransform::ParentLayout() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) return rt->ComputeLayout();
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas())
            return {CanvasArea(*c)};
    }
    return {Rect{0.0f, 0.0f, float(Screen::kReferenceWidth), float(Screen::kReferenceHeight)}};
}

RectTransform::Layout RectTransform::ComputeLayout() const {
    if (IsCanvasRoot()) return {CanvasArea(*GetComponent<Canvas>())};
    const Layout parent = ParentLayout();
    const glm::vec2 parentSize = parent.rect.size();
    const glm::vec2 cornerMin = parent.rect.min() + anchorMin_ * parentSize;
    const glm::vec2 cornerMax = parent.rect.min() + anchorMax_ * parentSize;
    const glm::vec2 size = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
    const glm::vec2 pivotInParent = cornerMin + (cornerMax - cornerMin) * pivot_ + anchoredPosition_;

    const glm::vec3 right = transform().localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    const float angle = std::atan2(right.y, right.x);
    const glm::vec2 scale(transform().localScale());
    return {Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y},
            parent.toCanvas * PlacementMatrix(pivotInParent, angle, scale)};
}

Rect RectTransform::rect() const {
    return ComputeLayout().rect;
}

glm::mat3 RectTransform::localToCanvasMatrix() const {
    return ComputeLayout().toCanvas;
}

glm::mat3 RectTransform::localToScreenMatrix() const {
    const float s = scaleFactor();
    glm::mat3 scale(1.0f);
    scale[0][0] = s;
    scale[1][1] = s;
    return scale * localToCanvasMatrix();
}

Rect RectTransform::canvasRect() const {
    const Layout layout = ComputeLayout();
    return Bounds(layout.toCanvas, layout.rect);
}

Rect RectTransform::screenRect() const {
    const Layout layout = ComputeLayout();
    const float s = scaleFactor();
    const Rect r = Bounds(layout.toCanvas, layout.rect);
    return Rect{r.x * s, r.y * s, r.width * s, r.height * s};
}

std::optional<glm::vec2> RectTransform::ScreenToLocalPoint(glm::vec2 screenPoint) const {
    const glm::mat3 m = localToScreenMatrix();
    if (std::abs(glm::determinant(m)) < 1e-12f) return std::nullopt;
    return Apply(glm::inverse(m), screenPoint);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    const std::optional<glm::vec2> local = ScreenToLocalPoint(screenPoint);
    return local && rect().Contains(*local);
}

glm::vec2 RectTransform::canvasPosition() const {
    return Apply(localToCanvasMatrix(), {0.0f, 0.0f});
}

void RectTransform::SetCanvasPosition(glm::vec2 canvasPoint) {
    if (IsCanvasRoot()) return;  // a root canvas always covers the screen
    const glm::mat2 parentLinear(ParentLayout().toCanvas);
    if (std::abs(glm::determinant(parentLinear)) < 1e-12f) return;  // parent scaled to nothing
    anchoredPosition_ += glm::inverse(parentLinear) * (canvasPoint - canvasPosition());
}
