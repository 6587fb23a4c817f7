// EventSystem.h -- the UI's pointer handling: which UI elements lie under a screen point (topmost first),
// and, in the engine's input phase, presses, drags and releases delivered to buttons, sliders and toggles.
//
// A ray through a screen point stops on graphics that are active and enabled, catch rays (raycastTarget),
// sit on layer "UI", contain the point and lie inside every enabled mask above them; they are ordered as
// Canvas::DrawList draws them, reversed. A press goes to the nearest enabled control at or above the
// topmost element, when that control is interactable; the release goes to the same control, which acts
// (clicks, flips) only if the release is over it and it is still interactable and active. Dragging moves a
// pressed slider.
//
// One event system handles input at a time: the first enabled one (a second logs a warning and waits).
// The queries (RaycastAll, IsPointerOverUI, TryClick) are static and need no event system in the scene,
// so the collider pointer router can take PointerBlocker() as its "UI is in the way" test.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Object.h"
#include "platform/engine/Selectable.h"

class Button;
class Canvas;
class Graphic;

class EventSystem : public Component {
public:
    struct RaycastResult {
        GameObject* gameObject = nullptr;
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;  // the canvas whose sort order placed it
        int sortingOrder = 0;
    };

    ~EventSystem() override;

    // The event system handling input; null when none is enabled.
    static EventSystem* current();
    // The UI elements under a screen point (pixels, origin lower-left), topmost first, on the layers of
    // `layerMask` (layer "UI" unless told).
    static std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint,
                                                 int layerMask = Layers::MaskOf(Layers::kUI));
    // Whether any element on layer "UI" lies under the point, or under the pointer's current position.
    static bool IsPointerOverUI(glm::vec2 screenPoint);
    static bool IsPointerOverUI();
    // IsPointerOverUI as a plain predicate, for code that must not depend on the UI (the pointer router).
    static std::function<bool(glm::vec2)> PointerBlocker();
    // A scripted click (the scenario runner's `click NAME`): runs the button's listeners when it is
    // visible and interactable; otherwise false, with `why` = "hidden", "not interactable" or "missing"
    // (no button).
    static bool TryClick(Button* button, std::string& why);
    // The nearest enabled control at or above `object`, the one a press on it goes to.
    static Selectable* ControlFor(GameObject* object);

    // The control the current press began on (null when none).
    Selectable* pressedControl() const { return pressed_.get(); }

    // One input phase: the engine calls it on the current event system, after the pointer router.
    void ProcessPointer();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Press(glm::vec2 point);
    void Drag(glm::vec2 point);
    void Release(glm::vec2 point);
    static Selectable* TopmostControl(glm::vec2 point);

    Ref<Selectable> pressed_;
    bool wasHeld_ = false;
    glm::vec2 lastPoint_{0.0f};
};
