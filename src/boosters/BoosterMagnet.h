// BoosterMagnet.h -- the magnet that the magnet booster puts in place of a free piece: when it starts it
// comes loose from the cluster, grabs up to five pieces within `radius` (each counts as cleared, with the
// piece it replaced), rises along its own up axis and flies off, pulling the grabbed pieces after it by
// setting their velocities every fixed step. The pull never ends; magnet and pieces leave the screen and
// stay in the scene.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class GameObject;
class Rigidbody;

class BoosterMagnet : public Component {
public:
    static constexpr int kMaxCaught = 5;
    static constexpr int kMaxOverlaps = 50;
    static constexpr float kRiseDistance = 5.0f, kRiseSeconds = 0.75f;
    static constexpr float kLaunchDelay = 0.2f, kLaunchSpeed = 25.0f, kLaunchSeconds = 2.0f;
    static constexpr float kPullDelay = 0.7f, kFlightForce = 600.0f, kForceSeconds = 1.5f;

    // Grabs the pieces around the magnet and starts the rise and the pull; runs once, at start.
    void ActivateBooster();

    // ---- Object settings ----
    float radius = 2.5f;                   // the grab sphere around the magnet
    float magnetForce = 100.0f;            // strength of the pull; raised to kFlightForce during the flight
    GameObject* tempHandMagnet = nullptr;  // a tutorial hand carried by the magnet, removed when it starts
    std::vector<GameObject*> particles;    // effects switched on when the magnet activates

    // ---- State ----
    Ref<Rigidbody> rb;
    std::vector<Ref<Rigidbody>> caughtRigidbodies;  // weak: a caught piece may go before the magnet
    bool canPull = false;

    void Start() override;
    void FixedUpdate() override;

private:
    void Grab();
    void Fly();
};
