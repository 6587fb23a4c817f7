// LevelManager.h -- the cluster of pieces: counts them when the level starts, keeps the pieces still in play,
// ends the level when the count reaches zero, swaps a free piece for the magnet booster's magnet, and clears
// the level's saved counters before a restart.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"

class GameObject;
class UProfil;

class LevelManager : public Component {
public:
    // The magnet template: makes one magnet object (with its behaviour, body, collider and look) at the
    // scene's root. The engine copies no objects, so the scene supplies the template as a maker.
    using MagnetTemplate = std::function<GameObject*()>;

    // The level's manager, published in Awake.
    static inline Published<LevelManager> Instance;

    // One piece has left the cluster; at zero or below the level is won.
    void SetObjectCount();
    // Deletes "ObjectCount", "moveCount"0..99 and <level>"Object"0..999 before a restart.
    void DeletePref();
    // Sets `onAd` while pieces remain (asked by the challenge manager).
    void InvokeMethodTimer();
    // Rewards of the extra-moves and extra-time advertisements: what the bought continues give (20 moves or
    // 20 s, the fail panel closed), for free.
    void RewardMoveCount();
    void RewardTime();
    void SaveSystem() {}
    // The magnet booster's swap: the first piece in play whose way out is free is replaced by a magnet in
    // its slot, at its pose. With no free piece nothing happens.
    void SpawnMagnet();

    GameObject* levelObjectParent = nullptr;  // the level root: one direct child per piece slot
    int objectCount = 0;
    int currentLevel = 1;
    MagnetTemplate magnetHookle;         // swapped in by the magnet booster
    std::vector<UProfil*> levelObjects;  // pieces in play
    int challange = 0;                   // the saved "Challenge" read at creation
    bool onAd = false;

    // Removes `piece` from `levelObjects` (no-op when absent).
    void RemoveLevelObject(UProfil* piece);

    void Awake() override;
    void VisitReferences(SceneRefVisitor& v) override;
    void Start() override;
};
