// TutorialTest.cpp -- which first-levels hand a level shows from the saved level and tutorial keys, retiring
// the first-level tutorial, and the rotation hint that goes for good at the first press.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "data/SavedKeys.h"
#include "level/Tutorial.h"
#include "level/TutorialRotate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A level scene's hints: both hands start hidden, as the scene holds them.
struct HintScene {
    // Saved keys must be set before this is built: the frame at its end lets the tutorial read
    // them and choose a hand. The hands are assigned before that frame for the same reason, and
    // start hidden so that a visible one was turned on by the tutorial.
    explicit HintScene(Engine& engine) : engine(engine) {
        handDragAndDrop = GameObject::Create("handDragAndDrop");
        handTap = GameObject::Create("handTap");
        handDragAndDrop->SetActive(false);
        handTap->SetActive(false);
        tutorial = GameObject::Create("Tutorial")->AddComponent<Tutorial>();
        tutorial->handDragAndDrop = handDragAndDrop;
        tutorial->handTap = handTap;
        engine.Frame(kFrame);
    }
    // Only a reference, so the engine has to outlive the scene.
    Engine& engine;
    GameObject* handDragAndDrop = nullptr;
    GameObject* handTap = nullptr;
    Tutorial* tutorial = nullptr;
};

struct HandCase {
    const char* name;
    std::optional<int> levelIndex;  // absent: the default build index 3
    bool tutorial1Done;
    bool tutorial2Done;
    int currentLevel;
    bool dragHandShown;
    bool tapHandShown;
};

// The level number is the saved build index minus 2: index 3 is level 1, which shows the drag
// hand, and index 6 is level 4, which shows the tap hand. Each hand heeds only its own key, so on
// level 1 a saved Tutorial2 changes nothing.
TEST(Tutorial, ShowsEachHandOnItsLevelUntilItsKeyIsSaved) {
    const std::vector<HandCase> cases = {
        {"first launch: first level", std::nullopt, false, false, 1, true, false},
        {"first level", 3, false, false, 1, true, false},
        {"first level, tutorial done", 3, true, false, 1, false, false},
        {"first level, only the fourth-level key", 3, false, true, 1, true, false},
        {"second level", 4, false, false, 2, false, false},
        {"third level", 5, false, false, 3, false, false},
        {"fourth level", 6, false, false, 4, false, true},
        {"fourth level after the first tutorial", 6, true, false, 4, false, true},
        {"fourth level with its key saved", 6, false, true, 4, false, false},
        {"fifth level", 7, false, false, 5, false, false},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, since the table counts on no keys being left over: the
        // fourth case expects the drag hand although the third saved Tutorial1.
        Engine engine;
        // Left unset for the first-launch case, so that the default index is what gets tested.
        if (c.levelIndex) SavedKeys::LevelIndex.Set(*c.levelIndex);
        if (c.tutorial1Done) SavedKeys::Tutorial1.Set(3);
        if (c.tutorial2Done) SavedKeys::Tutorial2.Set(3);
        HintScene scene(engine);
        EXPECT_EQ(scene.tutorial->currentLevel, c.currentLevel);
        EXPECT_EQ(scene.handDragAndDrop->activeSelf(), c.dragHandShown);
        EXPECT_EQ(scene.handTap->activeSelf(), c.tapHandShown);
    }
}

TEST(Tutorial, TheSavedFlagIsAPresenceTestWhateverItsValue) {
    Engine engine;
    SavedKeys::LevelIndex.Set(3);
    // Zero would read as "not done" if the value were tested; the hand must stay hidden because
    // the key exists.
    SavedKeys::Tutorial1.Set(0);
    HintScene scene(engine);
    EXPECT_FALSE(scene.handDragAndDrop->activeSelf());
}

// Both scenes share one engine, so the key saved in the first is still there for the replay.
TEST(Tutorial, SetTutorialPrefSavesThreeHidesTheHandAndTheReplayShowsNone) {
    Engine engine;
    SavedKeys::LevelIndex.Set(3);
    {
        HintScene first(engine);
        ASSERT_TRUE(first.handDragAndDrop->activeSelf());
        first.tutorial->SetTutorialPref(1, first.handDragAndDrop);
        EXPECT_FALSE(first.handDragAndDrop->activeSelf());
        EXPECT_EQ(Prefs::GetInt("Tutorial1", -1), 3);
        // HintScene does not destroy its objects, so the first scene's are removed here and a
        // frame is run before the replay builds its own.
        for (GameObject* o : {first.handDragAndDrop, first.handTap, first.tutorial->gameObject()})
            Object::Destroy(o);
        engine.Frame(kFrame);
    }
    HintScene replay(engine);
    EXPECT_FALSE(replay.handDragAndDrop->activeSelf());
}

// With no level saved this is level 1, so the drag hand is showing. Number 12 gives the key
// "Tutorial12", and a null hand must leave the visible one alone.
TEST(Tutorial, SetTutorialPrefBuildsTheKeyFromAnyNumberAndToleratesNoHand) {
    Engine engine;
    HintScene scene(engine);
    scene.tutorial->SetTutorialPref(12, nullptr);
    EXPECT_EQ(Prefs::GetInt("Tutorial12", -1), 3);
    EXPECT_TRUE(scene.handDragAndDrop->activeSelf()) << "only the hand passed is hidden";
}

// Neither hand is assigned, but level 4 needs only handTap, so the missing drag hand must not be
// mentioned.
TEST(Tutorial, AMissingHandOnItsLevelLogsOneWarning) {
    Engine engine;
    LogCapture log;
    SavedKeys::LevelIndex.Set(6);
    GameObject::Create("Tutorial")->AddComponent<Tutorial>();
    engine.Frame(kFrame);
    EXPECT_EQ(log.Count("no handTap hint object"), 1u);
    EXPECT_EQ(log.Count("handDragAndDrop"), 0u);
}

struct RotateHint {
    explicit RotateHint(Engine& engine) : engine(engine) {
        hint = GameObject::Create("rotateHint");
        hint->AddComponent<TutorialRotate>();
        // The pointer is set up as released before the first frame, so that no press left from
        // earlier can dismiss the hint.
        engine.input().SetPointer({400, 400}, false);
        engine.Frame(kFrame);
    }
    void Frame() { engine.Frame(kFrame); }
    Engine& engine;
    GameObject* hint = nullptr;
};

TEST(TutorialRotate, StaysUntilTheFirstPressThenIsGoneForGood) {
    Engine engine;
    RotateHint scene(engine);
    EXPECT_TRUE(scene.hint->activeSelf());
    engine.input().SetPointerPosition({500, 500});  // moving without a press keeps it
    scene.Frame();
    EXPECT_TRUE(scene.hint->activeSelf());
    EXPECT_FALSE(SavedKeys::Tutorial_Rotate_Done.Has());

    // The press is only noticed when the next frame runs, which then both hides the hint and saves
    // the key.
    engine.input().SetPointerHeld(true);
    scene.Frame();
    EXPECT_FALSE(scene.hint->activeSelf());
    EXPECT_EQ(SavedKeys::Tutorial_Rotate_Done.Get(), 1);

    // Building the second hint releases the pointer again, so it can only be hidden by the saved
    // key, not by the press above.
    RotateHint later(engine);
    EXPECT_FALSE(later.hint->activeSelf()) << "a later level's hint hides itself at start";
}

// As with the hand keys, presence decides: a saved 0 hides the hint too.
TEST(TutorialRotate, AnyValueOfTheSavedKeyHidesItAtStart) {
    Engine engine;
    SavedKeys::Tutorial_Rotate_Done.Set(0);
    RotateHint scene(engine);
    EXPECT_FALSE(scene.hint->activeSelf());
}

}  // namespace
