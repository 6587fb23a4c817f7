// ObjectRotate.h -- turns the whole cluster by dragging across the screen (from the fourth level on) and
// remembers its rotation, so that a drag that turned the cluster is never taken for a tap on a piece.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"

class GameObject;

class ObjectRotate : public Component {
public:
    static inline Published<ObjectRotate> Instance;
    // Degrees turned per unit of pointer movement and per unit of speed: at the default speed (75) a drag
    // across the whole screen (InputState::kAxisUnitsPerScreenWidth units) turns the cluster half a turn.
    static constexpr float kDegreesPerAxisUnit = 0.017453292f;

    // Two rotations count as equal when their dot product exceeds this.
    static bool SameRotation(const glm::quat& a, const glm::quat& b);
    // The cluster was turned since the last press on a piece.
    bool SwipeOn() const;

    GameObject* target = nullptr;  // the pivot the cluster turns about
    float speed = 75.0f;
    glm::quat parentQua{1, 0, 0, 0};        // rotation at the last press on a piece
    glm::quat parentQuaActive{1, 0, 0, 0};  // rotation at the end of the last frame

    void Awake() override;
    void VisitReferences(SceneRefVisitor& v) override;
    void Start() override;
    void Update() override;
};
