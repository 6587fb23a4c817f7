// MoveVertical.cpp -- the display bob: up one unit in 0.25 s, down one unit in 0.25 s, over again, for as
// long as the object shows.
#include "level/MoveVertical.h"

#include "platform/engine/Transform.h"
#include "platform/engine/Tweens.h"

namespace {
constexpr float kRise = 1.0f;
constexpr float kHalfCycle = 0.25f;
}  // namespace

void MoveVertical::OnEnable() {
    if (!hasRest_) restY_ = transform().localPosition().y;
    hasRest_ = true;
    Bob(true);
}

void MoveVertical::OnDisable() {
    // Tweens outlive an inactive target: stop this one and put the object back at rest, so that showing it
    // again starts one bob from the same height instead of a second one from wherever it stopped.
    Transform& t = transform();
    TweenEngine::Current().Kill(&t);
    glm::vec3 p = t.localPosition();
    p.y = restY_;
    t.SetLocalPosition(p);
}

void MoveVertical::Bob(bool up) {
    // Two tweens rather than one yoyo: each half takes the library's default ease in its own direction.
    Tweens::MoveLocalY(transform(), up ? restY_ + kRise : restY_, kHalfCycle).OnComplete(this, [this, up] {
        Bob(!up);
    });
}
