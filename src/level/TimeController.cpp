// TimeController.cpp -- the level time record, laid over by the remote "TimeDataSettings", and the checked
// read of one level scene's clock.
#include "level/TimeController.h"

#include <fmt/format.h>

#include "data/RemoteSettings.h"
#include "platform/engine/JsonRecord.h"
#include "platform/engine/Log.h"

namespace {
// Entry k of the seconds list belongs to the scene with build index k + 2.
constexpr int kFirstEntryBuildIndex = 2;
}  // namespace

void TimeController::Awake() {
    instance = this;
}

void TimeController::TimeSet() {
    const std::string& name = RemoteSettings::TimeDataSettings.name();
    // Members present replace their fields; a bad text logs one line and leaves the record as it was.
    JsonRecord::ParseOver(timeData, RemoteSettings::TimeDataSettings.Get(), name);
}

float TimeController::SecondsFor(int buildIndex) const {
    const int entry = buildIndex - kFirstEntryBuildIndex;
    if (entry < 0 || entry >= static_cast<int>(timeData.seconds.size())) {
        Log::Error(fmt::format("TimeController: no level time for scene {} (the record holds {} entries)",
                               buildIndex, timeData.seconds.size()));
        return 0.0f;
    }
    return timeData.seconds[entry];
}
