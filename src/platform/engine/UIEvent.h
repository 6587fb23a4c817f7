// UIEvent.h -- the listener list behind a control's events (Button::onClick, Slider and Toggle
// onValueChanged). A listener kept for an owner is bound to it weakly (AddListener(owner, fn)), so a
// listener whose owner is gone does nothing; the plain form is for listeners that own nothing.
#pragma once

#include <cassert>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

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
    // Adds `fn` bound weakly to `owner` (an engine object): once the owner is destroyed the listener does
    // nothing. The form game code uses for button bindings.
    template <class Owner, class F>
    int AddListener(Owner* owner, F fn) {
        assert(owner && "a weakly bound listener needs its owner");
        return AddListener(Listener(BindWeak(owner, std::move(fn))));
    }
    // Adds `operation` of `owner`, bound weakly: the form scene builders bind a control to a component's
    // operation with (button->onClick.AddListener(ui, &UIManager::ResetLevel)).
    template <class Owner>
    int AddListener(Owner* owner, void (Owner::*operation)(Args...)) {
        return AddListener(owner, [owner, operation](Args... args) { (owner->*operation)(args...); });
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
