// Button.h -- a control that runs its click listeners when pressed and released over it, or when a script
// clicks it (TryClick refuses a hidden or non-interactable button and says which).
#pragma once

#include <string>

#include "platform/engine/Selectable.h"
#include "platform/engine/UIEvent.h"

class Button : public Selectable {
public:
    // The click listeners; game code binds each to its owner: onClick.AddListener(this, [this] {...}).
    UIEvent<> onClick;

    // Why a player could not click the button now: "hidden" (inactive in the hierarchy, or not under an
    // active, enabled canvas), "not interactable" (interactable off or the button disabled), or "" when
    // it can be clicked.
    std::string ClickBlocker() const;
    // Clicks the button the way a player could: runs the listeners only when ClickBlocker() is empty;
    // otherwise returns false with the reason in `why`.
    bool TryClick(std::string& why);

    // A release over the button it was pressed on clicks it while it is still interactable and active.
    void OnPointerRelease(glm::vec2 screenPoint, bool overSelf) override;
};
