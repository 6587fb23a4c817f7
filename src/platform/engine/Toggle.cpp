// Toggle.cpp -- switching, the check graphic and group membership of a toggle.
#include "platform/engine/Toggle.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/ToggleGroup.h"

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

// A refused or unchanged value returns before anything is touched: no graphic update, no event.
void Toggle::Set(bool value, bool notify) {
    if (value == isOn_) return;
    ToggleGroup* g = group_.get();
    if (!value && g && !g->allowSwitchOff()) return;  // the group keeps one toggle on
    isOn_ = value;
    UpdateGraphic();
    // isOn_ is already set here, and the others go off before this toggle's own event. With A on
    // and B switched on, A's listeners hear false first, then B's hear true.
    if (value && g) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

// Skips the allowSwitchOff test that Set makes; with it, the group could not turn the previous
// toggle off.
void Toggle::SetFromGroup(bool value, bool notify) {
    if (value == isOn_) return;
    isOn_ = value;
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

Graphic* Toggle::graphic() const {
    return graphic_.get();
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

ToggleGroup* Toggle::group() const {
    return group_.get();
}

// Leaves the old group before joining the new one, so it is never listed in both. Joining while on
// notifies the listeners of the toggles it turns off.
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get(); old && old != group) old->UnregisterToggle(this);
    group_ = group;
    if (!group) return;
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this, true);
}

void Toggle::OnPointerRelease(glm::vec2 screenPoint, bool overSelf) {
    Selectable::OnPointerRelease(screenPoint, overSelf);
    if (overSelf && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}
