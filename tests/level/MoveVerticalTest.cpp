// The display bob: a quarter second up, a quarter second down, without end, from the same rest height each
// time the object is shown.
#include "level/MoveVertical.h"

#include <gtest/gtest.h>

#include "platform/engine/Ease.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TweenEngine.h"

namespace {

class MoveVerticalTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    float Y() const { return object->transform().localPosition().y; }

    Engine engine;
    GameObject* object = nullptr;
};

TEST_F(MoveVerticalTest, RisesOneUnitAndComesBackEveryHalfSecondWithTheDefaultEase) {
    object = GameObject::Create("arrow");
    object->transform().SetLocalPosition({0, 2, 0});
    object->AddComponent<MoveVertical>();
    Frames(15);
    EXPECT_NEAR(Y(), 3.0f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(Y(), 2.0f, 1e-4f);
    Frames(30 * 3 + 15);
    EXPECT_NEAR(Y(), 3.0f, 1e-4f) << "and over again";
    Frames(8);  // 8 of 15 frames down: out-quad, well past the linear share
    const float p = 8.0f / 15.0f;
    EXPECT_NEAR(Y(), 3.0f - EaseValue(Ease::OutQuad, p), 1e-4f);
}

TEST_F(MoveVerticalTest, HidingStopsTheBobAndShowingStartsOneFromRest) {
    object = GameObject::Create("arrow");
    object->AddComponent<MoveVertical>();
    Frames(7);
    object->SetActive(false);
    EXPECT_EQ(Y(), 0.0f);
    EXPECT_FALSE(TweenEngine::Current().IsTweening(&object->transform()));
    Frames(10);
    EXPECT_EQ(Y(), 0.0f);
    object->SetActive(true);
    Frames(15);
    EXPECT_NEAR(Y(), 1.0f, 1e-4f);
}

}  // namespace
