// UProfil.cpp -- one piece of the cluster: tap rules, two-pass path test, slide-out, blocked bounce, fast
// return and nudge on contact, and the piece's place in the level's list of pieces in play.
#include "level/UProfil.h"

#include <cassert>

#include <glm/geometric.hpp>

#include "boosters/BoosterManager.h"
#include "level/BlockFlash.h"
#include "level/CameraMovement.h"
#include "level/LevelManager.h"
#include "level/MoveControl.h"
#include "level/ObjectRotate.h"
#include "level/Tutorial.h"
#include "level/UITest.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Sound.h"
#include "platform/engine/Tweens.h"
#include "screens/UIManager.h"

namespace {

constexpr float kSlideDistance = 20.0f;
constexpr float kSlideSeconds = 1.0f;
constexpr float kBounceSpeed = 5.0f;       // units per second, out and back, and for the nudge
constexpr float kFastReturnSpeed = 10.0f;  // back from a contact at twice the outgoing speed
constexpr float kNudgeDistance = 0.25f;

void PlayHaptic(HapticPreset preset) {
    if (PlatformServices::current) PlatformServices::current->Haptics().Play(preset);
}

// The piece's colliders sit on the piece object (the one with the body), so a hit object is a piece and its
// position that piece's pivot. Whether a first-pass hit holds `self` back: a piece still in play, or an
// object on the pieces' layer that is no piece at all (it is in the way all the same). A hit on the piece
// itself never blocks it.
bool Blocks(const UProfil* self, const RaycastHit& hit) {
    const GameObject* object = hit.gameObject();
    if (!object) return false;
    const UProfil* other = object->GetComponent<UProfil>();
    if (other == self) return false;
    return !(other && other->isFinished);
}

}  // namespace

void UProfil::Awake() {
    points.clear();
    for (Transform* child : transform().children()) points.push_back(child->gameObject());
}

void UProfil::Start() {
    startPos = transform().localPosition();
    if (LevelManager::Instance) LevelManager::Instance->levelObjects.push_back(this);
}

void UProfil::OnDestroy() {
    // A piece taken out of the scene (a magnet swap) must not stay behind in the list as a dangling entry.
    if (LevelManager::Instance) LevelManager::Instance->RemoveLevelObject(this);
}

// ---- pointer -------------------------------------------------------------------------------------------

void UProfil::OnMouseDown() {
    oluroyle = true;
    if (ObjectRotate* rotate = ObjectRotate::Instance) rotate->parentQua = rotate->transform().rotation();
}

void UProfil::OnMouseExit() {
    oluroyle = false;
}

bool UProfil::TapAllowed() const {
    if (UITest::Instance && UITest::Instance->IsPointerOverUIElement()) return false;
    if (ObjectRotate::Instance && ObjectRotate::Instance->SwipeOn()) return false;
    if (CameraMovement::instance && !CameraMovement::instance->canMove) return false;
    if (isActive) return false;
    // An open booster tutorial waits for its booster; the pieces wait with it.
    if (BoosterManager::Instance && BoosterManager::Instance->HasTutorial()) return false;
    return true;
}

void UProfil::OnMouseUp() {
    if (!TapAllowed()) return;
    Sound::Play(SoundCue::Tap);
    // While the ghost runs every tapped piece leaves, whatever is in its way, and the tap costs no move.
    if (BoosterManager::Instance && BoosterManager::Instance->GhostRunning()) {
        MoveUProfil();
        return;
    }
    if (oluroyle && UIManager::instance) UIManager::instance->isPlay = true;
    if (RayControl()) {
        // The first piece found in the way lights up: the bounce alone shows nothing when the piece moves
        // toward or away from the camera.
        if (GameObject* blocker = hit.gameObject(); blocker && blocker->GetComponent<UProfil>())
            BlockFlash::Start(*blocker);
        speed = 1.0f;
        FailMove();
    } else {
        MoveUProfil();
    }
    // A blocked tap costs a move too; a clearing tap has already lowered the piece count, so a last move
    // that clears the level wins.
    if (MoveControl::Instance) MoveControl::Instance->DecreaseMoveCount();
}

// ---- path test -----------------------------------------------------------------------------------------

bool UProfil::RayControl() {
    const Transform& self = transform();
    const glm::vec3 up = self.up();
    const glm::vec3 pivot = self.position();

    bool blocked = false;
    for (GameObject* point : points) {
        if (!Physics::Raycast(point->transform().position(), up, hit, kRayLength, kPieceMask)) continue;
        if (Blocks(this, hit)) {
            blocked = true;
            break;
        }
    }
    if (!blocked) return false;

    // Pivot to pivot, not to the hit point; then the smallest nonzero one over everything the rays hit,
    // finished pieces and the piece itself included (the latter gives 0 and is passed over).
    distanceOther = glm::distance(pivot, hit.transform()->position());
    for (GameObject* point : points) {
        if (!Physics::Raycast(point->transform().position(), up, hit2, kRayLength, kPieceMask)) continue;
        const float d = glm::distance(pivot, hit2.transform()->position());
        distanceTempOther = d;
        if (d != 0.0f && d < distanceOther) distanceOther = d;
    }
    return true;
}

// ---- movement ------------------------------------------------------------------------------------------

void UProfil::MoveUProfil() {
    Transform& t = transform();
    if (LevelManager::Instance) LevelManager::Instance->RemoveLevelObject(this);
    TweenEngine::Current().Kill(&t);
    isActive = true;
    isFinished = true;
    PlayHaptic(HapticPreset::HeavyImpact);
    Sound::Play(SoundCue::SlideOut);
    // From here on turning the cluster no longer carries the piece.
    t.SetParent(nullptr, /*worldPositionStays=*/true);
    for (Collider* collider : colliders)
        if (collider) collider->SetEnabled(false);
    if (tutorialProfil && Tutorial::Instance)
        Tutorial::Instance->SetTutorialPref(1, Tutorial::Instance->handDragAndDrop);
    Tweens::Move(t, t.position() + kSlideDistance * t.up(), kSlideSeconds)
        .SetEase(Ease::Linear)
        .OnComplete(this, [this] {
            gameObject()->SetActive(false);
            speed = 0.0f;
            isActive = false;
        });
    // At once, not after the slide: the last piece ends the level while it is still on its way out.
    if (LevelManager::Instance) LevelManager::Instance->SetObjectCount();
}

void UProfil::FailMove() {
    Transform& t = transform();
    Tweens::MoveLocalY(t, t.localPosition().y + distanceOther, distanceOther / kBounceSpeed)
        .SetEase(Ease::Linear)
        .OnComplete(this, [this] {
            Sound::Play(SoundCue::Bounce);  // the blocked piece turns back here or at a contact, never both
            speed = 0.0f;
            isActive = true;
            ReturnToStart(distanceOther / kBounceSpeed);
        });
}

void UProfil::ReturnToStart(float duration) {
    Tweens::MoveLocal(transform(), startPos, duration).SetEase(Ease::Linear).OnComplete(this, [this] {
        isActive = false;
        isActiveFalse = true;
    });
}

void UProfil::OnTriggerEnter(Collider* other) {
    if (speed == 0.0f && isActiveFalse) {
        // A resting piece was touched: it gives way a little along the toucher's path.
        isActiveFalse = false;
        distanceOther = kNudgeDistance;
        MoveUProfilFalse(other);
    }
    if (speed == 1.0f) {
        // This piece was travelling toward its blocker and reached something: straight back, fast.
        Sound::Play(SoundCue::Bounce);
        isActiveFalse = false;
        isActive = true;
        speed = 0.0f;
        TweenEngine::Current().Kill(&transform());
        ReturnToStart(distanceOther / kFastReturnSpeed);
    }
}

void UProfil::MoveUProfilFalse(Collider* other) {
    assert(other && "MoveUProfilFalse needs the collider that touched the piece");
    if (isActive || !other) return;
    PlayHaptic(HapticPreset::MediumImpact);
    Transform& t = transform();
    Tweens::Move(t, t.position() + distanceOther * other->transform().up(), distanceOther / kBounceSpeed)
        .SetEase(Ease::Linear)
        .OnComplete(this, [this] {
            speed = 0.0f;
            isActive = true;
            ReturnToStart(distanceOther / kBounceSpeed);
        });
}
