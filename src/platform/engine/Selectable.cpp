// Selectable.cpp -- interactable state and state tints of a control.
#include "platform/engine/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"

// Keeps a control's interactable and pressed flags and shows them as a tint on a target graphic.
// The setters and pointer calls store their change first and then call ApplyStateTint, which
// derives the state afresh through state(). Without a target graphic the flags still change and
// only the tint is skipped.
void Selectable::Awake() {
    if (!target_) target_ = GetComponent<Graphic>();
    ApplyStateTint();
}

void Selectable::OnEnable() {
    ApplyStateTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    // Written directly, so a non-interactable control also drops its disabled colour here;
    // OnEnable works the tint out again.
    if (Graphic* g = target_.get()) g->SetStateTint(colors_.normalColor);
}

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    ApplyStateTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled();
}

Graphic* Selectable::targetGraphic() const {
    return target_.get();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    if (Graphic* old = target_.get(); old && old != graphic) old->SetStateTint(Color::White());
    target_ = graphic;
    ApplyStateTint();
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    ApplyStateTint();
}

Selectable::State Selectable::state() const {
    // Tested before pressed_, which SetInteractable leaves alone: a control switched off while
    // held shows Disabled, not Pressed.
    if (!interactable_) return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::ApplyStateTint() {
    Graphic* g = target_.get();
    if (!g) return;
    switch (state()) {
        case State::Normal:
            g->SetStateTint(colors_.normalColor);
            break;
        case State::Pressed:
            g->SetStateTint(colors_.pressedColor);
            break;
        case State::Disabled:
            g->SetStateTint(colors_.disabledColor);
            break;
    }
}

void Selectable::OnPointerPress(glm::vec2) {
    pressed_ = true;
    ApplyStateTint();
}

void Selectable::OnPointerDrag(glm::vec2) {}

void Selectable::OnPointerRelease(glm::vec2, bool) {
    pressed_ = false;
    ApplyStateTint();
}
