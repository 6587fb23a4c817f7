// Notice.h -- a notice that a platform service raises to the game: a list of handlers called in the order
// they were added. Only the owning service can raise it; the game adds and removes handlers by id.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

template <class Owner, class... Args>
class Notice {
public:
    using Handler = std::function<void(Args...)>;
    using HandlerId = int;

    // Adds `handler` at the end of the chain; the id removes it again.
    HandlerId Add(Handler handler) {
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    // Removing an id that is not in the chain does nothing.
    void Remove(HandlerId id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    size_t Count() const { return handlers_.size(); }

private:
    friend Owner;

    // A handler may add or remove handlers while the notice runs: one added then waits for the next notice,
    // one removed is not called.
    void Raise(Args... args) {
        auto snapshot = handlers_;
        for (auto& [id, handler] : snapshot)
            if (Contains(id)) handler(args...);
    }
    bool Contains(HandlerId id) const {
        return std::any_of(handlers_.begin(), handlers_.end(), [id](const auto& e) { return e.first == id; });
    }

    std::vector<std::pair<HandlerId, Handler>> handlers_;
    HandlerId lastId_ = 0;
};
