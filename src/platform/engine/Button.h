// Button.h -- a control that runs its click listeners when pressed and released over it, or when a script
// clicks it by name (TryClick refuses a hidden, disabled or non-interactable button and says why).
#pragma once

#include <string>

#include "platform/engine/Selectable.h"
#include "platform/engine/UIEvent.h"

class Button : public Selectable {
public:
    // The click listeners; game code binds each to its owner with BindWeak.
    UIEvent<> onClick;

    // Clicks the button the way a player could: only when it is visible (active in the hierarchy and
    // under enabled canvases), enabled and interactable. Otherwise returns false and, when `whyNot` is
    // given, writes the reason there, naming the button.
    bool TryClick(std::string* whyNot = nullptr);

    // A release over the button it was pressed on clicks it while it is still interactable and active.
    void OnPointerRelease(glm::vec2 screenPoint, bool overSelf) override;
};
