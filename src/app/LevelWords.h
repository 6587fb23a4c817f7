// LevelWords.h -- the scenario runner's words for a level scene: tapping a piece the way a finger would
// (through the camera ray, so the real path test decides what happens), reading the coin balance, and
// setting a pop-up icon's countdown.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

class Camera;
class GameObject;
class ScenarioRunner;

class LevelWords {
public:
    // Adds to `runner`:
    //   tap N                 press and release on the piece in slot N of the level root (0-based), at a
    //                         screen point where the camera's ray meets that piece first
    //   press on N            the press of `tap N` alone (a following drag or release ends the gesture)
    //   expect coins VALUE    the level's coin balance (the saved balance outside a level)
    //   expect pieces N       the pieces still to clear (the level manager's count)
    //   expect pulse running|paused   the level clock's pulse tween
    //   popup countdown I SECONDS     pop-up icon I's countdown set to SECONDS, as the scene value it starts
    //   from
    static void Register(ScenarioRunner& runner);
    // The piece object in slot `slot` of the level root, or null with `failure` saying why.
    static GameObject* PieceInSlot(int slot, std::string& failure);
    // A screen point where a finger reaches `piece`: the camera's ray there meets it first and no UI element
    // covers it; nullopt when the piece is hidden from the camera.
    static std::optional<glm::vec2> VisiblePoint(const Camera& camera, GameObject& piece);
    // The screen point of `cell` (piece-local centre) when it is on screen and the camera's ray there meets
    // `piece` first.
    static std::optional<glm::vec2> CellOnScreen(const Camera& camera, GameObject& piece,
                                                 const glm::vec3& cell);
};
