// RemoteFileFuzz.cpp -- the remote settings file (`--remote FILE`) from arbitrary bytes, read by the services
// and then by the game. Promises checked:
//   - a file that is not a JSON object is refused with one error line and no setting served; an object is
//     loaded without one;
//   - every setting of the register then reads without fault: a float is finite, and each text that carries
//     a record keeps the record's promises (RecordChecks.h);
//   - the game plays a short fixed session with those settings (first level, the map, a level with hearts
//     and an absence) without crashing; the sanitizers watch it.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>

#include "FuzzSupport.h"
#include "RecordChecks.h"
#include "app/GameSession.h"
#include "app/LevelWords.h"
#include "app/ScenarioRunner.h"
#include "app/ServiceWords.h"
#include "data/RemoteSettings.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneManager.h"
#include "scenes/GameScenes.h"

namespace {

// A session as a player plays it; a line that fails (a setting changed the flow) ends it early.
constexpr const char* kSession = R"(frames 2
tap 2
wait 1
tap 0
wait 1.1
tap 3
tap 1
wait 1.1
tap 2
wait 1.2
click nextBtn2
frames 30
store set LEVEL int 12
store set LevelIndex int 3
store set Health_Count int 1
scene load 3
frames 2
tap 2
wait 1
tap 2
wait 1.2
focus lost
clock advance 3700
focus gained
frames 10
)";

void CheckSettings(bool loaded) {
    const auto& records = fuzz::RemoteRecords();
    RemoteSettings::ForEach([&](const auto& setting) {
        const auto value = setting.Get();
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, float>) {
            FUZZ_CHECK(std::isfinite(value), "{} read as {}", setting.name(), value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            FUZZ_CHECK(loaded || value == setting.fallback(), "{} served from a refused file",
                       setting.name());
            for (const auto& record : records)
                if (setting.name() == record.setting) record.check(value);
        }
    });
}

void Play(const std::string& remoteFile) {
    GameSession session({.storePath = ":memory:", .remoteFile = remoteFile},
                        {[](SceneManager& scenes) { GameScenes::Register(scenes, HOOKLE_ASSETS_DIR); }});
    Log::SetEcho(false);  // the session echoes the log to stderr
    std::ostringstream out;
    ScenarioRunner runner(session.engine(), out);
    ServiceWords(session.services()).Register(runner);
    LevelWords::Register(runner);
    runner.RunText(kSession, "session.scn");
    Clock::Reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = (fuzz::ScratchDir::Path() / "remote.json").string();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fuzz::QuietLog log;
    bool loaded = false;
    {
        MainThreadQueue queue;
        PlatformServices services(queue, AppSettings(), {.remoteFile = path});
        loaded = !services.Analytics().Remote().empty() || log.Errors() == 0;
        FUZZ_CHECK(loaded ? log.Errors() == 0 : log.Errors() == 1, "the file {} with {} error lines",
                   loaded ? "loaded" : "refused", log.Errors());
        CheckSettings(loaded);
    }
    if (loaded) Play(path);
    return 0;
}
