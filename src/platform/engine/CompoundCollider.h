// CompoundCollider.h -- one collider made of several boxes, as a bent piece is: every box reports as this
// collider in hits, overlaps and trigger events.
#pragma once

#include "platform/engine/Collider.h"

class CompoundCollider : public Collider {
public:
    const std::vector<Box>& boxes() const { return boxes_; }
    // Adds a box at `center` (local space) of `size`, turned by `rotation`.
    void AddBox(const glm::vec3& center, const glm::vec3& size,
                const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    void SetBoxes(std::vector<Box> boxes);
    void Clear();

    void AppendBoxes(std::vector<Box>& out) const override;

private:
    std::vector<Box> boxes_;
};
