// Autoplay.h -- the balancing bot: plays level scenes through the real engine, scenes and path test, the
// way a player's finger would. Per level it sets the level keys, loads the scene and taps, through the
// camera ray, a piece that the piece's own path test finds free (or, with the careless chance, any piece
// it can see), turning the cluster by a drag when no wanted piece is in view, until the level is won or
// the fail panel opens. Each level's outcome is printed as it ends. Challenge levels are started the way
// their buttons start them (the one-shot flags, then the scene by name) and played in both difficulties.
//
// Boosters: a booster tutorial stops the pieces until its booster is used, so the bot closes the panel and
// clicks that booster, as a player must. Beyond that both bots use only free stock, never coins, and only
// to rescue a level: the ghost (else the magnet) when fewer moves are left than pieces, the freeze when the
// clock is about to run out, the magnet when no free piece has come into view for a while.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

class Engine;
class GameObject;
class UProfil;

struct AutoplaySettings {
    int firstLevel = 1;
    int lastLevel = 100;      // clamped to the levels the build has
    bool challenges = false;  // first..last are challenge numbers, each played normal then hard
    double careless = 0.0;    // chance that a tap goes to a random visible piece instead of a free one
    std::uint64_t seed = 1;   // the careless draws
    // How long the bot looks before each tap and before each turn, in game seconds: the clock runs on.
    float thinkSeconds = 0.75f;
    std::vector<int> modes;  // level modes by level number - 1 (assets/level_modes.json); 0 when absent
    // Asked when the fail panel opens; true when it bought or watched a continue and the level plays on.
    std::function<bool()> onFail;
    // Rescues may buy a booster with coins once its free stock is empty (the economy's player does).
    bool buyBoosters = false;
    // False: no rescue at all (the booster tutorials are still answered), so that a measured loss rate is
    // the level's own and not what one booster from the free stock hid.
    bool rescues = true;
};

struct LevelOutcome {
    int level = 0;           // the level number, or the challenge number
    bool challenge = false;  // a challenge level: `mode` is 0 normal, 1 hard
    int mode = 0;
    int pieces = 0;
    bool won = false;
    // "won", "moves", "clock", "countdown" (a hard challenge's), "stuck" (no tap found), "overtime",
    // "no scene"
    std::string end;
    int movesGiven = 0;
    int movesUsed = 0;
    // The level's clock at the start (a hard challenge: the shorter of it and the countdown), and the seconds
    // spent of it.
    float clock = 0.0f;
    float timeUsed = 0.0f;
    int taps = 0;
    int blockedTaps = 0;
    int turns = 0;
    int boostersUsed = 0;       // uses that went through: tutorials and rescues
    int continues = 0;          // continues the fail panel took (bought or watched)
    float boosterCoins = 0.0f;  // coins the booster uses took

    // "12" for level 12, "c3" for challenge 3.
    std::string Label() const;
    // "normal", "hard", "very hard"; a challenge's difficulty.
    std::string ModeName() const;
};

class Autoplay {
public:
    Autoplay(Engine& engine, const AutoplaySettings& settings, std::ostream& out);

    // Plays every level of the settings' range in order; one line per level on `out`.
    std::vector<LevelOutcome> PlayAll();
    // Plays one level from a fresh load of its scene.
    LevelOutcome PlayLevel(int level);
    // Plays challenge `n` in one difficulty, started as its button starts it, by a player who has just
    // reached the level that unlocks that difficulty.
    LevelOutcome PlayChallenge(int n, bool hard);
    // Plays level `level` in the level scene that the caller has just loaded (the map's play button).
    LevelOutcome PlayOpened(int level);
    // Runs the engine for `seconds` of game time.
    void Run(float seconds) { Wait(seconds); }

    // Reads assets/level_modes.json ({"modes": [...]}); empty (with one warning) when it cannot be read.
    static std::vector<int> LoadModes(const std::string& path);

private:
    enum class State { Playing, Won, FailedMoves, FailedClock, FailedCountdown };

    // Plays the loaded level scene to its end; `o` holds the level's identity and gets the rest.
    void PlayLoaded(LevelOutcome& o);
    void Report(const LevelOutcome& o);
    State CurrentState() const;
    std::vector<UProfil*> PiecesInPlay() const;
    bool AllAtRest() const;
    void WaitForRest();
    void Wait(float seconds);
    // The piece to tap next and where; nullopt when no wanted piece is in view.
    std::optional<glm::vec2> ChooseTap(bool& blocked);
    void Tap(glm::vec2 point);
    // Clicks the booster that an open tutorial waits for; true when a tutorial was open.
    bool AnswerBoosterTutorial(LevelOutcome& o);
    // Uses a booster from its free stock when the level needs rescuing; true when one was used.
    bool RescueWithBooster(LevelOutcome& o, int turnsInARow);
    // Clicks booster button `index` when it can be used from its free stock; true when the use went through.
    bool UseFreeBooster(int index, LevelOutcome& o);
    // A drag from empty screen space that turns the cluster; the `turn`-th turn of a fixed sequence.
    void Turn(int turn);
    void Frames(int n);
    // Uniform in [0, n) by rejection, so a seed draws the same with every standard library.
    int Below(int n);
    bool Chance(double p);

    Engine& engine_;
    AutoplaySettings settings_;
    std::ostream& out_;
    std::mt19937 random_;
    // A challenge's own move limit, where it is lower than the scene's: reaching it with pieces left loses.
    int moveLimit_ = 0;
    int movesAtStart_ = 0;
};
