// Autoplay.cpp -- one level: keys, load, then choose / look / tap / wait for rest until it ends.
#include "app/Autoplay.h"

#include "app/LevelWords.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <ostream>

#include "boosters/BoosterManager.h"
#include "boosters/BoosterUI.h"
#include "data/SavedKeys.h"
#include "level/LevelManager.h"
#include "level/MoveControl.h"
#include "level/UProfil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PieceLook.h"
#include "platform/engine/SceneManager.h"
#include "progression/ChallengeButton.h"
#include "progression/ChallengeManager.h"
#include "scenes/ChallengePanelBuilder.h"
#include "scenes/GameScenes.h"
#include "screens/ListEntry.h"
#include "screens/UIManager.h"

namespace {

// Every step the bot takes is one of these fixed frames, so game time follows the number of frames
// run and not the speed of the machine.
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kLoadSeconds = 2 * kFrameTime;
// A level that runs past this much game time has hung (no clock runs out without a first tap).
constexpr float kMaxLevelSeconds = 900.0f;
// Turns in a row without finding a wanted piece before the bot gives the level up.
constexpr int kMaxTurnsInARow = 14;
constexpr int kTurnFrames = 12;
constexpr float kTurnPixels = 900.0f;  // about 60 degrees at the default turning speed
// Rescues: the freeze this close to the clock's end, the magnet after this many turns without a free piece.
constexpr float kFreezeAtSeconds = 12.0f;
// Kept below kMaxTurnsInARow, so the magnet gets its chance before the bot gives the level up.
constexpr int kMagnetAfterTurns = 6;

bool Shown(const GameObject* object) {
    return object && object->activeInHierarchy();
}

// A point near the screen's left edge whose camera ray meets nothing, to start a turning drag from.
glm::vec2 EmptyPoint(const Camera& camera) {
    // The tries are fractions of the screen: at 1080 by 2340 the first is (21.6, 1053).
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const std::array<glm::vec2, 4> tries = {glm::vec2(0.02f * w, 0.45f * h), glm::vec2(0.02f * w, 0.3f * h),
                                            glm::vec2(0.02f * w, 0.6f * h), glm::vec2(0.02f * w, 0.2f * h)};
    for (const glm::vec2& p : tries) {
        const Ray ray = camera.ScreenPointToRay(p);
        if (!Physics::Raycast(ray.origin, ray.direction)) return p;
    }
    // When all four rays hit something the first point is returned anyway, so the result is a best
    // effort and not a promise of empty space.
    return tries[0];
}

}  // namespace

// Chance and Below both draw from random_, so one draw more or less anywhere shifts every later
// choice of the run.
Autoplay::Autoplay(Engine& engine, const AutoplaySettings& settings, std::ostream& out)
    : engine_(engine), settings_(settings), out_(out), random_(static_cast<std::uint32_t>(settings.seed)) {}

std::vector<int> Autoplay::LoadModes(const std::string& path) {
    return GameScenes::LoadLevelModes(path);
}

// The normal and the hard run of challenge 3 both give "c3"; only ModeName tells them apart.
std::string LevelOutcome::Label() const {
    return challenge ? fmt::format("c{}", level) : std::to_string(level);
}

std::string LevelOutcome::ModeName() const {
    if (challenge) return mode == 1 ? "hard" : "normal";
    return mode == 2 ? "very hard" : mode == 1 ? "hard" : "normal";
}

// Plays either challenges or levels, never both. Each challenge is played normal first and then
// hard, and each outcome is reported as soon as it is stored, before the next run starts.
std::vector<LevelOutcome> Autoplay::PlayAll() {
    std::vector<LevelOutcome> outcomes;
    if (settings_.challenges) {
        const int last = std::min(settings_.lastLevel, ChallengePanelBuilder::kChallenges);
        for (int n = settings_.firstLevel; n <= last; ++n)
            for (bool hard : {false, true}) Report(outcomes.emplace_back(PlayChallenge(n, hard)));
        return outcomes;
    }
    for (int level = settings_.firstLevel; level <= settings_.lastLevel; ++level) {
        if (!engine_.scenes().Has(GameScenes::kFirstLevelIndex + level - 1)) break;  // past the last level
        Report(outcomes.emplace_back(PlayLevel(level)));
    }
    return outcomes;
}

void Autoplay::Report(const LevelOutcome& o) {
    // Flushed per level, so the lines of finished levels are out even if a later one takes long or
    // ends the program.
    out_ << fmt::format(
                "{} {:>3} ({}): {} - {} pieces, moves {}/{}, time {:.1f}/{:.0f} s, {} taps ({} blocked), "
                "{} turns, {} boosters\n",
                o.challenge ? "challenge" : "level", o.Label(), o.ModeName(), o.end, o.pieces, o.movesUsed,
                o.movesGiven, o.timeUsed, o.clock, o.taps, o.blockedTaps, o.turns, o.boostersUsed)
         << std::flush;
}

LevelOutcome Autoplay::PlayLevel(int level) {
    LevelOutcome o;
    o.level = level;
    const size_t modeIndex = static_cast<size_t>(level - 1);
    // Levels beyond the end of the mode list count as mode 0, normal.
    o.mode = level >= 1 && modeIndex < settings_.modes.size() ? settings_.modes[modeIndex] : 0;
    const int buildIndex = GameScenes::kFirstLevelIndex + level - 1;
    if (!engine_.scenes().Has(buildIndex)) {
        o.end = "no scene";
        return o;
    }
    // The keys are set before the load is requested, so whatever the scene reads while it loads
    // already belongs to this level.
    SavedKeys::LevelIndex.Set(buildIndex);
    SavedKeys::LEVEL.Set(level);
    SavedKeys::LevelMode.Set(o.mode);
    engine_.scenes().RequestLoad(buildIndex);
    Wait(kLoadSeconds);
    PlayLoaded(o);
    return o;
}

LevelOutcome Autoplay::PlayChallenge(int n, bool hard) {
    LevelOutcome o;
    o.level = n;
    o.challenge = true;
    o.mode = hard ? 1 : 0;
    const std::string scene = ChallengeButton::SceneName(n);
    // Checked before any key is written, so a missing scene leaves the saved state as it was.
    if (!engine_.scenes().Has(scene)) {
        o.end = "no scene";
        return o;
    }
    // The player has just reached the unlocking level and starts the challenge from that level's scene.
    const int level = ChallengePanelBuilder::ReachLevel(n, hard);
    // A level of 0 would wrap to a huge index here, fail the size test below and give mode 0.
    const size_t modeIndex = static_cast<size_t>(level - 1);
    SavedKeys::LEVEL.Set(level);
    SavedKeys::LevelIndex.Set(GameScenes::kFirstLevelIndex + level - 1);
    SavedKeys::LevelMode.Set(modeIndex < settings_.modes.size() ? settings_.modes[modeIndex] : 0);
    // The flags a challenge button saves before it loads the scene.
    SavedKeys::ChallengeHard.Set(hard ? 1 : 0);
    SavedKeys::Challenge.Set(1);
    SavedKeys::ChallengeButton.Set(n);
    engine_.scenes().RequestLoad(scene);
    Wait(kLoadSeconds);
    PlayLoaded(o);
    return o;
}

// Plays the level that is already open: it sets no keys and loads nothing. It also prints its own
// line, which PlayAll does for the other two ways in.
LevelOutcome Autoplay::PlayOpened(int level) {
    LevelOutcome o;
    o.level = level;
    const size_t modeIndex = static_cast<size_t>(level - 1);
    o.mode = level >= 1 && modeIndex < settings_.modes.size() ? settings_.modes[modeIndex] : 0;
    PlayLoaded(o);
    Report(o);
    return o;
}

// The inner loop makes one decision per pass (booster, wait, turn or tap) until the state is no
// longer Playing or a limit breaks it; the outer loop repeats only when a failed level is
// continued. The outcome is then worked out from the last state and the counters.
void Autoplay::PlayLoaded(LevelOutcome& o) {
    if (!LevelManager::Instance || !MoveControl::Instance || !UIManager::instance) {
        o.end = "no scene";
        return;
    }
    o.pieces = LevelManager::Instance->objectCount;
    // movesAtStart_ holds the scene's own count even when a challenge allows fewer, because moves
    // used are measured against the live counter.
    o.movesGiven = movesAtStart_ = MoveControl::Instance->moveCount;
    o.clock = UIManager::instance->timer;
    // Zero means no limit of our own; CurrentState then leaves the moves to the scene.
    moveLimit_ = 0;
    const ChallengeManager* challenges = o.challenge ? ChallengeManager::instance.get() : nullptr;
    const ChallengeData* definition =
        challenges ? ListEntry(challenges->challengeLevels, o.level - 1, "the challenge list") : nullptr;
    // A challenge allows the moves of its difficulty; the scene's own limit may be higher.
    const int* moves =
        definition ? ListEntry(definition->moveCount, o.mode, "a challenge's moveCount") : nullptr;
    // With 30 moves in the scene and 25 in the challenge, both values become 25, and CurrentState
    // reports the failure when the live counter has dropped from 30 to 5.
    if (moves && *moves < o.movesGiven) o.movesGiven = moveLimit_ = *moves;
    const bool countdown = challenges && o.mode == 1;
    const float countdownStart = countdown ? challenges->currentTimer : 0.0f;
    // Two clocks run in a hard challenge; the shorter one is reported.
    if (countdown && countdownStart < o.clock) o.clock = countdownStart;

    int turnsInARow = 0;
    // Adds up the thinking pauses and the turning frames only; the frames of a tap and of waiting
    // for rest are not in it.
    float played = 0.0f;
    State state = CurrentState();
    for (bool goOn = true; goOn;) {
        for (; state == State::Playing; state = CurrentState()) {
            if (played > kMaxLevelSeconds) break;
            // The rescue is tried only if no tutorial was answered, so at most one of the two acts
            // in a pass.
            if (AnswerBoosterTutorial(o) || RescueWithBooster(o, turnsInARow)) {
                Wait(settings_.thinkSeconds);
                played += settings_.thinkSeconds;
                turnsInARow = 0;
                WaitForRest();
                continue;
            }
            // Out of moves with pieces left, the fail panel is on its way: a tap now would land on its
            // offers.
            if (MoveControl::Instance && MoveControl::Instance->moveCount <= 0) {
                Wait(settings_.thinkSeconds);
                played += settings_.thinkSeconds;
                continue;
            }
            bool blocked = false;
            const std::optional<glm::vec2> point = ChooseTap(blocked);
            if (!point) {
                // The fifteenth miss in a row breaks out with the state still Playing, which is
                // what later reads as "stuck".
                if (++turnsInARow > kMaxTurnsInARow) break;
                // The turn count runs on through the whole level, so the pattern of turns and
                // tilts does not restart after a tap.
                Turn(o.turns++);
                played += settings_.thinkSeconds + kTurnFrames * kFrameTime;
                continue;
            }
            turnsInARow = 0;
            Wait(settings_.thinkSeconds);
            Tap(*point);
            ++o.taps;
            o.blockedTaps += blocked;
            WaitForRest();
            played += settings_.thinkSeconds;
        }
        goOn = false;
        // A lost countdown is left out: onFail is not asked for it.
        const bool failed = state == State::FailedMoves || state == State::FailedClock;
        if (failed && settings_.onFail && played <= kMaxLevelSeconds && MoveControl::Instance) {
            // A continue adds moves: they count as given, not as used.
            const int before = MoveControl::Instance->moveCount;
            if (settings_.onFail()) {
                ++o.continues;
                // If the counter goes from 0 to 5, a start of 20 becomes 25, and 25 - 5 still
                // gives 20 moves used.
                if (MoveControl::Instance) movesAtStart_ += MoveControl::Instance->moveCount - before;
                WaitForRest();
                state = CurrentState();
                goOn = state == State::Playing;
            }
        }
    }
    o.won = state == State::Won;
    // A state still Playing here means that a limit broke the loop: the time limit if it was
    // passed, otherwise the turns.
    o.end = state == State::Won               ? "won"
            : state == State::FailedMoves     ? "moves"
            : state == State::FailedClock     ? "clock"
            : state == State::FailedCountdown ? "countdown"
            : played > kMaxLevelSeconds       ? "overtime"
                                              : "stuck";
    if (MoveControl::Instance) o.movesUsed = movesAtStart_ - MoveControl::Instance->moveCount;
    // True when the countdown was the shorter clock or equal to it. The floor of zero keeps a
    // timer that overshot from adding to the time: 60 at the start and -0.01 at the end give 60.
    if (countdown && ChallengeManager::instance && countdownStart <= o.clock)
        o.timeUsed = countdownStart - std::max(ChallengeManager::instance->currentTimer, 0.0f);
    else if (UIManager::instance)
        o.timeUsed = UIManager::instance->tempTimer - UIManager::instance->timer;
    moveLimit_ = 0;
}

// The order decides ties: a level whose last piece goes with its last allowed move is won, because
// the pieces are checked before the fail panel, the countdown and the move limit.
Autoplay::State Autoplay::CurrentState() const {
    const LevelManager* level = LevelManager::Instance;
    if (level && level->objectCount <= 0) return State::Won;
    const UIManager* ui = UIManager::instance;
    if (ui && Shown(ui->failPanel)) return Shown(ui->timerLast) ? State::FailedClock : State::FailedMoves;
    // A hard challenge's countdown at zero marks the level (the scene plays on; the challenge is lost).
    if (level && level->onAd) return State::FailedCountdown;
    const MoveControl* moves = MoveControl::Instance;
    if (moveLimit_ > 0 && moves && movesAtStart_ - moves->moveCount >= moveLimit_) return State::FailedMoves;
    return State::Playing;
}

std::vector<UProfil*> Autoplay::PiecesInPlay() const {
    std::vector<UProfil*> pieces;
    if (!LevelManager::Instance) return pieces;
    for (UProfil* piece : LevelManager::Instance->levelObjects)
        if (piece && !piece->isFinished && piece->gameObject()->activeInHierarchy()) pieces.push_back(piece);
    return pieces;
}

// With no pieces in play this is true, so WaitForRest returns at once.
bool Autoplay::AllAtRest() const {
    for (const UProfil* piece : PiecesInPlay())
        if (piece->isActive || !piece->isActiveFalse || piece->speed != 0.0f) return false;
    return true;
}

void Autoplay::WaitForRest() {
    constexpr int kMaxFrames = 600;  // the longest bounce and return take well under 10 s
    // Also stops when the level ends, and the cap keeps a piece that never settles from holding
    // the bot forever.
    for (int i = 0; i < kMaxFrames && !AllAtRest() && CurrentState() == State::Playing; ++i) Frames(1);
}

void Autoplay::Wait(float seconds) {
    // Rounds to the nearest frame: 0.5 s is 30 frames, less than half a frame is none. Plain
    // truncation could lose a frame to float error.
    Frames(static_cast<int>(seconds / kFrameTime + 0.5f));
}

// Writes `blocked` only when it returns a point. An empty result means that no free piece shows
// from this side, and the caller turns the cluster.
std::optional<glm::vec2> Autoplay::ChooseTap(bool& blocked) {
    const Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    const std::vector<UProfil*> pieces = PiecesInPlay();
    // A careless tap picks at random among all visible pieces, blocked ones included; if none is
    // visible the search below runs as usual.
    if (Chance(settings_.careless)) {
        std::vector<std::pair<UProfil*, glm::vec2>> seen;
        for (UProfil* piece : pieces)
            if (auto p = LevelWords::VisiblePoint(*camera, *piece->gameObject())) seen.push_back({piece, *p});
        if (!seen.empty()) {
            const auto& [piece, point] = seen[static_cast<size_t>(Below(static_cast<int>(seen.size())))];
            blocked = piece->RayControl();
            return point;
        }
    }
    // Takes the first free and visible piece in list order, with no random draw.
    for (UProfil* piece : pieces) {
        if (piece->RayControl()) continue;  // the runtime's own path test: blocked
        if (auto p = LevelWords::VisiblePoint(*camera, *piece->gameObject())) {
            blocked = false;
            return p;
        }
    }
    return std::nullopt;
}

// Returns true only if the tutorial has ended, so the caller treats anything else as nothing done
// and goes on to its other choices.
bool Autoplay::AnswerBoosterTutorial(LevelOutcome& o) {
    BoosterManager* boosters = BoosterManager::Instance;
    if (!boosters || !boosters->HasTutorial()) return false;
    std::string why;
    if (const UIManager* ui = UIManager::instance; ui && ui->boosterTutoPanelBtn)
        ui->boosterTutoPanelBtn->TryClick(why);
    const int index = boosters->tutoID;
    BoosterUI* const* button = ListEntry(boosters->boosterUIs, index, "the booster buttons");
    // Remembered so that a booster counts as used only if this click started it.
    const bool wasWorking = boosters->IsWorking(index);
    if (button && *button && (*button)->boosterBtn) (*button)->boosterBtn->TryClick(why);
    if (!wasWorking && boosters->IsWorking(index)) ++o.boostersUsed;
    // A tutorial that the click could not end holds every tap: the bot plays on and the level ends as stuck
    // or overtime, which the report shows.
    return !boosters->HasTutorial();
}

bool Autoplay::RescueWithBooster(LevelOutcome& o, int turnsInARow) {
    const LevelManager* level = LevelManager::Instance;
    const MoveControl* moves = MoveControl::Instance;
    const UIManager* ui = UIManager::instance;
    if (!settings_.rescues || !BoosterManager::Instance || !level || level->objectCount <= 0) return false;
    // Fewer moves than pieces, say 4 for 5: the ghost is tried first, the magnet only if the ghost
    // could not be used.
    if (moves && moves->moveCount < level->objectCount &&
        (UseFreeBooster(BoosterManager::kGhost, o) || UseFreeBooster(BoosterManager::kMagnet, o)))
        return true;
    if (ui && ui->isPlay && !ui->isFreeze && ui->timer < kFreezeAtSeconds &&
        UseFreeBooster(BoosterManager::kFreeze, o))
        return true;
    return turnsInARow >= kMagnetAfterTurns && UseFreeBooster(BoosterManager::kMagnet, o);
}

// Clicks the booster's real button and believes the result only if the booster is working
// afterwards. It refuses while this booster works or the ghost runs.
bool Autoplay::UseFreeBooster(int index, LevelOutcome& o) {
    BoosterManager* boosters = BoosterManager::Instance;
    if (!boosters || boosters->IsWorking(index) || boosters->GhostRunning()) return false;
    const Booster::BoosterData* data =
        boosters->booster ? ListEntry(boosters->booster->boosterDatas, index, "the booster record") : nullptr;
    BoosterUI* const* button = ListEntry(boosters->boosterUIs, index, "the booster buttons");
    if (!data || !button || !*button || (*button)->isLocked || !(*button)->boosterBtn) return false;
    const float coins = SavedKeys::Player_Money.Get(SavedKeys::kStartingMoney);
    // With none in stock the click would have to buy one, so it needs both the setting and enough
    // coins.
    if (SavedKeys::BoosterStartCount(data->name).Get() <= 0 &&
        (!settings_.buyBoosters || coins < data->price))
        return false;
    std::string why;
    if (!(*button)->boosterBtn->TryClick(why) || !boosters->IsWorking(index)) return false;
    ++o.boostersUsed;
    // The difference in money is what was paid: nothing when the booster came from stock.
    o.boosterCoins += coins - SavedKeys::Player_Money.Get(SavedKeys::kStartingMoney);
    return true;
}

// Press and release each get a frame of their own, so the engine sees both; set within one frame,
// the press would be overwritten.
void Autoplay::Tap(glm::vec2 point) {
    engine_.input().SetPointer(point, true);
    Frames(1);
    engine_.input().SetPointerHeld(false);
    Frames(1);
}

void Autoplay::Turn(int turn) {
    const Camera* camera = Camera::main();
    if (!camera) return;
    Wait(settings_.thinkSeconds);
    // Three turns about the vertical, then one about the horizontal: every side comes into view.
    const bool tilt = turn % 4 == 3;
    // 900 pixels over 12 frames are 75 per frame. Turns 3, 7, 11 and so on are the tilts.
    const glm::vec2 step =
        tilt ? glm::vec2(0, kTurnPixels / kTurnFrames) : glm::vec2(kTurnPixels / kTurnFrames, 0);
    glm::vec2 at = EmptyPoint(*camera);
    engine_.input().SetPointer(at, true);
    // The press gets a frame at its starting point before the pointer moves, so the whole path
    // counts as dragging.
    Frames(1);
    for (int i = 0; i < kTurnFrames; ++i) {
        at += step;
        engine_.input().SetPointerPosition(at);
        Frames(1);
    }
    engine_.input().SetPointerHeld(false);
    Frames(1);
}

void Autoplay::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame(kFrameTime);
}

int Autoplay::Below(int n) {
    const std::uint32_t bound = static_cast<std::uint32_t>(n);
    // Draws at or above the largest fitting multiple of n are thrown away, so that every remainder
    // is equally likely. For n = 10 the limit is 4294967290 and the top six values are drawn
    // again. n must be positive: zero would divide by zero.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    std::uint32_t value = static_cast<std::uint32_t>(random_());
    while (value >= limit) value = static_cast<std::uint32_t>(random_());
    return static_cast<int>(value % bound);
}

bool Autoplay::Chance(double p) {
    // Returns without drawing, so a bot that is never careless leaves the random sequence
    // untouched.
    if (p <= 0.0) return false;
    // Dividing by 2^32 gives a value from 0 up to but not including 1, so p = 1 always succeeds.
    return static_cast<std::uint32_t>(random_()) / 4294967296.0 < p;
}
