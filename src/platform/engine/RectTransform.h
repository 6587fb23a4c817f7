// RectTransform.h -- the UI layout of one object: anchors in its parent's rect, a pivot, a position from
// the anchors and a size delta, giving a rect in the canvas's reference space and on the screen.
//
// Layout rules:
//   - The parent rect is that of the nearest ancestor with a RectTransform; a root canvas's rect is the
//     whole canvas (lower-left at 0,0, in reference units); a tree with no canvas lays out in the
//     1080 x 1920 reference rect.
//   - size = (anchorMax - anchorMin) * parent size + sizeDelta; the pivot sits at
//     lerp(anchor corner min, anchor corner max, pivot) + anchoredPosition.
//   - The object's Transform adds its local scale and its rotation about z, both about the pivot, so
//     scale tweens on the Transform show in the rect. The Transform's local position plays no part in UI
//     layout: moving a UI object means changing anchoredPosition (or SetCanvasPosition).
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Rect.h"

class Canvas;

class RectTransform : public Component {
public:
    // Creates an object on layer "UI" carrying a RectTransform, under `parent` if given: the way builders
    // start every UI element.
    static RectTransform* Create(std::string name, Transform* parent = nullptr);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 v) { anchorMin_ = v; }
    void SetAnchorMax(glm::vec2 v) { anchorMax_ = v; }
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v) { pivot_ = v; }
    void SetAnchoredPosition(glm::vec2 v) { anchoredPosition_ = v; }
    void SetSizeDelta(glm::vec2 v) { sizeDelta_ = v; }
    // The rect's lower-left corner relative to its lower-left anchor; setting it keeps the upper-right
    // corner where it is (the size and position change together).
    glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    glm::vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }
    void SetOffsetMin(glm::vec2 v) {
        const glm::vec2 max = offsetMax();
        sizeDelta_ = max - v;
        anchoredPosition_ = v + sizeDelta_ * pivot_;
    }

    // The rect in the object's own space, relative to its pivot (a root canvas: its whole area from 0,0).
    Rect rect() const;
    // Local space to canvas reference space, and to screen pixels (2D affine matrices).
    glm::mat3 localToCanvasMatrix() const;
    glm::mat3 localToScreenMatrix() const;
    // The bounds of the rect in canvas reference units and in screen pixels (origin lower-left, y up).
    Rect canvasRect() const;
    Rect screenRect() const;
    // True when the screen point lies inside the (scaled, rotated) rect.
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // The screen point in the object's local space; nullopt when the object is scaled to nothing.
    std::optional<glm::vec2> ScreenToLocalPoint(glm::vec2 screenPoint) const;
    // The pivot in canvas reference space; setting it moves anchoredPosition so the pivot lands there.
    glm::vec2 canvasPosition() const;
    void SetCanvasPosition(glm::vec2 canvasPoint);

    // The nearest ancestor's RectTransform (null at the top of a UI tree).
    RectTransform* parentRect() const;
    // The outermost canvas at or above this object (null when none).
    Canvas* rootCanvas() const;
    // Screen pixels per reference unit: the root canvas's scale factor, 1 without a canvas.
    float scaleFactor() const;

    // An object still on the "Default" layer joins the "UI" layer; a layer a builder chose is kept.
    void Awake() override;

    // A rect in its own space and the matrix from that space to canvas reference space.
    struct Layout {
        Rect rect;
        glm::mat3 toCanvas{1.0f};
    };
    // This object's layout as a child of a parent laid out as `parent`; a root canvas lays out as
    // CanvasLayout instead. Walks over a whole tree (Canvas::DrawList) pass layouts down this way instead
    // of climbing from each node.
    Layout LayoutIn(const Layout& parent) const;
    // The layout of a root canvas: its whole area from 0,0, identity placement.
    static Layout CanvasLayout(const Canvas& canvas);
    // A layout's matrix to screen pixels, for a canvas of `scaleFactor` pixels per reference unit.
    static glm::mat3 ToScreenMatrix(const Layout& layout, float scaleFactor);
    // The screen-aligned bounds of a rect placed by `toScreen`.
    static Rect ScreenBounds(const glm::mat3& toScreen, const Rect& rect);
    // True when the screen point lies inside `rect` placed by `toScreen` (false for a degenerate matrix).
    static bool Contains(const glm::mat3& toScreen, const Rect& rect, glm::vec2 screenPoint);

private:
    Layout ComputeLayout() const;
    Layout ParentLayout() const;
    bool IsCanvasRoot() const;

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f, 0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
};
