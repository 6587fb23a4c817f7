/*
 * Keeps a tree of transforms whose local placement is the stored truth and whose world matrix and
 * rotation are computed on demand. Local setters end in MarkDirty, which flags the transform and
 * its whole subtree and gives each a new version; the next world read rebuilds the cache, going up
 * through the parents as far as needed. World setters convert their argument into the parent's
 * space and then go through the local setters. Reparenting keeps parent_ and the parent's
 * children_ list in step, since the upward and downward walks rely on both.
 */
#include "platform/engine/Transform.h"

#include <fmt/format.h>
#include <algorithm>
#include <atomic>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {
// Shared by all transforms, so a version number is never handed out twice.
uint64_t g_latestVersion = 1;
uint64_t NextVersion() {
    return ++g_latestVersion;
}
// Inverse of Transform::EulerToQuat (Y * X * Z order), in degrees within [0, 360).
glm::vec3 QuatToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row].
    float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, for which asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = 90 or -90 degrees, y and z turn about the same axis and cannot be told apart, so z
    // is set to 0 and y takes the whole turn: (90, 30, 10) reads back as (90, 20, 0), the same
    // rotation.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // fmod keeps the sign, so negative angles are shifted up: -30 becomes 330.
    auto wrap = [](float rad) {
        float d = glm::degrees(rad);
        d = std::fmod(d, 360.0f);
        return d < 0 ? d + 360.0f : d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}
}  // namespace

Transform::~Transform() {
    // The engine tears children down before parents; this keeps the links sound in any other order too.
    DetachFromParent();
    for (Transform* child : children_) child->parent_ = nullptr;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

// Normalizing keeps rounding errors from building up over repeated turns, as the matrix and the
// inverses assume a unit quaternion.
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

// Quaternion products apply from right to left, so Z comes first. QuatToEuler depends on this
// order; change both together.
glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Translation * rotation * scale, composed directly: scaled rotation columns and the position.
        glm::mat4 local = glm::mat4_cast(localRotation_);
        local[0] *= localScale_.x;
        local[1] *= localScale_.y;
        local[2] *= localScale_.z;
        local[3] = glm::vec4(localPosition_, 1.0f);
        if (parent_) {
            // The parent's matrix call must come first: it also refreshes the parent's
            // worldRotation_, which the next line reads directly.
            world_ = parent_->localToWorldMatrix() * local;
            worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::rotation() const {
    localToWorldMatrix();  // refreshes the cached world rotation with the matrix
    return worldRotation_;
}

// Multiplies scales component by component up the chain and ignores rotations, so it is exact only
// when no rotated transform sits under a non-uniform scale. Not cached: each call walks to the
// root.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}

// Needs a parent matrix that can be inverted, so no zero scale above this transform.
void Transform::SetPosition(const glm::vec3& world) {
    SetLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(world, 1.0f))
                             : world);
}

// World rotation is parent * local, hence local is the parent's inverse times world.
void Transform::SetRotation(const glm::quat& world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

// Undoes rotation only; scale and position do not affect a direction.
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

// In Self space the delta is turned by the rotation but not scaled, so its length is in world
// units.
void Transform::Translate(const glm::vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

// A near-zero axis has no direction to normalize and leaves the transform as it is. Multiplying
// the turn on the right applies it in local axes, on the left in world axes.
void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    if (glm::length(axis) < 1e-12f) return;
    glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * turn);
    else
        SetRotation(turn * rotation());
}

// Swings the offset from the point, then turns the transform by the same amount. About the origin,
// 90 degrees around Y takes (1, 0, 0) to (0, 0, -1).
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-12f) return;
    glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf counts the transform itself, so parenting to itself is refused too. A cycle would
    // make root() and MarkDirty run without end.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error(fmt::format("Transform: cannot parent '{}' under its own descendant", owner_->name));
        return;
    }
    // Read before detaching, while the old parent still contributes to the world values.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // Solves world = parent * local per axis: world 6 under parent 2 gives 3, under parent -2
        // gives -3. The floor avoids dividing by zero, and a zero parent scale yields 0.
        localScale_ =
            worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)) * glm::sign(parentScale);
        dirty_ = true;
        SetRotation(worldRot);
        SetPosition(worldPos);
    }
    // Needed when worldPositionStays is false, as no setter has run and the subtree still caches
    // placement under the old parent.
    MarkDirty();
    owner_->OnParentChanged();
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

Transform* Transform::GetChild(size_t index) const {
    if (index >= children_.size()) {
        Log::Error(fmt::format("Transform '{}': child {} requested, {} present", owner_->name, index,
                               children_.size()));
        return nullptr;
    }
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Taken out first, so the index counts among the remaining siblings: in A, B, C, moving A to 1
    // gives B, A, C. The clamp lets SetAsLastSibling pass a huge index.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Each path segment is matched against direct children only, and the first child of that name is
// followed without trying later namesakes. An empty path returns null, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty() && node) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : node->children_)
            if (child->owner_->name == head) {
                next = child;
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node == this ? nullptr : const_cast<Transform*>(node);
}

// A child is tested before its own subtree, and that subtree before the next sibling.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->owner_->name == name) return child;
        if (Transform* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

uint64_t Transform::LatestVersion() {
    return g_latestVersion;
}

// Does not stop at children that are already dirty: their version must still rise, or a cache
// comparing worldVersion() would miss this change.
void Transform::MarkDirty() {
    dirty_ = true;
    version_ = NextVersion();
    for (Transform* child : children_) child->MarkDirty();
}
