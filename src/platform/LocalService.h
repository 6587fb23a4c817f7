// LocalService.h -- what every local platform service shares: its name in the call records, the record of
// each call, and answers posted to the main-thread queue. An answer is delivered on a later drain, never
// inside the call that asked, is recorded when it is delivered, and is dropped if its service is gone by
// then.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/CallRecorder.h"
#include "platform/engine/MainThreadQueue.h"

class LocalService {
public:
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    // The service's name in the call records ("analytics", "ads", ...).
    const std::string& ServiceName() const { return name_; }

protected:
    LocalService(MainThreadQueue& queue, CallRecorder& recorder, std::string name);
    ~LocalService() = default;

    void Record(std::string_view call, Json params = Json::object()) const;
    // Posts `deliver` to the queue; when it runs, `call` is recorded with `params`, then `deliver` runs.
    void Answer(std::string call, Json params, std::function<void()> deliver);
    CallRecorder& Recorder() const { return recorder_; }

private:
    MainThreadQueue& queue_;
    CallRecorder& recorder_;
    std::string name_;
    // Answers hold a weak reference: once the service is destroyed they expire instead of reaching it.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};
