#include "platform/engine/Input.h"

#include "platform/engine/Engine.h"

void InputState::SetPointer(glm::vec2 position, bool held) {
    // A press that must wait takes its position with it: the tap before it is read where it landed.
    if (!waiting_.empty() || PressMustWait(held)) return Hold({position, held});
    SetPointerPosition(position);
    SetPointerHeld(held);
}

bool InputState::PressMustWait(bool held) const {
    return held && !heldRaw_ && pressedRaw_ && releasedRaw_;
}

void InputState::SetPointerPosition(glm::vec2 position) {
    if (!waiting_.empty()) return Hold({position, std::nullopt});
    position_ = position;
}

void InputState::SetPointerHeld(bool held) {
    // A press after a whole tap since the last sample belongs to the next frame, with all that follows it.
    if (!waiting_.empty() || PressMustWait(held)) return Hold({std::nullopt, held});
    if (held && !heldRaw_) pressedRaw_ = true;
    if (!held && heldRaw_) releasedRaw_ = true;
    heldRaw_ = held;
}

void InputState::Hold(PointerEvent event) {
    if (!event.held && waiting_.size() >= kMaxWaitingEvents) return;
    waiting_.push_back(event);
}

// Hands the held reports over to this frame's raw state, in order, until one of them has to wait again.
void InputState::ReplayWaiting() {
    std::deque<PointerEvent> events = std::move(waiting_);
    waiting_.clear();
    for (const PointerEvent& event : events) {
        if (event.position && event.held)
            SetPointer(*event.position, *event.held);
        else if (event.position)
            SetPointerPosition(*event.position);
        else if (event.held)
            SetPointerHeld(*event.held);
    }
}

void InputState::SetKey(const std::string& name, bool down) {
    if (down && !keysRaw_.contains(name)) keysPressedRaw_.insert(name);
    if (!down && keysRaw_.contains(name)) keysReleasedRaw_.insert(name);
    if (down)
        keysRaw_.insert(name);
    else
        keysRaw_.erase(name);
}

void InputState::Sample() {
    // Reports held back from an earlier frame come first; one of them may have to wait again.
    ReplayWaiting();
    pressed_ = pressedRaw_;
    released_ = releasedRaw_;
    // A press and release between two frames: the button reads held for this frame only.
    held_ = heldRaw_ || (pressed_ && released_ && !held_);
    pressedRaw_ = releasedRaw_ = false;
    // A touch begins where the finger lands: the jump from where the pointer last was is not movement.
    axes_ = pressed_ ? glm::vec2(0.0f) : (position_ - sampledPosition_) / pixelsPerUnit_;
    sampledPosition_ = position_;
    keysDown_ = std::move(keysPressedRaw_);
    keysUp_ = std::move(keysReleasedRaw_);
    keysPressedRaw_.clear();
    keysReleasedRaw_.clear();
    keys_ = keysRaw_;
    for (const auto& k : keysDown_) keys_.insert(k);
    text_ = std::move(textRaw_);
    textRaw_.clear();
}

namespace {
const InputState* state() {
    return Engine::current ? &Engine::current->input() : nullptr;
}
}  // namespace

glm::vec2 Input::mousePosition() {
    return state() ? state()->pointer() : glm::vec2(0.0f);
}
bool Input::GetMouseButton(int button) {
    return button == 0 && state() && state()->held();
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && state() && state()->pressedThisFrame();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && state() && state()->releasedThisFrame();
}
int Input::touchCount() {
    return state() ? state()->touchCount() : 0;
}

float Input::GetAxis(const std::string& name) {
    if (!state()) return 0.0f;
    if (name == "Mouse X") return state()->axes().x;
    if (name == "Mouse Y") return state()->axes().y;
    return 0.0f;
}

bool Input::GetKey(const std::string& name) {
    return state() && state()->key(name);
}
bool Input::GetKeyDown(const std::string& name) {
    return state() && state()->keyDown(name);
}
bool Input::GetKeyUp(const std::string& name) {
    return state() && state()->keyUp(name);
}

std::string Input::inputString() {
    return state() ? state()->text() : std::string();
}
