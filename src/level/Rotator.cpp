// Rotator.cpp -- drag-to-turn for display objects: no level, camera or touch-count gate, its own speed.
#include "level/Rotator.h"

#include <glm/glm.hpp>

#include "level/ObjectRotate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"

namespace {
constexpr float kStartSpeed = 100.0f;
const glm::vec3 kWorldUp{0, 1, 0};
const glm::vec3 kWorldRight{1, 0, 0};
}  // namespace

void Rotator::Awake() {
    Instance = this;
}

void Rotator::Start() {
    // Replaces the header's 15, and any other speed set before start, so a different speed has to
    // be assigned after this has run.
    speed = kStartSpeed;
    if (!target)
        Log::Warning("Rotator: no pivot target set on '" + gameObject()->name + "'; it will not turn");
}

void Rotator::Update() {
    if (!target || !Input::GetMouseButton(0)) return;
    const float dx = Input::GetAxis("Mouse X");
    const float dy = Input::GetAxis("Mouse Y");
    const glm::vec3 pivot = target->transform().position();
    // Both turns use world axes, so a sideways drag turns about the vertical however the object
    // already lies. At speed 100, one axis unit gives 100 * 0.017453292, about 1.75 degrees.
    transform().RotateAround(pivot, kWorldUp, -dx * speed * ObjectRotate::kDegreesPerAxisUnit);
    transform().RotateAround(pivot, kWorldRight, dy * speed * ObjectRotate::kDegreesPerAxisUnit);
    // Reached only with a target and the pointer held; between drags it keeps the last value.
    parentQuaActive = transform().rotation();
}
