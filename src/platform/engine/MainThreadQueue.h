// MainThreadQueue.h -- answers that platform services deliver to the game on the main thread.
// A service never calls back inside the call that asked: it posts here, and the frame drains the queue
// as its first phase, so every answer arrives on a later frame. Posting during a drain defers the new
// item to the next drain.
#pragma once

#include <functional>
#include <vector>

class MainThreadQueue {
public:
    void Post(std::function<void()> task) { pending_.push_back(std::move(task)); }

    // Runs everything posted before this call, in order.
    void Drain() {
        std::vector<std::function<void()>> batch;
        batch.swap(pending_);
        for (auto& task : batch) task();
    }

    size_t Pending() const { return pending_.size(); }
    void Clear() { pending_.clear(); }

private:
    std::vector<std::function<void()>> pending_;
};
