// LevelManager.cpp -- counts the pieces at level start, keeps the pieces in play, starts the win when the
// count reaches zero, puts the magnet booster's magnet in, and clears the level's saved counters before a
// restart.
#include "level/LevelManager.h"

#include "data/SavedKeys.h"
#include "level/GameManager.h"
#include "level/UProfil.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneRefs.h"
#include "screens/UIManager.h"

namespace {
constexpr int kMoveCountKeys = 100;
constexpr int kLevelObjectKeys = 1000;
}  // namespace

void LevelManager::Awake() {
    Instance = this;
    challange = SavedKeys::Challenge.Get();
}

void LevelManager::Start() {
    currentLevel = SavedKeys::LEVEL.Get();
    if (levelObjectParent)
        objectCount += static_cast<int>(levelObjectParent->transform().childCount());
    else
        Log::Error("LevelManager: no level root is set; the level counts no pieces");
    if (challange == 0) SavedKeys::ObjectCount.Set(objectCount);
}

void LevelManager::SetObjectCount() {
    objectCount -= 1;
    // Not only at exactly zero: a magnet that catches pieces reports each of them and itself.
    if (objectCount <= 0 && GameManager::instance) GameManager::instance->CheckEndGame();
}

void LevelManager::DeletePref() {
    SavedKeys::ObjectCount.Delete();
    for (int i = 0; i < kMoveCountKeys; ++i) SavedKeys::MoveCount(i).Delete();
    for (int i = 0; i < kLevelObjectKeys; ++i) SavedKeys::LevelObject(currentLevel, i).Delete();
}

void LevelManager::RewardMoveCount() {
    if (UIManager::instance) UIManager::instance->ContinueWithMoves();
}

void LevelManager::RewardTime() {
    if (UIManager::instance) UIManager::instance->ContinueWithTime();
}

void LevelManager::InvokeMethodTimer() {
    if (objectCount > 0) onAd = true;
}

void LevelManager::SpawnMagnet() {
    UProfil* chosen = nullptr;
    for (UProfil* piece : levelObjects) {
        if (piece && !piece->isFinished && !piece->RayControl()) {
            chosen = piece;
            break;
        }
    }
    if (!chosen) return;
    if (!magnetHookle) {
        Log::Error("LevelManager: no magnet template is set; the magnet booster changes nothing");
        return;
    }
    GameObject* pieceObject = chosen->gameObject();
    Transform& from = pieceObject->transform();
    const glm::vec3 position = from.position();
    const glm::quat rotation = from.rotation();
    Transform* slot = from.parent();
    RemoveLevelObject(chosen);
    pieceObject->SetActive(false);
    if (GameObject* magnet = magnetHookle()) {
        Transform& to = magnet->transform();
        to.SetPosition(position);
        to.SetRotation(rotation);
        to.SetParent(slot, /*worldPositionStays=*/true);
    }
    Object::Destroy(pieceObject);
}

void LevelManager::RemoveLevelObject(UProfil* piece) {
    std::erase(levelObjects, piece);
}

void LevelManager::VisitReferences(SceneRefVisitor& v) {
    // The magnet template is a maker the builder hands over, not an object of the scene.
    v.Ref("levelObjectParent", levelObjectParent);
}
