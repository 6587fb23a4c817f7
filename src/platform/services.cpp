// services.cpp -- local services platform: recorded initialisation answered through the main-thread queue.
#include "platform/services.h"

#include <fmt/format.h>

// Settles an initialisation's outcome when it is requested but reports it later. The state turns
// to Initialising at once, and to Initialised or Failed only when the queued answer runs, just
// before the caller's handler. Changing the control surface in between therefore affects the next
// request, not the one under way.
const char* ToString(ServicesState state) {
    switch (state) {
        case ServicesState::Uninitialised:
            return "uninitialised";
        case ServicesState::Initialising:
            return "initialising";
        case ServicesState::Initialised:
            return "initialised";
        case ServicesState::Failed:
            return "failed";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

ServicesPlatform::ServicesPlatform(MainThreadQueue& queue, CallRecorder& recorder)
    : LocalService(queue, recorder, "services") {}

std::optional<std::string> ServicesPlatform::FailureFor(const ServicesOptions& options) const {
    // Checked first, so an empty name gives this message even when the control surface has set its
    // own reason.
    if (options.environment.empty()) return std::string("no environment name was given");
    return failure_;
}

void ServicesPlatform::Initialise(const ServicesOptions& options, std::function<void()> onCompleted,
                                  std::function<void(const std::exception&)> onFailed) {
    Record("initialise", Json{{"environment", options.environment}});
    environment_ = options.environment;
    state_ = ServicesState::Initialising;
    if (auto failure = FailureFor(options)) {
        std::string message = fmt::format(
            "services platform: initialisation in environment \"{}\" failed: {}", environment_, *failure);
        Answer("initialise_failed", Json{{"environment", environment_}, {"message", message}},
               [this, message, onFailed = std::move(onFailed)] {
                   // Set before the handler runs, so State() already reads Failed inside it. The
                   // error is a temporary: a handler that needs it later must copy its text.
                   state_ = ServicesState::Failed;
                   if (onFailed) onFailed(ServicesInitialisationError(message));
               });
        return;
    }
    Answer("initialised", Json{{"environment", environment_}}, [this, onCompleted = std::move(onCompleted)] {
        state_ = ServicesState::Initialised;
        if (onCompleted) onCompleted();
    });
}
