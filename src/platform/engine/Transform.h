// Transform.h -- placement of a GameObject: local position, rotation and scale, its parent and its ordered
// children. World placement is derived from the chain of parents and cached until something above changes.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

class GameObject;

enum class Space { Self, World };

class Transform : public Object {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    ~Transform() override;

    GameObject* gameObject() const { return owner_; }

    // Local placement, relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    // Euler angles in degrees, applied Z, then X, then Y.
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World placement.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    // Turns by `degrees` about `axis`, given in local (Self) or world axes.
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    // Hierarchy. With worldPositionStays the world placement is kept across the reparenting.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    // Null (with one error line) for an index out of range.
    Transform* GetChild(size_t index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();
    // A descendant by name or by a "child/grandchild" path, including inactive ones; null when absent.
    Transform* Find(std::string_view path) const;
    // The first descendant named `name` at any depth, depth first, inactive ones included; null when none.
    Transform* FindDeep(std::string_view name) const;

    // Bumped on every change of this transform or of one above it; lets caches (physics poses) skip work.
    uint64_t worldVersion() const { return version_; }
    // The last version handed to any transform: unchanged means that no transform anywhere has moved.
    static uint64_t LatestVersion();

private:
    friend class GameObject;
    void MarkDirty();
    void DetachFromParent();

    GameObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};  // refreshed with world_
    mutable bool dirty_ = true;
    mutable uint64_t version_ = 1;
};
