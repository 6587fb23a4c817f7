// RotationTest.cpp -- turning the cluster by dragging (level, touch-count and camera gates, the turn per axis
// unit and its order), the swipe test against the rotation at the last press and the camera's play flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/SavedKeys.h"
#include "level/CameraMovement.h"
#include "level/ObjectRotate.h"
#include "level/Tutorial.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPixelsPerUnit = 20.0f;
const glm::vec3 kUp{0, 1, 0};
const glm::vec3 kRight{1, 0, 0};
const glm::vec3 kPivot{0, 0, 5};

glm::quat Turn(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// The angle between two rotations, in degrees (precise near zero, where acos of the dot product is not).
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    const glm::quat d = glm::inverse(b) * a;
    return glm::degrees(2.0f * std::asin(std::min(1.0f, glm::length(glm::vec3(d.x, d.y, d.z)))));
}

void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    EXPECT_LT(DegreesBetween(actual, expected), 1e-3f);
}

// One level scene's turning pieces: the hints' level gate, the camera gate and the cluster holder about a
// pivot, with its own engine, store and services.
class LevelRig {
public:
    struct Options {
        int levelIndex = 6;  // the saved build index; the level number is this minus 2
        bool withCamera = true;
        std::optional<float> remoteSpeed{};
    };

    explicit LevelRig(const Options& options) {
        engine.input().SetAxisPixelsPerUnit(kPixelsPerUnit);
        if (options.remoteSpeed) services.Analytics().SetRemote("RotateSpeed", *options.remoteSpeed);
        pivot = GameObject::Create("pivot");
        pivot->transform().SetPosition(kPivot);
        SavedKeys::LevelIndex.Set(options.levelIndex);
        GameObject::Create("Tutorial")->AddComponent<Tutorial>();
        if (options.withCamera) camera = GameObject::Create("Main Camera")->AddComponent<CameraMovement>();
        cluster = GameObject::Create("cluster");
        rotate = cluster->AddComponent<ObjectRotate>();
        rotate->target = pivot;
        engine.input().SetPointer(start_, false);
        Frame();  // Start: level, speed and camera flag are read
    }

    void Frame() { engine.Frame(kFrame); }
    // Presses, then moves the held pointer by (dx, dy) axis units in one frame, and keeps holding.
    void Drag(float dxUnits, float dyUnits) {
        engine.input().SetPointer(start_, true);
        Frame();
        start_ += glm::vec2(dxUnits, dyUnits) * kPixelsPerUnit;
        engine.input().SetPointer(start_, true);
        Frame();
    }
    void Release() {
        engine.input().SetPointerHeld(false);
        Frame();
    }
    glm::quat Rotation() const { return cluster->transform().rotation(); }

    Engine engine;
    PlatformServices services{engine.mainThread(), AppSettings()};
    GameObject* pivot = nullptr;
    GameObject* cluster = nullptr;
    ObjectRotate* rotate = nullptr;
    CameraMovement* camera = nullptr;

private:
    glm::vec2 start_{500, 900};
};

const glm::quat kIdentity{1, 0, 0, 0};

struct GateCase {
    const char* name;
    int levelIndex;
    int touches;
    bool withCamera;
    bool cameraOpen;
    bool turns;
};

TEST(ObjectRotate, TurnsOnlyFromTheFourthLevelWithoutTwoFingersAndWithTheCameraOpen) {
    const std::vector<GateCase> cases = {
        {"third level", 5, 1, true, true, false},        {"fourth level", 6, 1, true, true, true},
        {"a later level", 40, 1, true, true, true},      {"first level", 3, 1, true, true, false},
        {"two fingers", 6, 2, true, true, false},        {"three fingers", 6, 3, true, true, true},
        {"mouse (no touches)", 6, 0, true, true, true},  {"camera closed", 6, 1, true, false, false},
        {"no camera manager", 6, 1, false, false, true},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRig rig({.levelIndex = c.levelIndex, .withCamera = c.withCamera});
        if (rig.camera) rig.camera->canMove = c.cameraOpen;
        rig.engine.input().SetTouchCount(c.touches);
        rig.Drag(1, 0);
        EXPECT_EQ(!ObjectRotate::SameRotation(rig.Rotation(), kIdentity), c.turns);
        EXPECT_EQ(rig.rotate->SwipeOn(), c.turns) << "parentQuaActive follows the cluster every frame";
    }
}

struct TurnCase {
    const char* name;
    std::optional<float> remoteSpeed;
    float dx, dy;      // axis units in one frame
    float yaw, pitch;  // expected degrees about world up, then about world right
};

TEST(ObjectRotate, OneFrameTurnsAboutThePivotByAxisTimesSpeedUpFirstThenRight) {
    const std::vector<TurnCase> cases = {
        {"speed 75, one unit right", 75.0f, 1, 0, -1.309f, 0},
        {"remote absent: 75", std::nullopt, 1, 0, -1.309f, 0},
        {"speed 75, one unit up", 75.0f, 0, 1, 0, 1.309f},
        {"remote speed 150, two units left", 150.0f, -2, 0, 5.236f, 0},
        {"both axes, in their order", 75.0f, 30, 40, -39.27f, 52.36f},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRig rig({.remoteSpeed = c.remoteSpeed});
        EXPECT_FLOAT_EQ(rig.rotate->speed, c.remoteSpeed.value_or(75.0f));
        rig.Drag(c.dx, c.dy);

        const glm::quat expected = Turn(c.pitch, kRight) * Turn(c.yaw, kUp);
        ExpectSameRotation(rig.Rotation(), expected);
        // The cluster swings about the pivot: its offset from the pivot turns with it.
        const glm::vec3 offset = rig.cluster->transform().position() - kPivot;
        EXPECT_NEAR(glm::length(offset - expected * (glm::vec3(0) - kPivot)), 0.0f, 1e-4f);
        ExpectSameRotation(rig.rotate->parentQuaActive, expected);
    }
}

TEST(ObjectRotate, SpeedSeventyFiveTurnsAboutMinusOnePointThreeZeroNineDegreesPerHorizontalUnit) {
    LevelRig rig({});
    rig.Drag(1, 0);
    const glm::quat q = rig.Rotation();
    const glm::vec3 axis = glm::normalize(glm::vec3(q.x, q.y, q.z)) * glm::sign(q.w);
    EXPECT_NEAR(glm::dot(axis, kUp), -1.0f, 1e-6f) << "a left-hand turn about world up";
    EXPECT_NEAR(DegreesBetween(q, kIdentity), 1.309f, 1e-4f);
}

struct SameCase {
    const char* name;
    float degrees;
    bool same;
};

TEST(ObjectRotateSwipe, RotationsAreTheSameWhileTheirDotProductExceedsTheThreshold) {
    // dot = cos(angle / 2): 0.999999 is reached at about 0.162 degrees.
    const std::vector<SameCase> cases = {
        {"identical", 0.0f, true},    {"0.1 degrees", 0.1f, true}, {"0.15 degrees", 0.15f, true},
        {"0.2 degrees", 0.2f, false}, {"one degree", 1.0f, false}, {"a full turn back (-q)", 360.0f, false},
    };
    const glm::quat base = Turn(30.0f, glm::normalize(glm::vec3(1, 2, 3)));
    for (const SameCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRotate probe;
        probe.parentQua = base;
        probe.parentQuaActive = Turn(c.degrees, kUp) * base;
        EXPECT_EQ(ObjectRotate::SameRotation(probe.parentQuaActive, base), c.same);
        EXPECT_EQ(probe.SwipeOn(), !c.same);
    }
}

TEST(ObjectRotate, ADragAfterAPressIsASwipeUntilTheNextPressRecordsTheRotation) {
    LevelRig rig({});
    rig.rotate->parentQua = rig.Rotation();  // a press on a piece
    EXPECT_FALSE(rig.rotate->SwipeOn());
    rig.Drag(0.5f, 0.25f);
    EXPECT_TRUE(rig.rotate->SwipeOn());
    rig.rotate->parentQua = rig.Rotation();  // the next press
    rig.Frame();
    EXPECT_FALSE(rig.rotate->SwipeOn()) << "held but still: no further turn";
}

TEST(ObjectRotate, SwitchedOffItNeitherTurnsNorFollowsTheCluster) {
    LevelRig rig({});
    rig.rotate->SetEnabled(false);
    rig.Drag(2, 1);
    ExpectSameRotation(rig.Rotation(), kIdentity);
    // Something else turns the cluster while the rotation manager is off: it is not seen.
    rig.cluster->transform().SetRotation(Turn(20.0f, kUp));
    rig.Frame();
    ExpectSameRotation(rig.rotate->parentQuaActive, kIdentity);

    rig.Release();
    rig.rotate->SetEnabled(true);
    rig.Frame();
    ExpectSameRotation(rig.rotate->parentQuaActive, Turn(20.0f, kUp));
}

TEST(ObjectRotate, AMissingPivotOrTutorialMeansNoTurnAndOneWarning) {
    {
        LevelRig rig({});
        rig.rotate->target = nullptr;
        rig.Drag(1, 1);
        ExpectSameRotation(rig.Rotation(), kIdentity);
        EXPECT_FALSE(rig.rotate->SwipeOn());
    }
    LogCapture lines;
    Engine engine;
    auto* lone = GameObject::Create("cluster")->AddComponent<ObjectRotate>();
    lone->target = GameObject::Create("pivot");
    engine.input().SetPointer({0, 0}, true);
    engine.Frame(kFrame);
    engine.input().SetPointer({100, 0}, true);
    engine.Frame(kFrame);
    ExpectSameRotation(lone->transform().rotation(), kIdentity);
    EXPECT_EQ(lines.Count("no Tutorial in the scene"), 1u);
}

TEST(CameraMovement, OpensAtStartAndAtEveryRelease) {
    LevelRig rig({});
    EXPECT_TRUE(rig.camera->canMove);
    rig.camera->canMove = false;
    rig.Drag(0, 0);
    rig.Frame();
    EXPECT_FALSE(rig.camera->canMove) << "pressing and holding do not reopen it";
    rig.Release();
    EXPECT_TRUE(rig.camera->canMove);
}

// Every manager of this family publishes itself when created and is cleared only by its own destruction.
template <class T>
::Published<T>& PublishedField();
template <>
::Published<ObjectRotate>& PublishedField<ObjectRotate>() {
    return ObjectRotate::Instance;
}
template <>
::Published<CameraMovement>& PublishedField<CameraMovement>() {
    return CameraMovement::instance;
}
template <>
::Published<Tutorial>& PublishedField<Tutorial>() {
    return Tutorial::Instance;
}

template <class T>
class PublishedInstanceTest : public ::testing::Test {};
using Managers = ::testing::Types<ObjectRotate, CameraMovement, Tutorial>;
TYPED_TEST_SUITE(PublishedInstanceTest, Managers);

TYPED_TEST(PublishedInstanceTest, NewestWinsAndOnlyItsOwnDestructionClearsIt) {
    Engine engine;
    GameObject* first = GameObject::Create("first");
    TypeParam* a = first->AddComponent<TypeParam>();
    EXPECT_EQ(PublishedField<TypeParam>().get(), a);
    TypeParam* b = GameObject::Create("second")->AddComponent<TypeParam>();
    EXPECT_EQ(PublishedField<TypeParam>().get(), b);
    Object::Destroy(first);
    engine.Frame(kFrame);
    EXPECT_EQ(PublishedField<TypeParam>().get(), b);
    Object::Destroy(b->gameObject());
    engine.Frame(kFrame);
    EXPECT_EQ(PublishedField<TypeParam>().get(), nullptr);
}

}  // namespace
