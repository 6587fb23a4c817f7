// Button.cpp -- clicks by pointer and by script.
#include "platform/engine/Button.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sound.h"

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

// The one click path of pointer and script: the listeners, then the click sound (after them, so that
// switching the sound on is heard and switching it off is not).
void Click(UIEvent<>& onClick) {
    onClick.Invoke();
    Sound::Play(SoundCue::Button);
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
    Click(onClick);
    return true;
}

void Button::OnPointerRelease(glm::vec2 screenPoint, bool overSelf) {
    Selectable::OnPointerRelease(screenPoint, overSelf);
    if (overSelf && IsInteractable()) Click(onClick);
}
