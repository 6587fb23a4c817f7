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
// The canvas on `object`, found in the (short) registry: cheaper than a component search per node.
Canvas* CanvasOn(const GameObject* object) {
    // Compares owners only, so a disabled canvas is found too and Walk can stop at it.
    for (Canvas* c : registry())
        if (c->gameObject() == object) return c;
    return nullptr;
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
    // std::clamp would let a NaN through into every scale, so a non-finite value falls back to 0,
    // which matches width alone.
    match_ = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    // The search continues to the top, so the outermost canvas wins; with none above, the answer
    // is this canvas.
    Canvas* found = const_cast<Canvas*>(this);
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // Nested canvases defer to the root, which is its own rootCanvas(), so the recursion stops
    // after one step.
    if (root != this) return root->scaleFactor();
    // Blending logarithms makes doubling and halving weigh equally. On 2160 x 1920, byWidth is 1
    // and byHeight 0: match 0 gives scale 2, match 1 gives 1, and 0.5 gives about 1.41.
    const float byWidth = std::log2(float(Screen::width()) / float(Screen::kReferenceWidth));
    const float byHeight = std::log2(float(Screen::height()) / float(Screen::kReferenceHeight));
    return std::exp2(byWidth + (byHeight - byWidth) * match_);
}

glm::vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {float(Screen::width()) / s, float(Screen::height()) / s};
}

// Without its own override, a nested canvas takes the order of the nearest canvas above, which may
// itself inherit.
int Canvas::effectiveSortingOrder() const {
    if (overrideSorting_ || isRootCanvas()) return sortingOrder_;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c->effectiveSortingOrder();
    return sortingOrder_;
}

// What a walk carries down the tree: the group it fills, the layout of the nearest rect above, the
// canvas's scale, and the masks in force.
struct Canvas::WalkState {
    // An index rather than a pointer, since Walk appends to the vector of groups and may move its
    // elements.
    size_t group;
    RectTransform::Layout parent;
    float scale;
    std::optional<Rect> clip;
    // A linked chain, innermost mask first; the shared pointers keep it alive for as long as a
    // draw item refers to it.
    std::shared_ptr<const MaskShape> masks;
    bool atRoot;  // the root canvas's own object, already laid out as the canvas area
};

std::vector<Canvas::DrawItem> Canvas::DrawList() {
    std::vector<Group> groups;
    for (Canvas* canvas : registry()) {
        // Nested canvases are reached by the walk from their root; starting from them as well
        // would list their graphics twice.
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        groups.push_back({canvas, {}});
        const RectTransform::Layout area = RectTransform::CanvasLayout(*canvas);
        Walk(canvas->gameObject(),
             {groups.size() - 1, area, canvas->scaleFactor(), std::nullopt, nullptr, true}, groups);
    }
    // The sort must be stable so that equal orders keep walk order. A nested override at 0 under a
    // root at 0 stays after the root's group, while one at -1 moves ahead of it.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.canvas->effectiveSortingOrder() < b.canvas->effectiveSortingOrder();
    });
    std::vector<DrawItem> out;
    for (Group& g : groups) out.insert(out.end(), g.items.begin(), g.items.end());
    return out;
}

// The state is passed by value, so what a child changes (group, layout, clip, masks) reaches its
// own descendants but not its siblings.
void Canvas::Walk(GameObject* object, WalkState state, std::vector<Group>& groups) {
    if (!object->activeInHierarchy()) return;
    if (Canvas* nested = state.atRoot ? nullptr : CanvasOn(object)) {
        if (!nested->enabled()) return;  // a disabled canvas hides its whole tree
        if (nested->overrideSorting()) {
            // Later graphics of this subtree go to the new group, while clip and masks from above
            // stay in force.
            groups.push_back({nested, {}});
            state.group = groups.size() - 1;
        }
    }
    // Objects without a RectTransform pass their parent's layout on, as in RectTransform's own rules.
    if (!state.atRoot)
        if (const RectTransform* rt = object->GetComponent<RectTransform>())
            state.parent = rt->LayoutIn(state.parent);
    // Cleared before the children are visited; otherwise they would skip their own layout and
    // canvas check.
    state.atRoot = false;
    const glm::mat3 toScreen = RectTransform::ToScreenMatrix(state.parent, state.scale);

    const Mask* mask = object->GetComponent<Mask>();
    if (mask && !mask->isActiveAndEnabled()) mask = nullptr;
    for (Graphic* graphic : object->GetComponents<Graphic>()) {
        if (!graphic->enabled()) continue;
        const bool hiddenMaskGraphic = mask && !mask->showMaskGraphic();
        // A hidden mask graphic is still listed, with its last field false, rather than dropped.
        groups[state.group].items.push_back({graphic, groups[state.group].canvas, state.parent.rect, toScreen,
                                             graphic->maskable() ? state.clip : std::nullopt, state.masks,
                                             !hiddenMaskGraphic});
    }
    // Applied after the object's own graphics are listed, so a mask limits its descendants and not
    // itself.
    if (mask) {
        const Rect area = RectTransform::ScreenBounds(toScreen, state.parent.rect);
        // Nested masks only narrow the clip: spans 0 to 100 and 50 to 200 on one axis leave 50 to
        // 100.
        state.clip = state.clip ? state.clip->Intersect(area) : area;
        state.masks = std::make_shared<const MaskShape>(MaskShape{toScreen, state.parent.rect, state.masks});
    }
    // Children follow their parent and earlier siblings, so within a group the list runs in tree
    // order.
    for (Transform* child : object->transform().children()) Walk(child->gameObject(), state, groups);
}
