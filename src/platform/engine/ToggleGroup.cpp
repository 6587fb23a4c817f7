// ToggleGroup.cpp -- the one-on rule of a group of toggles.
#include "platform/engine/ToggleGroup.h"

#include <algorithm>

#include "platform/engine/Toggle.h"

// Builds a fresh list, so a listener that joins or leaves a group during the loops below does not
// disturb their iteration. References whose toggle is gone are skipped.
std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* live = t.get()) out.push_back(live);
    return out;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

// Also clears out entries whose toggle no longer exists.
void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t == toggle; });
}

// Members already off return early in SetFromGroup, so only those that were on change and raise an
// event.
void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (Toggle* other : toggles())
        if (other != toggle) other->SetFromGroup(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    for (Toggle* t : toggles()) t->SetFromGroup(false, true);
}
