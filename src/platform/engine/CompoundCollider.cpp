/*
 * Keeps a list of local boxes and marks the shape changed after each edit, so that shapeVersion
 * moves on with it.
 */
#include "platform/engine/CompoundCollider.h"

void CompoundCollider::AddBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation) {
    // mat3_cast in ToWorld yields unit axes only for a unit quaternion, hence the normalising.
    boxes_.push_back({center, size, glm::normalize(rotation)});
    MarkShapeChanged();
}

void CompoundCollider::SetBoxes(std::vector<Box> boxes) {
    boxes_ = std::move(boxes);
    MarkShapeChanged();
}

void CompoundCollider::Clear() {
    boxes_.clear();
    MarkShapeChanged();
}

void CompoundCollider::AppendBoxes(std::vector<Box>& out) const {
    out.insert(out.end(), boxes_.begin(), boxes_.end());
}
