// Autoplay.h -- the balancing bot: plays level scenes through the real engine, scenes and path test, the
// way a player's finger would. Per level it sets the level keys, loads the scene and taps, through the
// camera ray, a piece that the piece's own path test finds free (or, with the careless chance, any piece
// it can see), turning the cluster by a drag when no wanted piece is in view, until the level is won or
// the fail panel opens. Each level's outcome is printed as it ends.
#pragma once

#include <cstdint>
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
    int lastLevel = 100;     // clamped to the levels the build has
    double careless = 0.0;   // chance that a tap goes to a random visible piece instead of a free one
    std::uint64_t seed = 1;  // the careless draws
    // How long the bot looks before each tap and before each turn, in game seconds: the clock runs on.
    float thinkSeconds = 0.75f;
    std::vector<int> modes;  // level modes by level number - 1 (assets/level_modes.json); 0 when absent
};

struct LevelOutcome {
    int level = 0;
    int mode = 0;
    int pieces = 0;
    bool won = false;
    std::string end;  // "won", "moves", "clock", "stuck" (no tap found), "overtime", "no scene"
    int movesGiven = 0;
    int movesUsed = 0;
    float clock = 0.0f;     // the level's clock at the start
    float timeUsed = 0.0f;  // clock seconds spent
    int taps = 0;
    int blockedTaps = 0;
    int turns = 0;
};

class Autoplay {
public:
    Autoplay(Engine& engine, const AutoplaySettings& settings, std::ostream& out);

    // Plays every level of the settings' range in order; one line per level on `out`.
    std::vector<LevelOutcome> PlayAll();
    // Plays one level from a fresh load of its scene.
    LevelOutcome PlayLevel(int level);

    // Reads assets/level_modes.json ({"modes": [...]}); empty (with one warning) when it cannot be read.
    static std::vector<int> LoadModes(const std::string& path);

private:
    enum class State { Playing, Won, FailedMoves, FailedClock };

    State CurrentState() const;
    std::vector<UProfil*> PiecesInPlay() const;
    bool AllAtRest() const;
    void WaitForRest();
    void Wait(float seconds);
    // The piece to tap next and where; nullopt when no wanted piece is in view.
    std::optional<glm::vec2> ChooseTap(bool& blocked);
    void Tap(glm::vec2 point);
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
};
