// UIEvent.h -- the listener list behind a control's events (Button::onClick, Slider and Toggle
// onValueChanged). Listeners are plain functions; game code binds them to their owner with BindWeak so a
// listener whose owner is gone does nothing.
#pragma once

#include <cassert>
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Adds a listener, called after those added before it. Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        assert(listener && "a listener must be callable");
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    // Removes the listener with this id; unknown ids are ignored.
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Calls every listener present when the call began, in order. Listeners may add or remove listeners
    // (a booster button replaces its own click action); changes apply from the next Invoke.
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};
