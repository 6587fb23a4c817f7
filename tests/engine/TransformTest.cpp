// World and local placement through parenting, and detaching that keeps the world placement.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
    Transform& parent = GameObject::Create("parent")->transform();
    Transform& child = GameObject::Create("child", &parent)->transform();
};

TEST_F(TransformTest, ChildFollowsParentTranslationRotationAndScale) {
    parent.SetPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({1, 0, 0});
    // +x turned 90 degrees about y points to -z; scaled by 2.
    ExpectNear(child.position(), {10, 0, -2});
    ExpectNear(child.InverseTransformPoint(child.position()), {0, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.position()), {1, 0, 0});
    ExpectNear(child.up(), {0, 1, 0});
    ExpectNear(child.forward(), {1, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOnlyWhenAsked) {
    parent.SetPosition({5, 5, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    child.SetLocalPosition({1, 0, 0});
    const glm::vec3 world = child.position();
    const glm::quat rotation = child.rotation();

    child.SetParent(nullptr, true);
    ExpectNear(child.position(), world);
    EXPECT_NEAR(glm::dot(child.rotation(), rotation), 1.0f, 1e-4f);

    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), world);  // the old world position now read as local
    EXPECT_EQ(parent.childCount(), 1u);
    EXPECT_EQ(parent.GetChild(0), &child);
}

TEST_F(TransformTest, HierarchyQueriesAndBadIndexes) {
    GameObject* second = GameObject::Create("second", &parent);
    GameObject::Create("leaf", &second->transform());
    EXPECT_EQ(parent.Find("second/leaf")->gameObject()->name, "leaf");
    EXPECT_EQ(parent.Find("missing"), nullptr);
    EXPECT_EQ(second->transform().GetSiblingIndex(), 1);
    second->transform().SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &second->transform());
    EXPECT_EQ(parent.GetChild(7), nullptr);
    EXPECT_TRUE(parent.Find("second/leaf")->IsChildOf(&parent));
    // A deep search finds the leaf below the first child depth first, inactive objects included, and never
    // the transform it starts from.
    GameObject* leaf = parent.Find("second/leaf")->gameObject();
    second->SetActive(false);
    EXPECT_EQ(parent.FindDeep("leaf"), &leaf->transform());
    EXPECT_EQ(parent.FindDeep("parent"), nullptr);
    EXPECT_EQ(parent.FindDeep("missing"), nullptr);
    // A cycle is refused.
    parent.SetParent(&child);
    EXPECT_EQ(parent.parent(), nullptr);
}

TEST_F(TransformTest, WorldVersionChangesWhenAnAncestorMoves) {
    const uint64_t before = child.worldVersion();
    parent.Translate({0, 1, 0});
    EXPECT_NE(child.worldVersion(), before);
    ExpectNear(child.position(), {0, 1, 0});
}

}  // namespace
