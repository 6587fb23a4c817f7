// ReplayTest.cpp -- the game repeats exactly: one scripted play of a level through the game's own scenes
// (from the map, taps that free pieces, one that bounces, turns of the cluster that bring hidden pieces into
// view, the win, the continue back to the map), run twice from copies of one store, gives the same
// fingerprint of the game every few frames; and the whole run gives the fingerprint kept below, so that any
// change in what the game does shows here.
//
// A fingerprint covers the active scene, every piece's world position and rotation (and whether it is still
// shown), the texts on show, every saved key with its value, and every call the game made on the platform
// services.
// Floats are rounded to a fixed grid and keys are read in sorted order, so that it does not depend on the
// compiler or the order of a hash map.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/LevelWords.h"
#include "app/ScenarioRunner.h"
#include "app/ServiceWords.h"
#include "common/TempDir.h"
#include "level/LevelManager.h"
#include "platform/CallRecorder.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"
#include "scenes/GameScenes.h"

namespace {

// The fingerprint of the whole run below. When the game's behaviour changes on purpose, the failure message
// gives the new value to put here.
constexpr uint64_t kKeptFingerprint = 0x805710bffc50b78eULL;

constexpr int kFramesPerFingerprint = 10;

// Level 4 (build index 6), whose cluster turns by dragging, played from the map to the win and back.
constexpr const char* kScript = R"(
remote set LevelUp true
scene load LevelMap
frames 2
click playBtn
frames 2
expect scene 6
expect pieces 10
tap 0
wait 1.1
# a drag on empty space turns the cluster
press 100 300
drag 250 0 12
wait 0.5
tap 5
wait 1.1
tap 2
wait 1.1
tap 6
wait 1.1
tap 1
wait 1.1
expect pieces 5
# piece 8 is held in: it bounces back and costs a move
tap 8
wait 1.1
expect pieces 5
# the rest are hidden from the camera until the cluster turns further
press 100 300
drag 250 0 12
wait 0.5
tap 4
wait 1.1
press 100 300
drag 250 0 12
wait 0.5
tap 3
wait 1.1
tap 7
wait 1.1
tap 8
wait 1.1
tap 9
expect pieces 0
wait 1.2
expect visible winPanel true
click nextBtn2
frames 2
expect scene LevelMap
expect store LEVEL 5
frames 30
)";

// 64-bit FNV-1a: the same value on every platform.
uint64_t Fnv1a(const std::string& text, uint64_t hash = 14695981039346656037ULL) {
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

// A float on a grid of `step`, as text ("-0" reads as "0").
std::string Grid(double value, double step) {
    const long long units = std::llround(value / step);
    return std::to_string(units);
}

// A rotation on a grid; q and -q are the same rotation, so the sign is fixed by the first non-zero component.
std::string RotationText(const glm::quat& q) {
    const float lead = q.w != 0 ? q.w : q.x != 0 ? q.x : q.y != 0 ? q.y : q.z;
    const float sign = lead < 0 ? -1.0f : 1.0f;
    return fmt::format("{} {} {} {}", Grid(sign * q.w, 1e-4), Grid(sign * q.x, 1e-4), Grid(sign * q.y, 1e-4),
                       Grid(sign * q.z, 1e-4));
}

// A call's params as the fingerprint reads them: fractional numbers on the grid, and the fingerprints of
// secrets taken out (their key is drawn per process).
Json Canonical(Json value) {
    if (value.is_number_float()) return Grid(value.get<double>(), 1e-4);
    if (value.is_string() && value.get<std::string>().rfind("<redacted:", 0) == 0) return "<redacted>";
    if (value.is_structured())
        for (auto& item : value) item = Canonical(item);
    return value;
}

// The game's state as text, one fact a line.
std::string StateText(Engine& engine, PlatformServices& services) {
    std::ostringstream out;
    out << "scene " << engine.scenes().active().name << "\n";
    if (LevelManager* level = LevelManager::Instance; level && level->levelObjectParent) {
        int slot = 0;
        for (Transform* slotRoot : level->levelObjectParent->transform().children()) {
            for (Transform* piece : slotRoot->children()) {
                const glm::vec3 p = piece->position();
                const glm::quat q = piece->rotation();
                out << fmt::format("piece {} {} at {} {} {} turned {}{}\n", slot, piece->gameObject()->name,
                                   Grid(p.x, 1e-3), Grid(p.y, 1e-3), Grid(p.z, 1e-3), RotationText(q),
                                   piece->gameObject()->activeInHierarchy() ? "" : " hidden");
            }
            ++slot;
        }
    }
    for (const auto& object : engine.objects())
        if (object && object->activeInHierarchy())
            if (const Text* text = object->GetComponent<Text>(); text && text->isActiveAndEnabled())
                out << "text " << object->name << " " << text->text() << "\n";
    const DeviceStore& store = engine.store();
    for (const std::string& key : store.Keys()) {
        switch (store.TypeHeld(key).value_or(DeviceStore::Type::Text)) {
            case DeviceStore::Type::Int:
                out << "key " << key << " int " << store.GetInt(key) << "\n";
                break;
            case DeviceStore::Type::Float:
                out << "key " << key << " float " << Grid(store.GetFloat(key), 1e-4) << "\n";
                break;
            case DeviceStore::Type::Text:
                out << "key " << key << " text " << store.GetString(key) << "\n";
                break;
        }
    }
    for (const CallRecord& r : services.Recorder().Records())
        out << "call " << r.service << " " << r.call << " " << Canonical(r.params).dump() << "\n";
    return out.str();
}

struct Fingerprint {
    uint64_t frame = 0;
    uint64_t hash = 0;
    std::string state;  // what was hashed, to show where two runs part
};

struct Replay {
    int result = -1;     // the script's exit code
    std::string output;  // what the script said
    std::vector<Fingerprint> fingerprints;
    uint64_t whole = 0;  // all the fingerprints together
};

// Plays the script in a fresh game session over a copy of the store at `seedStore`.
Replay Play(const std::string& seedStore, const std::string& runStore) {
    std::filesystem::copy_file(seedStore, runStore, std::filesystem::copy_options::overwrite_existing);
    // Everything a run depends on outside the store starts the same: the random numbers and the date.
    Random::Seed(20261222u);
    Clock::Set(*Clock::ParseIso("2026-03-14T09:30:00Z"));

    Replay replay;
    {
        GameSession session({.storePath = runStore},
                            {[](SceneManager& scenes) { GameScenes::Register(scenes, HOOKLE_ASSETS_DIR); }});
        Engine& engine = session.engine();
        std::ostringstream out;
        ScenarioRunner runner(engine, out);
        ServiceWords(session.services()).Register(runner);
        LevelWords::Register(runner);
        runner.SetFrameObserver([&] {
            if (engine.frameCount() % kFramesPerFingerprint != 0) return;
            std::string state = StateText(engine, session.services());
            const uint64_t hash = Fnv1a(state);
            replay.fingerprints.push_back({engine.frameCount(), hash, std::move(state)});
        });
        replay.result = runner.RunText(kScript, "replay.scn");
        replay.output = out.str();
    }
    Clock::Reset();
    replay.whole = Fnv1a(fmt::format("{} fingerprints", replay.fingerprints.size()));
    for (const Fingerprint& f : replay.fingerprints)
        replay.whole = Fnv1a(fmt::format("{}:{:016x}\n", f.frame, f.hash), replay.whole);
    return replay;
}

// The first line where two state texts differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    while (true) {
        const bool ha = static_cast<bool>(std::getline(sa, la));
        const bool hb = static_cast<bool>(std::getline(sb, lb));
        if (!ha && !hb) return "(no line differs)";
        if (!ha || !hb || la != lb)
            return fmt::format("first run: '{}'\n  second run: '{}'", ha ? la : "(end)", hb ? lb : "(end)");
    }
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceStore seed(seedStore);
        seed.SetInt("LEVEL", 4);
        seed.SetInt("LevelIndex", 6);
        seed.SetFloat("Player_Money", 1200.0f);
        seed.Commit();
    }
    TempDir dir;
    const std::string seedStore = dir.File("seed.db");
};

TEST_F(ReplayTest, TwoPlaysFromTheSameStoreMatchFrameForFrame) {
    const Replay first = Play(seedStore, dir.File("first.db"));
    const Replay second = Play(seedStore, dir.File("second.db"));
    ASSERT_EQ(first.result, 0) << first.output;
    ASSERT_EQ(second.result, 0) << second.output;
    ASSERT_GT(first.fingerprints.size(), 50u) << "the script should run for well over 500 frames";
    ASSERT_EQ(first.fingerprints.size(), second.fingerprints.size());
    for (size_t i = 0; i < first.fingerprints.size(); ++i) {
        const Fingerprint& a = first.fingerprints[i];
        const Fingerprint& b = second.fingerprints[i];
        ASSERT_EQ(a.frame, b.frame);
        ASSERT_EQ(a.hash, b.hash) << "the two plays part at frame " << a.frame << ":\n  "
                                  << FirstDifference(a.state, b.state);
    }
}

TEST_F(ReplayTest, APlayMatchesTheKeptFingerprint) {
    const Replay replay = Play(seedStore, dir.File("run.db"));
    ASSERT_EQ(replay.result, 0) << replay.output;
    EXPECT_EQ(replay.whole, kKeptFingerprint) << fmt::format(
        "The scripted play of level 4 no longer gives the kept fingerprint (found 0x{:016x}). "
        "If the game's behaviour changed on purpose, set kKeptFingerprint in "
        "tests/app/ReplayTest.cpp to 0x{:016x}ULL; if not, this change alters the game.",
        replay.whole, replay.whole);
}

}  // namespace
