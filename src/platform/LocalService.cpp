// LocalService.cpp -- call records and queued answers shared by the local platform services.
#include "platform/LocalService.h"

// Binds a service name to a shared recorder and queue, so that calls are recorded at once and
// answers when the queue runs them.
LocalService::LocalService(MainThreadQueue& queue, CallRecorder& recorder, std::string name)
    : queue_(queue), recorder_(recorder), name_(std::move(name)) {}

void LocalService::Record(std::string_view call, Json params) const {
    recorder_.Record(name_, call, std::move(params));
}

void LocalService::Answer(std::string call, Json params, std::function<void()> deliver) {
    std::weak_ptr<char> alive = alive_;
    queue_.Post(
        [this, alive, call = std::move(call), params = std::move(params), deliver = std::move(deliver)] {
            // The closure holds a plain `this`, so this check must come before anything that uses
            // it.
            if (alive.expired()) return;
            Record(call, params);
            deliver();
        });
}
