// PointerFeed.h -- the one mapping from a host's mouse and touches to the engine's pointer, shared by the
// desktop window and the browser page: window points (y down, in the window's own units) to screen pixels
// (y up), the drawable's size as the screen size and the movement axes' unit, a touch owning the pointer over
// the mouse, the first finger down as the pointer and the touch count.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

class InputState;

class PointerFeed {
public:
    enum class Phase { Down, Move, Up };

    explicit PointerFeed(InputState& input) : input_(input) {}

    // The drawable is `drawable` pixels and the window `window` units (CSS pixels, SDL window coordinates);
    // sets the screen size and the width the movement axes are measured against. False (nothing changes) for
    // an empty drawable (minimised).
    bool Resize(glm::ivec2 drawable, glm::vec2 window);
    glm::ivec2 drawable() const { return drawable_; }
    // A window point (origin top-left) as a screen pixel (origin bottom-left).
    glm::vec2 ToScreen(glm::vec2 windowPoint) const;

    // The primary mouse button or the mouse's movement; ignored while a finger is down.
    void Mouse(glm::vec2 windowPoint, Phase phase);
    // A finger by its host id. The first finger down is the pointer; when it lifts (a release), the next one
    // still down becomes the pointer from its next event on, which presses again where that finger is.
    void Finger(int64_t id, glm::vec2 windowPoint, Phase phase);
    int touchCount() const { return static_cast<int>(fingers_.size()); }

private:
    InputState& input_;
    glm::ivec2 drawable_{0};
    glm::vec2 window_{1.0f};
    std::vector<int64_t> fingers_;  // held, first one down first
};
