// ObjectRotate.cpp -- the cluster's drag-to-turn from the fourth level on, gated by the camera's flag, and
// the rotation it remembers each frame so that the tap rules can tell a turning drag from a tap.
#include "level/ObjectRotate.h"

#include <glm/glm.hpp>

#include "data/RemoteSettings.h"
#include "level/CameraMovement.h"
#include "level/Tutorial.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneRefs.h"

namespace {
constexpr float kSameRotationDot = 0.999999f;
constexpr int kLastLevelWithoutTurning = 3;
const glm::vec3 kWorldUp{0, 1, 0};
const glm::vec3 kWorldRight{1, 0, 0};

// Turning needs the fourth level or later, the pointer held, the camera's leave (or no camera manager) and
// anything but a two-finger touch.
bool TurningAllowed() {
    if (!Tutorial::Instance || Tutorial::Instance->currentLevel <= kLastLevelWithoutTurning) return false;
    if (!Input::GetMouseButton(0)) return false;
    if (CameraMovement::instance && !CameraMovement::instance->canMove) return false;
    return Input::touchCount() != 2;
}
}  // namespace

bool ObjectRotate::SameRotation(const glm::quat& a, const glm::quat& b) {
    return glm::dot(a, b) > kSameRotationDot;
}

bool ObjectRotate::SwipeOn() const {
    return !SameRotation(parentQuaActive, parentQua);
}

void ObjectRotate::Awake() {
    Instance = this;
}

void ObjectRotate::Start() {
    speed = RemoteSettings::RotateSpeed.Get();
    // Scene content faults: without them the cluster simply never turns.
    if (!target) Log::Warning("ObjectRotate: no pivot target set; the cluster will not turn");
    if (!Tutorial::Instance)
        Log::Warning("ObjectRotate: no Tutorial in the scene; the cluster will not turn");
}

void ObjectRotate::Update() {
    if (target && TurningAllowed()) {
        const float dx = Input::GetAxis("Mouse X");
        const float dy = Input::GetAxis("Mouse Y");
        const glm::vec3 pivot = target->transform().position();
        transform().RotateAround(pivot, kWorldUp, -dx * speed * kDegreesPerAxisUnit);
        transform().RotateAround(pivot, kWorldRight, dy * speed * kDegreesPerAxisUnit);
    }
    parentQuaActive = transform().rotation();
}

void ObjectRotate::VisitReferences(SceneRefVisitor& v) {
    v.Ref("target", target, {.path = "pivot"});
}
