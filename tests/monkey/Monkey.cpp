// Monkey.cpp -- the random player's actions, its game session (started and restarted on one store file) and
// the loop that has the referee judge every action.
#include "monkey/Monkey.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <exception>
#include <iostream>

#include "app/GameSession.h"
#include "app/LevelWords.h"
#include "app/ScenarioRunner.h"
#include "level/LevelManager.h"
#include "level/UProfil.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Selectable.h"
#include "platform/engine/Transform.h"
#include "scenes/GameScenes.h"
#include "screens/UIManager.h"

namespace {

// Plays the real game at random and has a referee judge it. Run() prepares the store file, starts
// a session, then loops: Act() draws an action, the action runs frames and notes in window_ what
// could explain a change, and JudgeNow() hands the referee the snapshots before and after with the
// recorded service calls. The player's choices come from random_, so the order of draws is part of
// what a seed means, and one extra draw changes the rest of the run. Relaunch() swaps the session
// in mid-action, with earlierRecords_ carrying over the calls the closed session leaves unjudged.
constexpr float kFrame = ScenarioRunner::kFrameTime;
constexpr size_t kTrailLength = 25;
constexpr size_t kLogLength = 40;
constexpr int kBootFrames = 180;  // the boot scene hands over to the map well within 3 s

// How often each action is drawn (weights).
struct Weights {
    int click = 40, piece = 24, tap = 6, drag = 7, wait = 5, focus = 4, clock = 4, services = 7, reload = 2,
        relaunch = 1;
};

// The controls that move play on, by name: a player mostly presses these.
bool IsOnward(const std::string& name) {
    static const std::array<const char*, 16> names{"playBtn",    "nextBtn",        "nextBtn2",
                                                   "x2Value",    "continueBtn",    "keepPlayingMoveBtn",
                                                   "timeAdBtn",  "moveAdBtn",      "rtBtn2",
                                                   "rtBtnHard2", "rtBtnVeryHard2", "closeBtn",
                                                   "rwAddLive",  "coinAddLive",    "boosterTutoPanelBtn",
                                                   "tryAgainBtn"};
    return std::find(names.begin(), names.end(), name) != names.end() || name.rfind("close", 0) == 0;
}

}  // namespace

// The seed comes from the caller, since the result does not keep it. A run without violations gets
// the first line alone; the trail and the log are added when a rule broke.
std::string MonkeyResult::Summary(std::uint32_t seed) const {
    std::string kinds;
    for (const auto& [kind, n] : actionCounts)
        kinds += fmt::format("{}{} {}", kinds.empty() ? "" : ", ", n, kind);
    std::string out = fmt::format(
        "monkey seed {} (HOOKLE_MONKEY_SEED={} replays it): {:.1f} simulated minutes, {} actions ({}) from "
        "level "
        "{}{}; {} levels won, {} failed, {} continues, {} purchases granted, {} videos watched, {} hearts "
        "spent, "
        "coins +{:.0f} -{:.0f}; {} error lines logged\n",
        seed, seed, simulatedSeconds / 60.0, actions, kinds, startLevel, tightMoves ? " with few moves" : "",
        totals.levelsWon, totals.levelsFailed, totals.continues, totals.purchasesGranted,
        totals.videosWatched, totals.heartsSpent, totals.coinsEarned, totals.coinsSpent, errorLines);
    if (violations.empty()) return out;
    out += fmt::format("stopped at action {} ({}):\n", actions, stoppedAt);
    for (const std::string& v : violations) out += "  broken: " + v + "\n";
    out += "the last actions:\n";
    for (const std::string& t : trail) out += "  " + t + "\n";
    out += "the game's last log lines:\n";
    for (const std::string& l : log) out += "  " + l + "\n";
    return out;
}

// random_ is seeded from the member, as the parameter has been moved from by then; this relies on
// settings_ being declared before random_.
Monkey::Monkey(MonkeySettings settings) : settings_(std::move(settings)), random_(settings_.seed) {}

Monkey::~Monkey() {
    Stop();
    Log::SetSink({});
    Clock::Reset();
}

// Both ends are included, so a caller picking from a list passes size - 1 as the upper end and
// must not pass an empty list.
int Monkey::Between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

double Monkey::Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
}

bool Monkey::Chance(double p) {
    return Uniform(0.0, 1.0) < p;
}

// Serves both the first start and a relaunch. The cut in moves is set again each time, because the
// services belong to the new session, and before the first scene loads.
void Monkey::Start() {
    session_ =
        std::make_unique<GameSession>(GameSession::Options{.storePath = settings_.storePath},
                                      std::vector<GameSession::SceneRegistrar>{[](SceneManager& scenes) {
                                          GameScenes::Register(scenes, HOOKLE_ASSETS_DIR);
                                      }});
    Log::SetEcho(false);
    // A tight run's levels give fewer moves than pieces, so that its player meets the fail panel often.
    if (tightMoves_) session_->services().Analytics().SetRemoteText("OffsetMoveCount", "-40");
    recordsSeen_ = 0;
    // The referee outlives the session: its tallies of deliveries, verdicts and grants span
    // restarts, so a relaunch just gives it the new engine.
    if (!referee_)
        referee_ = std::make_unique<MonkeyReferee>(session_->engine());
    else
        referee_->Rebind(session_->engine());
    session_->engine().LoadSceneNow(session_->StartScene());
    Frames(kBootFrames);
}

// Saves the records not yet judged before the session that owns them goes; otherwise a purchase
// delivered just before a closing would look like one the store never delivered. Without a session
// it does nothing, so Run() and the destructor can both call it. Until the next Start() the
// referee still points at the closed engine and must not take a snapshot.
void Monkey::Stop() {
    if (!session_) return;
    const auto& records = session_->services().Recorder().Records();
    earlierRecords_.insert(earlierRecords_.end(), records.begin() + static_cast<long>(recordsSeen_),
                           records.end());
    session_.reset();
    recordsSeen_ = 0;
}

// Moves the clock before the frame runs, so the frame already sees the new time. The same seconds
// go into the run's length and into the window, where they are the time the referee allows for
// hearts to come back: 60 frames add one second to each.
void Monkey::Frames(int frames) {
    Engine& engine = session_->engine();
    for (int i = 0; i < frames; ++i) {
        Clock::Advance(kFrame);
        engine.Frame(kFrame);
    }
    simulated_ += frames * kFrame;
    window_.forwardSeconds += frames * kFrame;
}

// Press and release get a frame each; with both set before a single frame the press could go
// unseen.
void Monkey::Tap(float x, float y) {
    InputState& input = session_->engine().input();
    input.SetPointer({x, y}, true);
    Frames(1);
    input.SetPointerHeld(false);
    Frames(1);
    window_.pointer = true;
}

// Gathers the controls that a press at their centre would really reach, then presses one of them.
// With nothing to press it falls back to a random tap, and the action is then counted as a tap.
std::string Monkey::ClickControl() {
    Engine& engine = session_->engine();
    struct Target {
        Selectable* control;
        glm::vec2 point;
    };
    std::vector<Target> targets;
    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    for (const auto& object : engine.objects()) {
        if (!object || !object->activeInHierarchy()) continue;
        Selectable* control = object->GetComponent<Selectable>();
        const RectTransform* rect = object->GetComponent<RectTransform>();
        if (!control || !rect || !control->IsInteractable()) continue;
        const Rect r = rect->screenRect();
        const glm::vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        if (!screen.Contains(centre)) continue;
        // Only what a finger reaches there: the control a press at its centre goes to.
        const auto hits = EventSystem::RaycastAll(centre);
        if (hits.empty() || EventSystem::ControlFor(hits.front().gameObject) != control) continue;
        targets.push_back({control, centre});
    }
    if (targets.empty()) return TapAnywhere();
    // Half the clicks go to the controls that move play on (play, collect, continue, retry, close), so that
    // the run gets through levels and not only through the shop.
    std::vector<Target> onward;
    for (const Target& t : targets)
        if (IsOnward(t.control->gameObject()->name)) onward.push_back(t);
    if (!onward.empty() && Chance(0.5)) targets = onward;
    const Target& t = targets[static_cast<size_t>(Between(0, static_cast<int>(targets.size()) - 1))];
    // Copied before the press, which may change the scene and destroy the control.
    const std::string name = t.control->gameObject()->name;
    Tap(t.point.x, t.point.y);
    // Now and then the game is closed right after a press: a purchase is then cut off on its way (delivered
    // and not yet taken, taken and not verified, granted and not yet finished), and the store delivers it
    // again at the next start.
    if (Chance(0.06)) {
        const int frames = Between(0, 3);
        Frames(frames);
        return fmt::format("click {} then {} frames and {}", name, frames, Relaunch());
    }
    Frames(Between(4, 40));
    return "click " + name;
}

// Finds points where an unfinished piece can be seen and taps one. A careful pick drops pieces for
// which RayControl() is true; if that leaves none it drags instead, while a careless pick that
// finds none presses a control.
std::string Monkey::TapPiece() {
    LevelManager* level = LevelManager::Instance;
    const Camera* camera = Camera::main();
    if (!level || !camera) return ClickControl();
    // Mostly a piece whose way out is free, as a player who looks first would pick; now and then any.
    const bool careful = Chance(care_);
    std::vector<glm::vec2> points;
    for (UProfil* piece : level->levelObjects) {
        if (!piece || piece->isFinished || !piece->gameObject()->activeInHierarchy()) continue;
        if (careful && piece->RayControl()) continue;
        if (auto p = LevelWords::VisiblePoint(*camera, *piece->gameObject())) points.push_back(*p);
    }
    if (points.empty()) return careful ? Drag() : ClickControl();
    const glm::vec2 p = points[static_cast<size_t>(Between(0, static_cast<int>(points.size()) - 1))];
    Tap(p.x, p.y);
    Frames(Between(2, 70));
    return fmt::format("tap piece at {:.0f},{:.0f}", p.x, p.y);
}

std::string Monkey::TapAnywhere() {
    const float x = static_cast<float>(Uniform(0, Screen::width()));
    const float y = static_cast<float>(Uniform(0, Screen::height()));
    Tap(x, y);
    Frames(Between(2, 30));
    return fmt::format("tap at {:.0f},{:.0f}", x, y);
}

std::string Monkey::Drag() {
    InputState& input = session_->engine().input();
    // Braces evaluate their parts left to right, so x is drawn before y; as plain function
    // arguments the order would be unspecified and a seed could play differently.
    const glm::vec2 start{Uniform(0, Screen::width()), Uniform(0, Screen::height())};
    const glm::vec2 by{Uniform(-600, 600), Uniform(-600, 600)};
    const int steps = Between(3, 24);
    input.SetPointer(start, true);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        // Each position is worked out from the start, so rounding does not add up: 200 in 4 steps
        // goes 50, 100, 150, 200. The path may run off the screen.
        input.SetPointerPosition(start + by * (static_cast<float>(i) / static_cast<float>(steps)));
        Frames(1);
    }
    input.SetPointerHeld(false);
    Frames(Between(1, 20));
    window_.pointer = true;
    return fmt::format("drag from {:.0f},{:.0f} by {:.0f},{:.0f}", start.x, start.y, by.x, by.y);
}

// The clock moves just before focus returns, with no frame in between, so the game meets the whole
// absence at once. These seconds count for the window but not for the length of the run.
std::string Monkey::FocusAway() {
    Engine& engine = session_->engine();
    engine.SetFocus(false);
    Frames(Between(0, 3));
    // Put away for a moment, a few minutes or a day.
    const std::array<double, 3> spans{20.0, 900.0, 86400.0};
    const double away = Chance(0.5) ? Uniform(0, spans[static_cast<size_t>(Between(0, 2))]) : 0.0;
    Clock::Advance(away);
    window_.forwardSeconds += away;
    engine.SetFocus(true);
    Frames(Between(2, 20));
    return fmt::format("focus away {:.0f} s", away);
}

// One jump in ten goes back, by up to a day. It is noted by a flag and does not lower
// forwardSeconds, which sums forward movement alone.
std::string Monkey::JumpClock() {
    if (Chance(0.1)) {
        const double back = Uniform(1, 86400);
        Clock::Advance(-back);
        window_.backwardJump = true;
        Frames(Between(1, 10));
        return fmt::format("clock back {:.0f} s", back);
    }
    const std::array<double, 4> spans{30.0, 600.0, 7200.0, 3 * 86400.0};
    const double ahead = Uniform(1, spans[static_cast<size_t>(Between(0, 3))]);
    Clock::Advance(ahead);
    window_.forwardSeconds += ahead;
    Frames(Between(1, 10));
    return fmt::format("clock ahead {:.0f} s", ahead);
}

std::string Monkey::ChangeServices() {
    PlatformServices& services = session_->services();
    std::string what;
    // Ten equal draws: a kind with two case labels comes up twice as often, and default takes both
    // 8 and 9.
    switch (Between(0, 9)) {
        case 0: {
            const bool available = Chance(0.7);
            services.Ads().SetRewardedAvailable(available);
            what = available ? "videos available" : "videos unavailable";
            break;
        }
        case 1:
        case 2: {
            const std::array<RewardedResult, 4> results{RewardedResult::Finished, RewardedResult::Finished,
                                                        RewardedResult::Skipped, RewardedResult::Failed};
            const RewardedResult r = results[static_cast<size_t>(Between(0, 3))];
            services.Ads().SetRewardedResult(r);
            what = fmt::format("videos end {}", ToString(r));
            break;
        }
        case 3: {
            const bool ready = Chance(0.6);
            services.Ads().SetInterstitialReady(ready);
            what = ready ? "interstitials ready" : "interstitials unready";
            break;
        }
        case 4:
        case 5: {
            if (Chance(0.5)) {
                services.Purchases().SetNextPurchaseDelivered();
                what = "purchases delivered";
            } else {
                const auto reasons = AllPurchaseFailureReasons();
                const PurchaseFailureReason r =
                    reasons[static_cast<size_t>(Between(0, static_cast<int>(reasons.size()) - 1))];
                services.Purchases().SetNextPurchaseFails(r, Chance(0.5) ? "the store said no" : "");
                what = fmt::format("purchases fail {}", ToString(r));
            }
            break;
        }
        case 6: {
            const bool barred = Chance(0.3);
            services.Analytics().SetPurchasingBarred(barred, barred ? "purchases are barred here" : "");
            what = barred ? "purchases barred" : "purchases unbarred";
            break;
        }
        case 7: {
            const bool verified = Chance(0.7);
            services.Analytics().SetVerificationVerified(verified);
            what = verified ? "verdicts verified" : "verdicts refused";
            break;
        }
        default:
            // The store delivers the owned purchases again.
            services.Purchases().RestorePurchases();
            what = "purchases restored";
            break;
    }
    Frames(Between(1, 6));
    return what;
}

std::string Monkey::ReloadScene() {
    SceneManager& scenes = session_->engine().scenes();
    const std::string name = Chance(0.5) ? scenes.active().name : std::string("LevelMap");
    scenes.RequestLoad(name);
    Frames(Between(3, 30));
    return "scene reload " + name;
}

// Closes one window. Records left by a session closed during the action come first, then the
// current session's since the last judging, so the referee reads them in the order they happened:
// with 12 of 15 seen, the last three are added. The later snapshot then becomes the earlier one
// for the next window.
void Monkey::JudgeNow() {
    const auto& records = session_->services().Recorder().Records();
    window_.records = earlierRecords_;
    window_.records.insert(window_.records.end(), records.begin() + static_cast<long>(recordsSeen_),
                           records.end());
    recordsSeen_ = records.size();
    earlierRecords_.clear();
    const MonkeyReferee::Snapshot after = referee_->Take();
    for (std::string& v : referee_->Judge(before_, after, window_))
        result_.violations.push_back(std::move(v));
    before_ = after;
    window_ = {};
}

// Splits the action into two windows. JudgeNow() needs the live session, so it comes before
// Stop(); it also clears window_, so the relaunched flag and the time away are set after it. Run()
// judges the second window once the new session has booted.
std::string Monkey::Relaunch() {
    // What the action did before the game closed is judged on its own, as the game last showed it.
    JudgeNow();
    Stop();
    window_.relaunched = true;
    const double away = Chance(0.5) ? Uniform(0, 7200) : 0.0;
    Clock::Advance(away);
    window_.forwardSeconds += away;
    Start();
    return fmt::format("relaunch after {:.0f} s", away);
}

std::string Monkey::Act() {
    Weights w;
    // While a level is in play most touches go to its pieces.
    if (LevelManager::Instance && UIManager::instance && UIManager::instance->isPlay) {
        // The weights now add up to 126, so a piece is drawn in about 56 of 100 actions and a
        // control in 16.
        w.piece = 70;
        w.click = 20;
    }
    // The order must match the case numbers below, since the draw yields an index into this list.
    const std::array<int, 10> weights{w.click, w.piece, w.tap,      w.drag,   w.wait,
                                      w.focus, w.clock, w.services, w.reload, w.relaunch};
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    switch (pick(random_)) {
        case 0:
            return ClickControl();
        case 1:
            return TapPiece();
        case 2:
            return TapAnywhere();
        case 3:
            return Drag();
        case 4: {
            // In a level, now and then long enough for its clock to run out.
            const int frames = LevelManager::Instance && Chance(0.25) ? Between(600, 3600) : Between(20, 300);
            Frames(frames);
            return fmt::format("wait {} frames", frames);
        }
        case 5:
            return FocusAway();
        case 6:
            return JumpClock();
        case 7:
            return ChangeServices();
        case 8:
            return ReloadScene();
        default:
            return Relaunch();
    }
}

// The player's habits, the game's own random numbers, the clock and the store are set before the
// first session, so that a seed can be replayed. A broken rule or a standard exception ends the
// run, and the session is then closed and the result returned as after a full run.
MonkeyResult Monkey::Run() {
    result_ = {};
    // How carefully this run's player picks pieces: careless players run out of moves and meet the fail
    // panel, its continues and the retry.
    care_ = Uniform(0.2, 0.95);
    tightMoves_ = Chance(0.35);
    result_.tightMoves = tightMoves_;
    Random::Seed(settings_.seed);
    Clock::Set(*Clock::ParseIso("2027-01-01T08:00:00Z"));
    // The sink holds this until the destructor clears it. The log keeps the newest 40 lines, while
    // errors are counted over the whole run.
    Log::SetSink([this](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) ++result_.errorLines;
        result_.log.emplace_back(line);
        if (result_.log.size() > kLogLength) result_.log.pop_front();
    });
    {
        // A player somewhere in the game: the level, the coins and the hearts a store could hold.
        DeviceStore store(settings_.storePath);
        // One run in three starts at level 1 for certain; the others draw from 1 to 60. At level 1
        // no progress is written here.
        const int level = Between(1, 3) == 1 ? 1 : Between(1, 60);
        result_.startLevel = level;
        if (level > 1) {
            store.SetInt("LEVEL", level);
            // Level 1 sits at kFirstLevelIndex, so level 20 sits 19 further on. The two keys have
            // to agree, as the referee follows both.
            store.SetInt("LevelIndex", GameScenes::kFirstLevelIndex + level - 1);
            store.SetInt("Tutorial1", 1);
            store.SetInt("Tutorial2", 1);
            store.SetInt("Tutorial_Rotate_Done", 1);
            store.SetFloat("Player_Money", static_cast<float>(Between(0, 12) * 500));
            store.SetInt("Health_Count", Between(0, 5));
        }
        // The booster tutorials are left to the monkey in half of the runs.
        if (Chance(0.5))
            for (const char* key : {"Freeze_Tutorial", "Magnet_Tutorial", "Ghost_Tutorial"})
                store.SetInt(key, 1);
        store.Commit();
    }
    try {
        Start();
        before_ = referee_->Take();
        const double end = settings_.minutes * 60.0;
        while (simulated_ < end) {
            window_ = {};
            earlierRecords_.clear();
            // Read before the action, so the trail names the scene it began in. The coins, hearts
            // and level in the trail are those after it, as JudgeNow() has by then moved before_
            // on.
            const std::string scene = session_->engine().scenes().active().name;
            std::string action = Act();
            ++result_.actions;
            // Counts by the first word: "tap piece at" and "tap at" both go under tap, and a click
            // that ends in a relaunch stays a click.
            ++result_.actionCounts[action.substr(0, action.find(' '))];
            if (settings_.meddle) {
                settings_.meddle(result_.actions);
                // Lets the game commit a planted change, as the referee compares the store file
                // with the store in memory.
                Frames(1);
            }
            JudgeNow();
            action =
                fmt::format("{}: {} in {} (coins {:.0f}, hearts {}, level {}{}{})", result_.actions, action,
                            scene, before_.coins, before_.hearts, before_.level,
                            before_.winShown ? ", win panel" : "", before_.failShown ? ", fail panel" : "");
            if (settings_.trace) std::cout << action << "\n";
            result_.trail.push_back(action);
            if (result_.trail.size() > kTrailLength) result_.trail.pop_front();
            if (!result_.violations.empty()) {
                result_.stoppedAt = action;
                break;
            }
        }
    } catch (const std::exception& e) {
        result_.violations.push_back(fmt::format("the game threw: {}", e.what()));
        // The action that threw has not reached the trail, so the last one judged is named.
        result_.stoppedAt = result_.trail.empty() ? "the start" : result_.trail.back();
    }
    result_.simulatedSeconds = simulated_;
    if (referee_) result_.totals = referee_->totals();
    // Closed before the result is copied out, so lines logged on closing are still in its log.
    Stop();
    return result_;
}
