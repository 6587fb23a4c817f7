// UProfil.h -- one bent-bar piece of the cluster: the tap rules, the two-pass path test along its up axis,
// the slide-out, the blocked bounce and its fast return on contact, the nudge of a resting piece that is
// touched, and the piece's membership in the level's list of pieces in play.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/RaycastHit.h"

class BoxCollider;
class Collider;
class GameObject;

class UProfil : public Component {
public:
    // The layer of the pieces' colliders and the mask the path test casts against.
    static constexpr int kPieceLayer = 6;
    static constexpr int kPieceMask = 1 << kPieceLayer;
    static constexpr float kRayLength = 100.0f;

    // True when the way out along the piece's up axis is blocked; then `distanceOther` holds the smallest
    // nonzero pivot distance to anything the piece's rays hit.
    bool RayControl();
    // The slide-out: the piece leaves the cluster along its up axis and is gone.
    void MoveUProfil();
    // The blocked bounce toward the blocker and back.
    void FailMove();
    // The nudge of a resting piece touched by `other`.
    void MoveUProfilFalse(Collider* other);

    std::vector<GameObject*> points;   // ray origins: every direct child of the piece, in child order
    std::vector<Collider*> colliders;  // switched off when the piece slides out
    BoxCollider* nonTriggercollider = nullptr;
    glm::vec3 startPos{0.0f};
    float speed = 0.0f;
    float distanceOther = 0.0f;
    float distanceTempOther = 0.0f;
    RaycastHit hit;
    RaycastHit hit2;
    bool isActive = false;
    bool isFinished = false;
    bool isActiveFalse = true;
    bool tutorialProfil = false;
    bool oluroyle = false;

    void Awake() override;
    void Start() override;
    // Leaves `LevelManager.levelObjects`, so that a piece taken out of the scene never lingers there.
    void OnDestroy() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseExit() override;
    void OnTriggerEnter(Collider* other) override;

private:
    // The tap rules of a release; true when the release counts as a tap.
    bool TapAllowed() const;
    void ReturnToStart(float duration);
};
