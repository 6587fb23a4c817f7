// Selectable.h -- the base of the controls the pointer works (Button, Slider, Toggle): the interactable
// switch, the graphic that shows the control's state, the state colours, and the pointer calls that the
// EventSystem delivers to the control a press began on.
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

class Graphic;

class Selectable : public Component {
public:
    // State colours, applied instantly as the target graphic's state tint.
    struct ColorBlock {
        Color normalColor = Color::White();
        Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
        Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    };
    enum class State { Normal, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable, enabled and active in the hierarchy: the control can be worked now.
    bool IsInteractable() const;

    // The graphic that shows the state; defaults (at Awake) to a graphic on the control's own object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);

    State state() const;
    bool isPressed() const { return pressed_; }

    // Pointer calls from the EventSystem, all in screen pixels. Press: the pointer went down over this
    // control while it was interactable. Drag: it moved while still down. Release: it went up;
    // `overSelf` tells whether the topmost control under it is this one.
    virtual void OnPointerPress(glm::vec2 screenPoint);
    virtual void OnPointerDrag(glm::vec2 screenPoint);
    virtual void OnPointerRelease(glm::vec2 screenPoint, bool overSelf);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Writes the current state's colour to the target graphic.
    void ApplyStateTint();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> target_;
    ColorBlock colors_;
};
