// BoxCollisionConfiguration.cpp -- the pairs of boxes and compounds of boxes, and the two pools.
#include "platform/engine/BoxCollisionConfiguration.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

BoxCollisionConfiguration::BoxCollisionConfiguration(int manifoldPoolSize, int algorithmPoolSize)
    : manifolds_(sizeof(btPersistentManifold), manifoldPoolSize),
      algorithms_(AlgorithmSize(), algorithmPoolSize) {}

int BoxCollisionConfiguration::AlgorithmSize() {
    // A pool has a single element size, so it must fit the largest algorithm that any create
    // function may place in it.
    const int largest =
        static_cast<int>(std::max({sizeof(btBoxBoxCollisionAlgorithm), sizeof(btCompoundCollisionAlgorithm),
                                   sizeof(btCompoundCompoundCollisionAlgorithm), sizeof(btEmptyAlgorithm)}));
    // The result is a multiple of 16 strictly above the input: 100 becomes 112, and 96 also
    // becomes 112.
    return (largest + 16) & ~15;  // rounded up the way Bullet's own configuration rounds its element
}

// The pointers returned point at members, and Bullet's dispatcher keeps them, so this
// configuration must outlive the dispatcher built on it.
btCollisionAlgorithmCreateFunc* BoxCollisionConfiguration::getCollisionAlgorithmCreateFunc(int proxyType0,
                                                                                           int proxyType1) {
    const bool compound0 = btBroadphaseProxy::isCompound(proxyType0);
    const bool compound1 = btBroadphaseProxy::isCompound(proxyType1);
    const bool box0 = proxyType0 == BOX_SHAPE_PROXYTYPE, box1 = proxyType1 == BOX_SHAPE_PROXYTYPE;
    if (box0 && box1) return &boxBox_;
    if (compound0 && compound1) return &compoundCompound_;
    if (compound0 && box1) return &compound_;
    // The compound algorithm expects the compound first; the swapped creator tells it that the
    // pair arrives the other way round.
    if (box0 && compound1) return &swappedCompound_;
    // An unlisted pair gets a real creator, not null, because the dispatcher calls through the
    // pointer without testing it.
    return &none_;
}

btCollisionAlgorithmCreateFunc* BoxCollisionConfiguration::getClosestPointsAlgorithmCreateFunc(
    int proxyType0, int proxyType1) {
    return getCollisionAlgorithmCreateFunc(proxyType0, proxyType1);
}
