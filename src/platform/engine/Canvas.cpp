// Canvas.cpp -- canvas scaling and the draw order shared by the renderer and the event system.
#include "platform/engine/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Mask.h"
#include "platform/engine/RectTransform.h"

namespace {
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

struct Canvas::Group {
    Canvas* canvas;
    std::vector<DrawItem> items;
};

Canvas::Canvas() {
    registry().push_back(this);
}

Canvas::~Canvas() {
    std::erase(registry(), this);
}

const std::vector<Canvas*>& Canvas::all() {
    return registry();
}

void Canvas::SetMatchWidthOrHeight(float value) {
    match_ = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* found = const_cast<Canvas*>(this);
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    const float byWidth = std::log2(float(Screen::width()) / float(Screen::kReferenceWidth));
    const float byHeight = std::log2(float(Screen::height()) / float(Screen::kReferenceHeight));
    return std::exp2(byWidth + (byHeight - byWidth) * match_);
}

glm::vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {float(Screen::width()) / s, float(Screen::height()) / s};
}

int Canvas::effectiveSortingOrder() const {
    if (overrideSorting_ || isRootCanvas()) return sortingOrder_;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c->effectiveSortingOrder();
    return sortingOrder_;
}

std::vector<Canvas::DrawItem> Canvas::DrawList() {
    std::vector<Group> groups;
    for (Canvas* canvas : registry()) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        groups.push_back({canvas, {}});
        Walk(canvas->gameObject(), groups.size() - 1, std::nullopt, groups);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.canvas->effectiveSortingOrder() < b.canvas->effectiveSortingOrder();
    });
    std::vector<DrawItem> out;
    for (Group& g : groups) out.insert(out.end(), g.items.begin(), g.items.end());
    return out;
}

void Canvas::Walk(GameObject* object, size_t group, std::optional<Rect> clip, std::vector<Group>& groups) {
    if (!object->activeInHierarchy()) return;
    if (auto* nested = object->GetComponent<Canvas>(); nested && nested != groups[group].canvas) {
        if (!nested->enabled()) return;  // a disabled canvas hides its whole tree
        if (nested->overrideSorting()) {
            groups.push_back({nested, {}});
            group = groups.size() - 1;
        }
    }
    const Mask* mask = object->GetComponent<Mask>();
    if (mask && !mask->isActiveAndEnabled()) mask = nullptr;
    for (Graphic* graphic : object->GetComponents<Graphic>()) {
        if (!graphic->enabled()) continue;
        const bool hiddenMaskGraphic = mask && !mask->showMaskGraphic();
        groups[group].items.push_back(
            {graphic, groups[group].canvas, graphic->maskable() ? clip : std::nullopt, !hiddenMaskGraphic});
    }
    if (mask) {
        const Rect area = mask->screenClipRect();
        clip = clip ? clip->Intersect(area) : area;
    }
    for (Transform* child : object->transform().children()) Walk(child->gameObject(), group, clip, groups);
}
