// BoosterMagnet.cpp -- the grab, the rise and launch tweens, and the pull of every fixed step.
#include "boosters/BoosterMagnet.h"

#include <algorithm>

#include "level/LevelManager.h"
#include "level/UProfil.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweens.h"

void BoosterMagnet::Start() {
    if (tempHandMagnet) Object::Destroy(tempHandMagnet);
    tempHandMagnet = nullptr;
    // Off before the grab: the magnet must neither find itself nor push the pieces it is about to catch.
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    ActivateBooster();
}

void BoosterMagnet::ActivateBooster() {
    for (GameObject* effect : particles)
        if (effect) effect->SetActive(true);
    rb = GetComponent<Rigidbody>();
    transform().SetParent(nullptr, /*worldPositionStays=*/true);
    if (Rigidbody* body = rb.get()) body->SetKinematic(false);
    Grab();
    // The piece the magnet replaced counts as cleared too.
    if (LevelManager::Instance) LevelManager::Instance->SetObjectCount();
    Fly();
}

void BoosterMagnet::Grab() {
    for (Collider* collider : Physics::OverlapSphere(transform().position(), radius, kMaxOverlaps)) {
        if (static_cast<int>(caughtRigidbodies.size()) >= kMaxCaught) break;
        // Decided before anything changes: a grab below may turn this collider off.
        if (!collider) continue;
        GameObject* object = collider->gameObject();
        UProfil* piece = object->GetComponent<UProfil>();
        Rigidbody* body = collider->attachedRigidbody();
        if (!piece || !body) continue;
        if (std::find(caughtRigidbodies.begin(), caughtRigidbodies.end(), body) != caughtRigidbodies.end())
            continue;
        // A bounce or nudge still under way would keep moving the piece back to its place in the cluster,
        // against the pull, and end by marking it at rest: from here on only the physics moves it.
        TweenEngine::Current().Kill(&object->transform());
        object->transform().SetParent(nullptr, /*worldPositionStays=*/true);
        caughtRigidbodies.push_back(body);
        body->SetConstraints(kConstraintsNone);
        body->SetKinematic(false);
        // The solid shape goes off (here one box per cell, not only the first): the piece is pulled through
        // the cluster, touching it only with its trigger, instead of wedging against the pieces still in it.
        if (piece->nonTriggercollider) piece->nonTriggercollider->SetEnabled(false);
        for (Collider* part : piece->colliders)
            if (part && !part->isTrigger()) part->SetEnabled(false);
        piece->isActive = true;
        piece->isFinished = true;
        piece->speed = 0.0f;  // no longer bouncing: a contact must not send it back
        // A grab that clears the level ends it here; later grabs of the same sweep report again.
        if (LevelManager::Instance) LevelManager::Instance->SetObjectCount();
    }
}

void BoosterMagnet::Fly() {
    Transform& t = transform();
    Tweens::Move(t, t.position() + kRiseDistance * t.up(), kRiseSeconds)
        .SetEase(Ease::OutQuad)
        .OnComplete(this, [this] {
            Rigidbody* body = rb.get();
            if (!body) return;
            const glm::vec3 launch = kLaunchSpeed * transform().up();
            Tweens::To<glm::vec3>(
                body, [body] { return body->velocity(); },
                [body](const glm::vec3& v) { body->SetVelocity(v); }, launch, kLaunchSeconds)
                .SetDelay(kLaunchDelay);
        });
    canPull = true;
    Tweens::To<float>(
        this, [this] { return magnetForce; }, [this](const float& f) { magnetForce = f; }, kFlightForce,
        kForceSeconds)
        .SetDelay(kPullDelay);
}

void BoosterMagnet::FixedUpdate() {
    if (!canPull) return;
    const glm::vec3 at = transform().position();
    const float step = Time::fixedDeltaTime();
    for (const Ref<Rigidbody>& ref : caughtRigidbodies) {
        Rigidbody* body = ref.get();
        if (!body) continue;
        const glm::vec3 from = body->transform().position() + body->centerOfMass();
        body->SetVelocity(step * magnetForce * (at - from));
    }
}
