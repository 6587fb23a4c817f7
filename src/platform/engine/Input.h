// Input.h -- the pointer, touches, movement axes and keys as one frame sees them.
// The host (window, browser or headless runner) reports raw state between frames through InputState;
// the engine samples it once at the start of each frame, so presses and releases last exactly one frame.
// A second press that arrives after a whole tap in the same frame waits, with everything after it, for the
// next frame, so that two quick taps (or taps queued behind a slow frame) are two taps where they landed.
// Screen points are in pixels with the origin at the bottom-left corner, y up.
#pragma once

#include <deque>
#include <glm/vec2.hpp>
#include <optional>
#include <set>
#include <string>

// Raw state written by the host and sampled by the engine.
class InputState {
public:
    void SetPointer(glm::vec2 position, bool held);
    void SetPointerPosition(glm::vec2 position);
    void SetPointerHeld(bool held);
    void SetTouchCount(int count) { touchCount_ = count; }
    void SetKey(const std::string& name, bool down);
    // Text the person typed (UTF-8) since the last sample; the focused text field reads it next frame.
    void AddText(const std::string& utf8) { textRaw_ += utf8; }
    // A drag across the whole screen moves an axis by this many units on every screen, once the host has
    // handed over its screen's width; the game tunes its drag rates against this unit.
    static constexpr float kAxisUnitsPerScreenWidth = 137.5f;
    // The host's screen is `pixels` wide: sets the axes' unit to its share of that width.
    void SetScreenWidth(float pixels) { SetAxisPixelsPerUnit(pixels / kAxisUnitsPerScreenWidth); }
    // Pixels of pointer movement that make one unit of the movement axes (20 until a host says otherwise).
    void SetAxisPixelsPerUnit(float pixels) { pixelsPerUnit_ = pixels > 0 ? pixels : 1.0f; }

    // Called by the engine once per frame: edges and axes for this frame.
    void Sample();

    glm::vec2 pointer() const { return position_; }
    bool held() const { return held_; }
    bool pressedThisFrame() const { return pressed_; }
    bool releasedThisFrame() const { return released_; }
    int touchCount() const { return touchCount_; }
    glm::vec2 axes() const { return axes_; }
    bool key(const std::string& name) const { return keys_.contains(name); }
    bool keyDown(const std::string& name) const { return keysDown_.contains(name); }
    bool keyUp(const std::string& name) const { return keysUp_.contains(name); }
    const std::string& text() const { return text_; }

private:
    // A pointer report held for a later frame: a position, a button change, or both.
    struct PointerEvent {
        std::optional<glm::vec2> position;
        std::optional<bool> held;
    };
    // Pointer reports held at once at most; beyond it, positions alone are dropped (button changes never).
    static constexpr size_t kMaxWaitingEvents = 256;

    // A press now would follow a whole tap since the last sample: it belongs to the next frame.
    bool PressMustWait(bool held) const;
    void Hold(PointerEvent event);
    void ReplayWaiting();

    std::deque<PointerEvent> waiting_;
    glm::vec2 position_{0.0f};
    glm::vec2 sampledPosition_{0.0f};
    bool held_ = false;
    bool heldRaw_ = false;
    bool pressedRaw_ = false;  // a press and release between two samples still count
    bool releasedRaw_ = false;
    bool pressed_ = false;
    bool released_ = false;
    int touchCount_ = 0;
    float pixelsPerUnit_ = 20.0f;
    glm::vec2 axes_{0.0f};
    std::string textRaw_, text_;
    std::set<std::string> keys_, keysRaw_, keysDown_, keysUp_, keysPressedRaw_, keysReleasedRaw_;
};

// What components read.
class Input {
public:
    static glm::vec2 mousePosition();
    // Button 0 is the primary pointer (mouse or first touch).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();
    // "Mouse X" and "Mouse Y": pointer movement this frame in axis units; other names read 0.
    static float GetAxis(const std::string& name);
    // Keys by name ("K", "M", "Escape", "F1", ...).
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    // The text typed since the last frame (UTF-8; empty on most frames).
    static std::string inputString();
};
