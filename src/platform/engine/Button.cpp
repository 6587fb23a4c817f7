// Button.cpp -- clicks by pointer and by script.
#include "platform/engine/Button.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"

namespace {
// True when some canvas holds the object and none of the canvases above it is disabled.
bool UnderEnabledCanvases(const GameObject& object) {
    bool found = false;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) {
            if (!c->enabled()) return false;
            found = true;
        }
    return found;
}
}  // namespace

bool Button::TryClick(std::string* whyNot) {
    const std::string& name = gameObject()->name;
    const char* reason = nullptr;
    if (!gameObject()->activeInHierarchy())
        reason = "is hidden (inactive in the hierarchy)";
    else if (!UnderEnabledCanvases(*gameObject()))
        reason = "is hidden (not under an enabled canvas)";
    else if (!enabled())
        reason = "is disabled";
    else if (!interactable())
        reason = "is not interactable";
    if (reason) {
        if (whyNot) *whyNot = "button '" + name + "' " + reason;
        return false;
    }
    onClick.Invoke();
    return true;
}

void Button::OnPointerRelease(glm::vec2 screenPoint, bool overSelf) {
    Selectable::OnPointerRelease(screenPoint, overSelf);
    if (overSelf && IsInteractable()) onClick.Invoke();
}
