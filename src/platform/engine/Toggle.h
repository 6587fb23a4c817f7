// Toggle.h -- an on/off switch flipped by a click, shown by a check graphic that is enabled while on,
// optionally one of a ToggleGroup in which at most one is on.
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/Selectable.h"
#include "platform/engine/UIEvent.h"

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
public:
    // Called with the new state whenever it changes through SetIsOn, a click or the group.
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // In a group that allows no switching off, the last toggle on cannot be turned off.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    // The check mark: enabled while on, disabled while off.
    Graphic* graphic() const;
    void SetGraphic(Graphic* graphic);

    ToggleGroup* group() const;
    // Joins `group` (null: none); a toggle that is on turns the group's others off.
    void SetGroup(ToggleGroup* group);

    // A release over the toggle it was pressed on flips it while it is still interactable and active.
    void OnPointerRelease(glm::vec2 screenPoint, bool overSelf) override;

    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    // Set by the group, which has checked its own rule.
    void SetFromGroup(bool value, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};
