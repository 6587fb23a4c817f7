// ClusterRendererTest.cpp -- what the cluster renderer submits: one cube per cell of every visible piece in
// its colour and place, one arrow per ray origin standing on its face and pointing along the slide axis,
// nothing for a hidden piece or a disabled look; and the indexed vertices it expands them into: wound
// outward (the driver culls back faces), without the sides a camera cannot see, each side's light in its
// colour, and the arrows after the cubes in the same buffer without the cubes' edge band.
#include "render/ClusterRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PieceLook.h"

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

// A piece of one cell at `at` sliding along world +X (its ray origin on the +X face), and whatever stands
// around it: the arrow shows only while that face is open, and a mark on each of the four sides along the
// slide that no cell lies against; nothing is drawn into a seam.
class ClusterMarksTest : public ::testing::Test {
protected:
    void Load(std::function<void()> build) {
        engine.scenes().Register(0, "Marks", std::move(build));
        engine.LoadSceneNow(0);
        ClusterRenderer::Gather(batches);
    }
    // Mark directions out of their sides (world space), rounded.
    std::vector<glm::vec3> MarkSides() const {
        std::vector<glm::vec3> sides;
        for (const auto& m : batches.marks)
            sides.push_back(glm::round(glm::normalize(glm::vec3(m.model[2]))));
        return sides;
    }
    Engine engine;
    ClusterRenderer::Batches batches;
};

TEST_F(ClusterMarksTest, AnOpenPieceShowsItsArrowAndAMarkOnEverySide) {
    Load([] { MakePiece("alone", {{0, 0, 0}}, {0, 0, 0}); });
    ASSERT_EQ(batches.arrows.size(), 1u);
    ASSERT_EQ(batches.marks.size(), 4u);
    for (const auto& mark : batches.marks) {
        // Each mark points along the slide (world +X) and stands on its side of the cell.
        EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(mark.model[1])), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(glm::vec3(mark.model[3])), 0.0f, 1e-5f) << "placed at the cell's centre";
        EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(mark.model[2])), glm::vec3(1, 0, 0)), 0.0f, 1e-5f)
            << "never on the leading or trailing face";
    }
}

TEST_F(ClusterMarksTest, FacesAgainstAnotherCellCarryNothing) {
    Load([] {
        MakePiece("held", {{0, 0, 0}}, {0, 0, 0});
        MakePiece("ahead", {{0, 0, 0}}, {1, 0, 0});    // against the leading face
        MakePiece("above", {{0, 0, 0}}, {0, 1, 0});    // against the +Y side
        MakePiece("behind", {{0, 0, 0}}, {0, 0, -1});  // against the -Z side
    });
    const GameObject* held = GameObject::Find("held");
    size_t heldArrows = 0;
    for (const auto& a : batches.arrows)
        heldArrows += glm::length(glm::vec3(a.model[3]) - glm::vec3(0.5f, 0, 0)) < 0.01f;
    EXPECT_EQ(heldArrows, 0u) << "the arrow would stand in the seam against 'ahead'";
    std::vector<glm::vec3> heldSides;
    for (const auto& m : batches.marks)
        if (glm::length(glm::vec3(m.model[3])) < 0.01f)
            heldSides.push_back(glm::round(glm::normalize(glm::vec3(m.model[2]))));
    ASSERT_EQ(heldSides.size(), 2u) << "two of the four sides are open";
    for (const glm::vec3& side : heldSides) {
        EXPECT_NE(side, glm::vec3(0, 1, 0));
        EXPECT_NE(side, glm::vec3(0, 0, -1));
    }
    ASSERT_NE(held, nullptr);
}

TEST_F(ClusterMarksTest, AnArrowReturnsOnceTheBlockerIsGone) {
    Load([] {
        MakePiece("held", {{0, 0, 0}}, {0, 0, 0});
        MakePiece("ahead", {{0, 0, 0}}, {1, 0, 0});
    });
    // Held's arrow would stand on its leading face, at x = 0.5.
    const auto heldArrows = [this] {
        size_t n = 0;
        for (const auto& a : batches.arrows)
            n += glm::length(glm::vec3(a.model[3]) - glm::vec3(0.5f, 0, 0)) < 0.01f;
        return n;
    };
    EXPECT_EQ(heldArrows(), 0u);
    GameObject::Find("ahead")->SetActive(false);
    ClusterRenderer::Gather(batches);
    EXPECT_EQ(heldArrows(), 1u);
}

// A piece whose look flashes (it blocked a tap) is drawn lighter, its cubes and marks alike, by the flash's
// share of the way to white, and back in its own colour at rest.
TEST_F(ClusterMarksTest, AFlashingPieceIsDrawnLighterForTheFlash) {
    Load([] { MakePiece("blocker", {{0, 0, 0}}, {0, 0, 0}); });
    const glm::vec4 rest = batches.cubes[0].colour;
    const glm::vec4 restMark = batches.marks[0].colour;
    PieceLook* look = GameObject::Find("blocker")->GetComponent<PieceLook>();
    look->flash = 0.6f;
    ClusterRenderer::Gather(batches);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(batches.cubes[0].colour[k], rest[k] + 0.6f * (1.0f - rest[k]), 1e-5f) << "channel " << k;
        EXPECT_GT(batches.marks[0].colour[k], restMark[k]) << "channel " << k;
    }
    EXPECT_EQ(batches.cubes[0].colour.a, rest.a);
    look->flash = 0.0f;
    ClusterRenderer::Gather(batches);
    EXPECT_EQ(batches.cubes[0].colour, rest);
}

// A cube or an arrow at the origin, the cube at cell fill; `turned` also tilts it off the world's axes.
std::vector<ClusterRenderer::Instance> One(bool arrow, bool turned = false) {
    ClusterRenderer::Instance instance;
    if (turned)
        instance.model = glm::rotate(glm::mat4(1.0f), 2.0f, glm::normalize(glm::vec3(1, 0.3f, -0.5f)));
    if (!arrow) instance.model = glm::scale(instance.model, glm::vec3(ClusterRenderer::kCubeFill));
    instance.colour = {1.0f, 0.5f, 0.0f, 1.0f};
    return {instance};
}

// The corners of triangle `t` of `g`.
std::array<glm::vec3, 3> Triangle(const ClusterRenderer::Geometry& g, size_t t) {
    return {g.vertices[g.indices[t * 3]].position, g.vertices[g.indices[t * 3 + 1]].position,
            g.vertices[g.indices[t * 3 + 2]].position};
}

glm::vec3 Turn(const std::array<glm::vec3, 3>& p) {
    return glm::cross(p[1] - p[0], p[2] - p[0]);
}

TEST(ClusterRendererExpandTest, EveryTriangleIsWoundOutward) {
    struct Case {
        bool arrow;
        size_t vertices, triangles;
    };
    // A cube face is four corners and two triangles; an arrow side is one triangle.
    for (const Case& c : {Case{false, 24, 12}, Case{true, 12, 4}}) {
        ClusterRenderer::Geometry g;
        ClusterRenderer::Expand(One(c.arrow), c.arrow, g);
        ASSERT_EQ(g.vertices.size(), c.vertices);
        ASSERT_EQ(g.indices.size(), c.triangles * 3);
        for (size_t t = 0; t < c.triangles; ++t) {
            const auto p = Triangle(g, t);
            // Outward: the triangle turns counter-clockwise about a direction away from the origin (the
            // cube's centre, the arrow's base centre), which both closed shapes hold.
            EXPECT_GT(glm::dot(Turn(p), p[0] + p[1] + p[2]), 0.0f)
                << (c.arrow ? "arrow" : "cube") << " " << t;
        }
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
        ClusterRenderer::Geometry g;
        ClusterRenderer::Expand(One(false), false, g, c.eye);
        SCOPED_TRACE(::testing::Message() << "eye " << c.eye.x << "," << c.eye.y << "," << c.eye.z);
        EXPECT_EQ(g.vertices.size(), c.cubeFaces * 4);
        EXPECT_EQ(g.indices.size(), c.cubeFaces * 6);
        for (size_t t = 0; t * 3 < g.indices.size(); ++t) {
            const auto p = Triangle(g, t);
            EXPECT_GT(glm::dot(Turn(p), c.eye - p[0]), 0.0f);
        }
    }
}

// Each side carries the light the fragment shader used to compute: the piece's colour times 0.62 ambient
// plus 0.38 of the side's facing to the light, whatever the instance's turn and scale.
TEST(ClusterRendererExpandTest, EachSideCarriesItsLightInItsColour) {
    for (bool arrow : {false, true}) {
        const auto instances = One(arrow, true);
        ClusterRenderer::Geometry g;
        ClusterRenderer::Expand(instances, arrow, g);
        bool lit = false, ambient = false;
        for (size_t t = 0; t * 3 < g.indices.size(); ++t) {
            const float facing = glm::dot(glm::normalize(Turn(Triangle(g, t))), ClusterRenderer::kToLight);
            const float light = 0.62f + 0.38f * std::max(facing, 0.0f);
            lit |= facing > 0.3f;
            ambient |= facing < 0.0f;
            for (int corner = 0; corner < 3; ++corner) {
                const uint8_t* colour = g.vertices[g.indices[t * 3 + corner]].colour;
                const glm::vec4& want = instances[0].colour;
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(colour[k], want[k] * light * 255.0f, 1.0f)
                        << (arrow ? "arrow" : "cube") << " triangle " << t << " channel " << k;
                EXPECT_EQ(colour[3], 255) << "the alpha is not lit";
            }
        }
        EXPECT_TRUE(lit && ambient) << (arrow ? "arrow" : "cube")
                                    << ": sides towards and away from the light";
    }
}

// The arrows follow the cubes in the same buffer: their triangles index their own vertices, which carry
// no edge band, while every cube corner sits on the rim of its face.
TEST(ClusterRendererExpandTest, CubesAndArrowsShareOneBuffer) {
    ClusterRenderer::Geometry g;
    ClusterRenderer::Expand(One(false), false, g);
    const size_t cubeVertices = g.vertices.size(), cubeIndices = g.indices.size();
    ClusterRenderer::Expand(One(true), true, g);
    ASSERT_GT(g.indices.size(), cubeIndices);
    for (size_t i = cubeIndices; i < g.indices.size(); ++i) {
        EXPECT_GE(g.indices[i], cubeVertices);
        EXPECT_LT(g.indices[i], g.vertices.size());
    }
    for (size_t i = 0; i < g.vertices.size(); ++i) {
        const int8_t* face = g.vertices[i].face;
        if (i < cubeVertices) {
            EXPECT_EQ(std::abs(face[0]), 127) << "cube corner " << i;
            EXPECT_EQ(std::abs(face[1]), 127) << "cube corner " << i;
        } else {
            EXPECT_EQ(face[0], 0) << "arrow corner " << i;
            EXPECT_EQ(face[1], 0) << "arrow corner " << i;
        }
    }
}

}  // namespace
