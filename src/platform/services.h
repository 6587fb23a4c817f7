// services.h -- the services platform the in-app purchase service runs on: one asynchronous initialisation
// with a named environment, which completes later or fails with an exception.
// Local implementation: records every call (service "services") and answers on a later drain of the
// main-thread queue. The control surface decides the outcome, which stays until changed (default: success).
// An empty environment name always fails.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/LocalService.h"

struct ServicesOptions {
    std::string environment;  // "production" in the shipped settings
};

// What a failed initialisation hands to its failure handler.
class ServicesInitialisationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ServicesState { Uninitialised, Initialising, Initialised, Failed };
const char* ToString(ServicesState state);

class ServicesPlatform : public LocalService {
public:
    ServicesPlatform(MainThreadQueue& queue, CallRecorder& recorder);

    // Starts initialisation and returns at once. Later: `onCompleted`, or `onFailed` with the error.
    // Either handler may be empty.
    void Initialise(const ServicesOptions& options, std::function<void()> onCompleted,
                    std::function<void(const std::exception&)> onFailed);

    ServicesState State() const { return state_; }
    // The environment of the last initialisation.
    const std::string& Environment() const { return environment_; }

    // ---- Control surface (tests, scenario runner, developer overlay) ----

    void SetInitialiseSucceeds() { failure_.reset(); }
    // Initialisations fail; `reason` becomes part of the error's message.
    void SetInitialiseFails(std::string reason) { failure_ = std::move(reason); }

private:
    std::optional<std::string> FailureFor(const ServicesOptions& options) const;

    ServicesState state_ = ServicesState::Uninitialised;
    std::string environment_;
    std::optional<std::string> failure_;
};
