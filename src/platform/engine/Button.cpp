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

std::string Button::ClickBlocker() const {
    if (!gameObject()->activeInHierarchy() || !UnderEnabledCanvases(*gameObject())) return "hidden";
    if (!enabled() || !interactable()) return "not interactable";
    return "";
}

bool Button::TryClick(std::string& why) {
    why = ClickBlocker();
    if (!why.empty()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerRelease(glm::vec2 screenPoint, bool overSelf) {
    Selectable::OnPointerRelease(screenPoint, overSelf);
    if (overSelf && IsInteractable()) onClick.Invoke();
}
