// PhysicsWorldQueries.cpp -- ray casts and sphere overlaps: Bullet's broadphase finds the colliders whose
// bounds the query crosses, and their boxes are then tested exactly, so hits are exact and repeatable.
#include <algorithm>
#include <cmath>

#include "platform/engine/Layers.h"
#include "platform/engine/PhysicsWorldImpl.h"

using namespace physics_detail;

namespace {

// The end point is origin plus direction times reach, and infinity times a zero component would be
// NaN. Nothing farther away than this is found.
constexpr float kLongestRay = 1.0e6f;  // an "infinite" ray stops here

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct BoxHit {
    float distance;
    glm::vec3 normal;
};

// Slab test in the box's own axes. A box that contains the origin is not hit: the ray leaves it.
std::optional<BoxHit> RayBox(const Collider::WorldBox& box, const glm::vec3& origin, const glm::vec3& dir,
                             float maxDistance) {
    // The box axes are orthonormal, so the transpose is the inverse. The turn keeps lengths, so
    // distances found in box space are also world distances.
    const glm::vec3 o = glm::transpose(box.axes) * (origin - box.center);
    const glm::vec3 d = glm::transpose(box.axes) * dir;
    float enter = -INFINITY, leave = INFINITY;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float h = box.halfExtents[i];
        // The ray runs parallel to this pair of faces. Outside them it can never hit; between them
        // this axis sets no limit, and the division below is avoided.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h) return std::nullopt;
            continue;
        }
        // With half extent 1 and a ray from -5 towards +x, t0 is 4 and t1 is 6: it enters at 4
        // through the negative face. From 5 towards -x they come out as 6 and 4, so they are
        // swapped and the normal turns positive.
        float t0 = (-h - o[i]) / d[i], t1 = (h - o[i]) / d[i];
        float sign = -1.0f;  // entering through the face on the negative side
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        leave = std::min(leave, t1);
        // The ray has left one pair of faces before entering another, so it passes beside the box.
        if (enter > leave) return std::nullopt;
    }
    // A negative entry means that the origin is inside the box or the box lies behind it. An
    // origin exactly on the face being entered gives 0 and still hits.
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return std::nullopt;
    return BoxHit{enter, box.axes[enterAxis] * enterSign};
}

bool Contains(const Collider::WorldBox& box, const glm::vec3& point) {
    const glm::vec3 local = glm::abs(glm::transpose(box.axes) * (point - box.center));
    return local.x <= box.halfExtents.x && local.y <= box.halfExtents.y && local.z <= box.halfExtents.z;
}

// The boxes of one collider are one solid: a ray that crosses from one box into the next (or starts inside
// the collider) is still inside it there. An entry counts when the ray comes from outside every box.
bool EntersFromOutside(const std::vector<Collider::WorldBox>& boxes, size_t entered, const glm::vec3& origin,
                       const glm::vec3& dir, float distance) {
    constexpr float kJustBefore = 1e-4f;
    // Take boxes spanning 0 to 1 and 1 to 2 on x, and a ray from -3 along x. The second is entered
    // at 4, but the point just before, 0.9999, lies in the first, so that entry is dropped. The
    // first is entered at 3 from -0.0001, outside both, and counts.
    const glm::vec3 before = origin + dir * (distance - kJustBefore);
    for (size_t j = 0; j < boxes.size(); ++j)
        if (j != entered && Contains(boxes[j], before)) return false;
    return true;
}

bool SphereTouchesBox(const Collider::WorldBox& box, const glm::vec3& center, float radius) {
    const glm::vec3 local = glm::transpose(box.axes) * (center - box.center);
    // Clamping gives the point of the box nearest the centre. For half extents of 1 and a centre
    // at (3, 0, 0) the gap is 2, so a radius of 2 just touches. A centre inside has no gap and
    // touches even at radius 0.
    const glm::vec3 nearest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const glm::vec3 gap = local - nearest;
    return glm::dot(gap, gap) <= radius * radius;
}

// Dynamic bodies share the broadphase with colliders; they are skipped here, so results name
// colliders only.
ColliderEntry* QueryableEntry(const btBroadphaseProxy* proxy, int layerMask) {
    Entry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!e || e->kind != EntryKind::Collider) return nullptr;
    auto* c = static_cast<ColliderEntry*>(e);
    return Layers::Contains(layerMask, c->collider->layer()) ? c : nullptr;
}

struct RayCull : btBroadphaseRayCallback {
    RayCull(const glm::vec3& from, const glm::vec3& dir, float length, int mask)
        : origin(from), direction(dir), maxDistance(length), layerMask(mask) {
        for (int i = 0; i < 3; ++i) {
            // The broadphase reads these base fields for its bounds tests, so they must be filled
            // before the cast. A zero component gets a large number in place of a division by
            // zero.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        ColliderEntry* c = QueryableEntry(proxy, layerMask);
        // The search goes on after a skip and after a hit alike, since proxies do not arrive in
        // order of distance.
        if (!c) return true;
        const auto& boxes = WorldBoxes(*c);
        for (size_t k = 0; k < boxes.size(); ++k) {
            std::optional<BoxHit> hit = RayBox(boxes[k], origin, direction, maxDistance);
            if (!hit) continue;
            // Farther hits are dropped before the costlier test below; equal ones go on, because
            // the serial still has to decide.
            if (best && hit->distance > best->distance) continue;
            if (boxes.size() > 1 && !EntersFromOutside(boxes, k, origin, direction, hit->distance)) continue;
            // Equal distances go to the earlier registered collider, so that the answer never depends on
            // the broadphase's visiting order.
            if (!best || hit->distance < best->distance ||
                (hit->distance == best->distance && c->serial < bestEntry->serial)) {
                best = hit;
                bestEntry = c;
            }
        }
        return true;
    }

    glm::vec3 origin, direction;
    float maxDistance;
    int layerMask;
    std::optional<BoxHit> best;
    const ColliderEntry* bestEntry = nullptr;
};

struct SphereCull : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        ColliderEntry* c = QueryableEntry(proxy, layerMask);
        if (!c) return true;
        for (const Collider::WorldBox& box : WorldBoxes(*c))
            if (SphereTouchesBox(box, center, radius)) {
                found.push_back(c);
                // One touching box is enough; going on would list the same collider once per box.
                break;
            }
        return true;
    }

    glm::vec3 center;
    float radius;
    int layerMask;
    std::vector<const ColliderEntry*> found;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, int layerMask) {
    const float length = glm::length(direction);
    // The negated comparisons also refuse NaN. An infinite maxDistance passes and is cut to the
    // longest ray below.
    if (!Finite(origin) || !Finite(direction) || !(length > 1e-12f) || !(maxDistance >= 0.0f))
        return std::nullopt;
    impl_->Sync();
    // Unit length makes hit distances world distances: direction (0, 0, 2) with a maxDistance of 5
    // reaches 5 units, not 10.
    const glm::vec3 dir = direction / length;
    const float reach = std::min(maxDistance, kLongestRay);
    RayCull cull(origin, dir, reach, layerMask);
    const glm::vec3 to = origin + dir * reach;
    impl_->broadphase.rayTest(btVector3(origin.x, origin.y, origin.z), btVector3(to.x, to.y, to.z), cull);
    if (!cull.best) return std::nullopt;
    RaycastHit hit;
    hit.collider = cull.bestEntry->collider;
    hit.distance = cull.best->distance;
    hit.point = origin + dir * hit.distance;
    hit.normal = cull.best->normal;
    return hit;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, int maxResults,
                                                   int layerMask) {
    std::vector<Collider*> result;
    if (maxResults <= 0 || !Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return result;
    impl_->Sync();
    SphereCull cull;
    cull.center = center;
    cull.radius = radius;
    cull.layerMask = layerMask;
    const btVector3 c(center.x, center.y, center.z), r(radius, radius, radius);
    impl_->broadphase.aabbTest(c - r, c + r, cull);
    // Sorted before the cut, so the limit keeps the earliest registered colliders and not the
    // first visited: serials 5, 2 and 9 with a limit of 2 give 2 and 5.
    std::sort(cull.found.begin(), cull.found.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->serial < b->serial; });
    for (const ColliderEntry* e : cull.found) {
        if (static_cast<int>(result.size()) == maxResults) break;
        result.push_back(e->collider);
    }
    return result;
}
