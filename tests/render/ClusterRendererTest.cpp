// ClusterRendererTest.cpp -- what the cluster renderer submits: one cube per cell of every visible piece in
// its colour and place, one arrow per ray origin standing on its face and pointing along the slide axis,
// nothing for a hidden piece or a disabled look; and the vertices it expands them into: wound outward (the
// driver culls back faces), and without the sides a camera cannot see.
#include "render/ClusterRenderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "scenes/PieceLook.h"

namespace {

// A piece of `cells` turned so that its up axis (the slide direction) is world +X, with a ray origin on
// the leading face of its last cell.
GameObject* MakePiece(const std::string& name, std::vector<glm::vec3> cells, glm::vec3 at) {
    GameObject* piece = GameObject::Create(name);
    piece->transform().SetPosition(at);
    piece->transform().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1)));
    GameObject* ray = GameObject::Create("ray", &piece->transform());
    ray->transform().SetLocalPosition(cells.back() + glm::vec3(0, 0.5f, 0));
    PieceLook* look = piece->AddComponent<PieceLook>();
    look->cells = std::move(cells);
    look->colour = {0.8f, 0.2f, 0.1f, 1.0f};
    return piece;
}

class ClusterRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().Register(0, "Cluster", [] {
            MakePiece("shown", {{0, 0, 0}, {0, 1, 0}}, {2, 0, 0});
            MakePiece("hidden", {{0, 0, 0}}, {-2, 0, 0})->SetActive(false);
            MakePiece("unlooked", {{0, 0, 0}}, {0, 3, 0})->GetComponent<PieceLook>()->SetEnabled(false);
        });
        engine.LoadSceneNow(0);
    }
    Engine engine;
};

TEST_F(ClusterRendererTest, GathersTheCellsAndArrowsOfVisiblePiecesOnly) {
    ClusterRenderer::Batches batches;
    ClusterRenderer::Gather(batches);
    ASSERT_EQ(batches.cubes.size(), 2u);
    ASSERT_EQ(batches.arrows.size(), 1u);
    // The second cell sits one unit along the piece's up axis, which the turn put on world +X.
    EXPECT_NEAR(batches.cubes[1].model[3].x, 3.0f, 1e-5f);
    EXPECT_NEAR(batches.cubes[1].model[3].y, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(batches.cubes[0].model[0])), ClusterRenderer::kCubeFill, 1e-5f);
    EXPECT_EQ(batches.cubes[0].colour, glm::vec4(0.8f, 0.2f, 0.1f, 1.0f));
    // The arrow stands on the leading face and its +Y is the slide direction.
    const glm::mat4& arrow = batches.arrows[0].model;
    EXPECT_NEAR(arrow[3].x, 3.5f, 1e-5f);
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(arrow[1])), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
    EXPECT_NE(batches.arrows[0].colour, batches.cubes[0].colour);
}

TEST_F(ClusterRendererTest, APieceHiddenDuringPlayLeavesTheBatches) {
    GameObject::Find("shown")->SetActive(false);
    ClusterRenderer::Batches batches;
    ClusterRenderer::Gather(batches);
    EXPECT_TRUE(batches.cubes.empty());
    EXPECT_TRUE(batches.arrows.empty());
}

// A cube and an arrow at the origin, unturned, the cube at cell fill.
std::vector<ClusterRenderer::Instance> One(bool arrow) {
    ClusterRenderer::Instance instance;
    if (!arrow) instance.model = glm::scale(glm::mat4(1.0f), glm::vec3(ClusterRenderer::kCubeFill));
    instance.colour = {1.0f, 0.5f, 0.0f, 1.0f};
    return {instance};
}

TEST(ClusterRendererExpandTest, EveryTriangleIsWoundOutward) {
    for (bool arrow : {false, true}) {
        std::vector<ClusterRenderer::Vertex> v;
        ClusterRenderer::Expand(One(arrow), arrow, v);
        ASSERT_EQ(v.size(), arrow ? 12u : 36u);
        for (size_t i = 0; i < v.size(); i += 3) {
            const glm::vec3 turn =
                glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
            EXPECT_GT(glm::dot(turn, v[i].normal), 0.0f)
                << (arrow ? "arrow" : "cube") << " triangle " << i / 3;
            // Outward: the side's normal points away from the origin (the cube's centre, the arrow's base
            // centre), which both closed shapes hold.
            EXPECT_GT(glm::dot(v[i].normal, v[i].position + v[i + 1].position + v[i + 2].position), 0.0f);
        }
        EXPECT_EQ(v[0].colour[1], 128) << "the colour travels with each vertex";
    }
}

TEST(ClusterRendererExpandTest, SidesTurnedAwayFromTheCameraAreLeftOut) {
    struct Case {
        glm::vec3 eye;
        size_t cubeFaces;
    };
    const Case cases[] = {
        {{0, 0, 10}, 1},    // straight in front: the front face only
        {{0, 10, 10}, 2},   // above and in front: top and front
        {{10, 10, 10}, 3},  // off a corner: three faces
        {{0, 0.2f, 0}, 0},  // inside the cube: every face is turned away
    };
    for (const Case& c : cases) {
        std::vector<ClusterRenderer::Vertex> v;
        ClusterRenderer::Expand(One(false), false, v, c.eye);
        EXPECT_EQ(v.size(), c.cubeFaces * 6) << "eye " << c.eye.x << "," << c.eye.y << "," << c.eye.z;
        for (const auto& vertex : v) EXPECT_GT(glm::dot(vertex.normal, c.eye - vertex.position), 0.0f);
    }
}

}  // namespace
