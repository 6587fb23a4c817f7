// LevelSceneBuilder.h -- builds a regular level scene from its level file: the camera framed on the cluster,
// the cluster holder that turns about its pivot, one slot per piece with the piece, its colliders, its body
// and its ray origins, the level's managers and hints, and the level screen.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "level/LevelFile.h"
#include "level/TimeData.h"
#include "scenes/PopUpSettings.h"

struct Booster;
class GameObject;
class Transform;
class UIManager;
class UProfil;

class LevelSceneBuilder {
public:
    // Fraction of a cell that a piece's colliders fill: resting neighbours never touch.
    static constexpr float kColliderFill = 0.9f;
    // Vertical field of view of the level camera, degrees.
    static constexpr float kFieldOfView = 40.0f;

    // `levelNumber` is the level's place in the sequence: 1 for the first level scene (build index 3).
    // `boosters` is the shared booster record; without one the level's booster row stays hidden.
    LevelSceneBuilder(const LevelFile& level, const TimeData& times, int levelNumber,
                      std::shared_ptr<Booster> boosters = nullptr)
        : level_(level), times_(times), levelNumber_(levelNumber), boosters_(std::move(boosters)) {}

    // The level screen gets the timed offer pop-ups of `settings` (kept by the caller until Build returns);
    // without this call it has none (challenge scenes, levels built on their own by tests and tools).
    LevelSceneBuilder& WithPopUps(const PopUpSettings& settings) {
        popUps_ = &settings;
        return *this;
    }

    // Creates every object of the scene; call inside a scene builder.
    void Build() const;

    // The parts, for tests and tools that need only some of them.
    GameObject* BuildCamera() const;
    // The cluster holder ("levelHolder", with ObjectRotate), its pivot and the level root with the slots;
    // returns the level root.
    GameObject* BuildCluster() const;
    // One slot "slot<index>" under `levelRoot` with its piece: `clusterCentre` (level space) lands on the
    // root's origin. Shared with the level tests and benchmarks, so they test pieces exactly as built.
    static UProfil* AddPiece(Transform& levelRoot, const LevelPiece& piece, size_t index,
                             const glm::vec3& clusterCentre);
    void BuildManagers(GameObject* levelRoot) const;

private:
    // The hand's fingertip sits at the top-left of its picture: the picture hangs below and right of the
    // piece.
    static constexpr glm::vec2 kHandOffset{60.0f, -70.0f};
    void BuildShops(UIManager& ui) const;
    void PointHandAtTutorialPiece(GameObject* levelRoot, GameObject* hand) const;
    void BuildBoosterManager() const;

    const LevelFile& level_;
    const TimeData& times_;
    int levelNumber_;
    std::shared_ptr<Booster> boosters_;
    const PopUpSettings* popUps_ = nullptr;
};
