// Notice.h -- a notice that a platform service raises to the game: a list of handlers called in the order
// they were added. Only the owning service can raise it; the game adds and removes handlers by id.
// A service outlives every scene, so each handler is kept for a subscriber (the component or object whose
// state it touches) and held weakly: once the subscriber is destroyed its handler is never called again and
// is dropped at the next notice, whether or not the subscriber remembered to remove it.
#pragma once

#include <algorithm>
#include <cassert>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

template <class Owner, class... Args>
class Notice {
public:
    using Handler = std::function<void(Args...)>;
    using HandlerId = int;

    // Adds `handler` at the end of the chain, kept for `subscriber`; the id removes it again. A handler
    // without a live subscriber is never called.
    HandlerId Add(Object* subscriber, Handler handler) {
        assert(subscriber && "a notice handler needs the object it is kept for");
        handlers_.push_back({++lastId_, Ref<Object>(subscriber), std::move(handler)});
        return lastId_;
    }
    // Removing an id that is not in the chain does nothing.
    void Remove(HandlerId id) {
        std::erase_if(handlers_, [id](const Entry& entry) { return entry.id == id; });
    }
    // Handlers whose subscriber is still alive.
    size_t Count() const {
        return static_cast<size_t>(
            std::count_if(handlers_.begin(), handlers_.end(), [](const Entry& e) { return e.Live(); }));
    }

private:
    friend Owner;

    struct Entry {
        HandlerId id;
        Ref<Object> subscriber;
        Handler handler;
        bool Live() const { return subscriber && handler; }
    };

    // A handler may add or remove handlers while the notice runs: one added then waits for the next notice,
    // one removed (or whose subscriber it destroys) is not called.
    void Raise(Args... args) {
        std::erase_if(handlers_, [](const Entry& e) { return !e.Live(); });
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& entry : snapshot)
            if (entry.Live() && Contains(entry.id)) entry.handler(args...);
    }
    bool Contains(HandlerId id) const {
        return std::any_of(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> handlers_;
    HandlerId lastId_ = 0;
};
