/*
 * Each setter stores its value, then calls MarkShapeChanged to report it.
 */
#include "platform/engine/BoxCollider.h"

void BoxCollider::SetCenter(const glm::vec3& center) {
    box_.center = center;
    MarkShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    box_.size = size;
    MarkShapeChanged();
}
