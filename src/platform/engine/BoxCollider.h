// BoxCollider.h -- a collider of one box: a centre and a size in its object's local space.
#pragma once

#include "platform/engine/Collider.h"

class BoxCollider : public Collider {
public:
    const glm::vec3& center() const { return box_.center; }
    const glm::vec3& size() const { return box_.size; }
    void SetCenter(const glm::vec3& center);
    void SetSize(const glm::vec3& size);

    void AppendBoxes(std::vector<Box>& out) const override { out.push_back(box_); }

private:
    Box box_;
};
