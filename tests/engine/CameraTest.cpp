// Screen points to rays and back, the matrices the renderer draws with, and the choice of the main camera.
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

// Sets up one camera on a portrait 1080 by 1920 screen. The pixel values in the tests depend on
// that size: the centre is (540, 960), and y grows upwards.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        GameObject* go = GameObject::Create("Main Camera");
        // Placed away from the origin, so a ray or matrix that ignored the camera's position would
        // fail.
        go->transform().SetPosition({1, 2, -10});
        camera = go->AddComponent<Camera>();
    }
    // The screen size is shared by the whole process, so it goes back to the reference size for
    // later tests.
    void TearDown() override { Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight); }
    Engine engine;
    Camera* camera = nullptr;
};

float AngleDegrees(glm::vec3 a, glm::vec3 b) {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that. Neither vector may have zero length.
    return glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

TEST_F(CameraTest, ScreenPointToRayFromCentreAndCornersSpansTheFieldOfView) {
    const float w = 1080, h = 1920;
    const float halfFov = camera->fieldOfView / 2;
    // The horizontal half angle follows from the vertical one and the portrait aspect.
    const float halfFovX = glm::degrees(std::atan(std::tan(glm::radians(halfFov)) * w / h));
    struct Case {
        const char* name;
        glm::vec2 screen;
        // A negative value means the angle isn't compared, as for the corners. Their direction is
        // checked by signs, and one of them is compared with halfFov after the loop.
        float angleFromForward;
        glm::vec2 sideSigns;  // signs of the ray's right and up components
    } cases[] = {
        {"centre", {w / 2, h / 2}, 0.0f, {0, 0}},       {"top centre", {w / 2, h}, halfFov, {0, 1}},
        {"right centre", {w, h / 2}, halfFovX, {1, 0}}, {"bottom left", {0, 0}, -1.0f, {-1, -1}},
        {"top right", {w, h}, -1.0f, {1, 1}},
    };
    const glm::vec3 forward = camera->transform().forward();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ray ray = camera->ScreenPointToRay(c.screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-6f);
        if (c.angleFromForward >= 0) {
            EXPECT_NEAR(AngleDegrees(ray.direction, forward), c.angleFromForward, 1e-3f);
        }
        // Scaling and rounding first turns components below 0.00005 into 0, so rounding noise at
        // the centre counts as no sign. World x and y can stand for right and up because the
        // camera isn't rotated here.
        EXPECT_EQ(glm::sign(std::round(ray.direction.x * 1e4f)), c.sideSigns.x);
        EXPECT_EQ(glm::sign(std::round(ray.direction.y * 1e4f)), c.sideSigns.y);
        // The origin lies on the near plane, and the ray projects back onto the same pixel at any depth.
        EXPECT_NEAR(glm::dot(ray.origin - camera->transform().position(), forward), camera->nearClipPlane,
                    1e-5f);
        for (float depth : {1.0f, 50.0f}) {
            const glm::vec3 back = camera->WorldToScreenPoint(ray.GetPoint(depth));
            EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
            EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
        }
    }
    // The diagonal corners are further out than either edge.
    EXPECT_GT(AngleDegrees(camera->ScreenPointToRay(glm::vec2(0, 0)).direction, forward), halfFov);
}

TEST_F(CameraTest, RaysFollowTheCameraTransform) {
    camera->transform().SetEulerAngles({0, 90, 0});  // now looking along +x
    const Ray ray = camera->ScreenPointToRay(glm::vec2(540, 960));
    EXPECT_NEAR(ray.direction.x, 1.0f, 1e-5f);
    // The top centre of the screen. Turning about the vertical axis leaves up as it was, so this
    // ray must still rise.
    const Ray up = camera->ScreenPointToRay(glm::vec2(540, 1920));
    EXPECT_GT(up.direction.y, 0.1f);
    // The point is 10 units along +x from the camera at (1, 2, -10), so it lies straight ahead
    // after the turn: depth 10, at the middle of the width.
    const glm::vec3 screen = camera->WorldToScreenPoint({11, 2, -10});
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f) << "depth along the view axis";
    EXPECT_NEAR(screen.x, 540.0f, 1e-2f);
}

TEST_F(CameraTest, RendererMatricesAgreeWithWorldToScreenPoint) {
    // Turning about all three axes shows up a wrong rotation order, which a single turn could
    // hide.
    camera->transform().SetEulerAngles({20, -35, 5});
    camera->fieldOfView = 45;
    const glm::mat4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix();
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(-3, 4, 2), glm::vec3(2, -1, -1)}) {
        const glm::vec3 screen = camera->WorldToScreenPoint(p);
        // Points at or before the near plane are skipped, since they are outside what the
        // projection draws.
        if (screen.z <= camera->nearClipPlane) continue;
        const glm::vec4 c = clip * glm::vec4(p, 1.0f);
        // Dividing by w gives -1 to 1 across the screen, which is moved to 0 to 1 and scaled to
        // pixels: 0 becomes 540. The y line needs no flip, since +1 is the top row, 1920. The w
        // itself must equal the depth along the view axis.
        EXPECT_NEAR((c.x / c.w + 1) * 0.5f * 1080, screen.x, 0.05f);
        EXPECT_NEAR((c.y / c.w + 1) * 0.5f * 1920, screen.y, 0.05f);
        EXPECT_NEAR(c.w, screen.z, 1e-3f);
    }
}

// Each step changes what is enabled and asks again, so the order matters: every expectation builds
// on the state left by the steps before it.
TEST_F(CameraTest, MainIsTheMainNamedOrTaggedEnabledCameraElseTheFirstEnabled) {
    Camera* other = GameObject::Create("Overlay")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera) << "named main, though another was enabled too";
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other);
    Camera* tagged = nullptr;
    {
        GameObject* go = GameObject::Create("Level Camera");
        go->tag = "MainCamera";
        tagged = go->AddComponent<Camera>();
    }
    // The tag beats the plain "Overlay" camera, although that one was created earlier.
    EXPECT_EQ(Camera::main(), tagged);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::main(), camera) << "the earlier of two main cameras";
    // An inactive object rules out its camera just as disabling the component does. With both main
    // cameras out, the choice falls back to the plain one, and to null once that is disabled too.
    camera->gameObject()->SetActive(false);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other);
    other->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
