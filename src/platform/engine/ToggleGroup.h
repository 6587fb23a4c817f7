// ToggleGroup.h -- a set of toggles of which at most one is on (exactly one once any is on, unless
// switching off is allowed). Toggles join through Toggle::SetGroup.
#pragma once

#include <vector>

#include "platform/engine/Component.h"

class Toggle;

class ToggleGroup : public Component {
public:
    // Whether the toggle that is on may be turned off, leaving none on.
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

    // `toggle` was turned on: every other member goes off (notifying its listeners when `notify`).
    void NotifyToggleOn(Toggle* toggle, bool notify);
    bool AnyTogglesOn() const;
    // The members that are on, in joining order.
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every member off, whether or not switching off is allowed.
    void SetAllTogglesOff();

    // Membership, kept by Toggle::SetGroup and a toggle's destruction.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    std::vector<Toggle*> toggles() const;

private:
    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};
