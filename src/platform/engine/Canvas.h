// Canvas.h -- the root of a UI tree: how the 1080 x 1920 reference layout maps onto the screen, where the
// tree sorts among other canvases, and the one draw order that the renderer paints and the event system
// hit-tests.
//
// Scaling: the canvas keeps the reference size along one screen axis and lets the other follow the
// screen's aspect. With matchWidthOrHeight = 0 (the default) the width always reads 1080 reference units
// and the height grows or shrinks with the screen: a portrait phone taller than 9:16 shows the whole
// design width and gives the extra height to elements anchored at the top and bottom edges. 1 matches
// the height instead; values between blend the two in log space. Scale factor = screen pixels per
// reference unit; canvas space and screen space share the lower-left origin.
//
// Draw order: root canvases by sortingOrder (higher on top; equal orders keep creation order, later on
// top), then the hierarchy depth-first (a parent under its children, later siblings on top). A nested
// canvas draws inline with its parent tree unless it overrides sorting, in which case it sorts on its own.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RectTransform.h"

class Graphic;

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Only for a nested canvas: sort by its own sortingOrder instead of drawing inline.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }
    // 0 keeps the reference width, 1 the reference height (clamped to 0..1). Read from the root canvas.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float value);

    // No canvas above this one.
    bool isRootCanvas() const;
    // The outermost canvas at or above this one.
    Canvas* rootCanvas() const;
    // Screen pixels per reference unit, for the current screen size (the root canvas's).
    float scaleFactor() const;
    // The root canvas's area in reference units: the screen size divided by the scale factor.
    glm::vec2 size() const;
    // The order it sorts by: its own for a root or overriding canvas, else its parent canvas's.
    int effectiveSortingOrder() const;

    // The exact shape of one mask above a graphic (its rect placed by its screen matrix), linked to the
    // next mask further out.
    struct MaskShape {
        glm::mat3 toScreen{1.0f};
        Rect rect;
        std::shared_ptr<const MaskShape> outer;
    };
    // One graphic in draw order, laid out: the renderer and the event system need no other layout pass.
    struct DrawItem {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;  // the canvas whose order it sorts by
        Rect rect;                 // the graphic's rect in its own space
        glm::mat3 toScreen{1.0f};  // its own space to screen pixels
        std::optional<Rect> clip;  // screen-space clip of the masks above it (maskable graphics only)
        std::shared_ptr<const MaskShape> masks;  // every enabled mask above it, innermost first
        bool visible = true;                     // false for a mask's own graphic when the mask hides it
    };
    // Every active, enabled graphic under active, enabled canvases, bottom first.
    static std::vector<DrawItem> DrawList();
    // Every canvas in creation order.
    static const std::vector<Canvas*>& all();

private:
    struct Group;
    struct WalkState;
    static void Walk(GameObject* object, WalkState state, std::vector<Group>& groups);

    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float match_ = 0.0f;
};
