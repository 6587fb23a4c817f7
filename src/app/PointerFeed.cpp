// PointerFeed.cpp -- window points to the engine's pointer, fingers in the order they came down.
#include "app/PointerFeed.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"

bool PointerFeed::Resize(glm::ivec2 drawable, glm::vec2 window) {
    if (drawable.x <= 0 || drawable.y <= 0) return false;
    drawable_ = drawable;
    window_ = glm::max(window, glm::vec2(1.0f));
    Screen::SetSize(drawable.x, drawable.y);
    input_.SetScreenWidth(static_cast<float>(drawable.x));
    return true;
}

glm::vec2 PointerFeed::ToScreen(glm::vec2 windowPoint) const {
    const glm::vec2 scale = glm::vec2(drawable_) / window_;
    return {windowPoint.x * scale.x, static_cast<float>(drawable_.y) - windowPoint.y * scale.y};
}

void PointerFeed::Mouse(glm::vec2 windowPoint, Phase phase) {
    if (!fingers_.empty()) return;  // a touch owns the pointer while it lasts
    if (phase == Phase::Move)
        input_.SetPointerPosition(ToScreen(windowPoint));
    else
        input_.SetPointer(ToScreen(windowPoint), phase == Phase::Down);
}

void PointerFeed::Finger(int64_t id, glm::vec2 windowPoint, Phase phase) {
    const bool known = std::find(fingers_.begin(), fingers_.end(), id) != fingers_.end();
    if (phase == Phase::Down && !known) fingers_.push_back(id);
    if (phase != Phase::Down && !known) return;  // a finger that came down outside the page
    if (fingers_.front() == id) input_.SetPointer(ToScreen(windowPoint), phase != Phase::Up);
    if (phase == Phase::Up) std::erase(fingers_, id);
    input_.SetTouchCount(touchCount());
}
