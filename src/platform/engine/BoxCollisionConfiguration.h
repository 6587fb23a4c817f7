// BoxCollisionConfiguration.h -- the collision algorithms and pools of the physics world. The world makes
// three kinds of shape: boxes, compounds of boxes, and the empty shape of a rigid body without solid
// colliders (which the pair filter never lets meet anything). Only the algorithms those pairs need are
// registered, so the rest of Bullet's narrowphase (GJK and EPA, convex hulls, meshes, spheres, planes) is
// not linked; Bullet's default configuration names every algorithm it has.
#pragma once

#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btEmptyCollisionAlgorithm.h>
#include <LinearMath/btPoolAllocator.h>

class BoxCollisionConfiguration : public btCollisionConfiguration {
public:
    // Past a pool's size Bullet takes its objects from the heap.
    BoxCollisionConfiguration(int manifoldPoolSize, int algorithmPoolSize);

    btPoolAllocator* getPersistentManifoldPool() override { return &manifolds_; }
    btPoolAllocator* getCollisionAlgorithmPool() override { return &algorithms_; }
    // Box against box, and a compound against a box or a compound (each child pair then box against box);
    // any other pair gets the algorithm that finds no contact.
    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1) override;
    // The world runs no closest-point queries; were one made, it would see the same algorithms.
    btCollisionAlgorithmCreateFunc* getClosestPointsAlgorithmCreateFunc(int proxyType0,
                                                                        int proxyType1) override;

private:
    static int AlgorithmSize();

    btBoxBoxCollisionAlgorithm::CreateFunc boxBox_;
    btCompoundCollisionAlgorithm::CreateFunc compound_;
    btCompoundCollisionAlgorithm::SwappedCreateFunc swappedCompound_;
    btCompoundCompoundCollisionAlgorithm::CreateFunc compoundCompound_;
    btEmptyAlgorithm::CreateFunc none_;
    btPoolAllocator manifolds_;
    btPoolAllocator algorithms_;
};
