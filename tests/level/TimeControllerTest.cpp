// The level time record: the remote record laid over it, and the checked read of one scene's clock.
#include "level/TimeController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {

// The record set here, 60, 90 and 120 seconds for levels 0, 1 and 2, is what the expected values
// of both case tables below are worked out from.
class TimeControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller = GameObject::Create("timeController")->AddComponent<TimeController>();
        controller->timeData = {{0, 1, 2}, {60.0f, 90.0f, 120.0f}};
    }
    Engine engine;
    // Takes the engine's main thread, so it must stay declared after engine: members are built in
    // declaration order and destroyed in reverse.
    PlatformServices services{engine.mainThread(), AppSettings{}};
    TimeController* controller = nullptr;
};

// levels and seconds give the whole record expected after TimeSet, including what the remote text
// left alone.
struct RemoteCase {
    const char* name;
    const char* text;  // the remote setting; null: not set
    std::vector<int> levels;
    std::vector<float> seconds;
    size_t errors;
};

class TimeSetTest : public TimeControllerTest, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(TimeSetTest, LaysTheRemoteRecordOverTheScenesRecord) {
    const RemoteCase& c = GetParam();
    if (c.text) services.Analytics().SetRemoteText("TimeDataSettings", c.text);
    LogCapture log;
    controller->TimeSet();
    EXPECT_EQ(controller->timeData.levels, c.levels);
    EXPECT_EQ(controller->timeData.seconds, c.seconds);
    EXPECT_EQ(log.Count("TimeDataSettings"), c.errors);
}

// Each list is replaced as a whole, not entry by entry: SecondsOnly leaves three levels beside two
// seconds. Text that fails to read changes nothing, so in WrongType the good levels list [0] is
// dropped along with the bad seconds.
INSTANTIATE_TEST_SUITE_P(
    Settings, TimeSetTest,
    ::testing::Values(RemoteCase{"NotSet", nullptr, {0, 1, 2}, {60, 90, 120}, 0},
                      RemoteCase{"Empty", "", {0, 1, 2}, {60, 90, 120}, 0},
                      RemoteCase{"SecondsOnly", R"({"seconds": [60, 45.5]})", {0, 1, 2}, {60, 45.5f}, 0},
                      RemoteCase{"Both", R"({"levels": [0, 1], "seconds": [30, 40]})", {0, 1}, {30, 40}, 0},
                      RemoteCase{"Malformed", R"({"seconds": [60,)", {0, 1, 2}, {60, 90, 120}, 1},
                      RemoteCase{
                          "WrongType", R"({"levels": [0], "seconds": "fast"})", {0, 1, 2}, {60, 90, 120}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct SecondsCase {
    int buildIndex;
    float seconds;
    size_t errors;
};

class SecondsForTest : public TimeControllerTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(SecondsForTest, ReadsEntryBuildIndexMinusTwoOrZeroWithOneErrorLine) {
    LogCapture log;
    EXPECT_EQ(controller->SecondsFor(GetParam().buildIndex), GetParam().seconds);
    EXPECT_EQ(log.Count("no level time"), GetParam().errors);
}

// With three entries, index 3 reads entry 1, 90 seconds. Index 5 would be entry 3, past the end,
// and index 1 entry -1; both give 0 and one log line.
INSTANTIATE_TEST_SUITE_P(BuildIndices, SecondsForTest,
                         ::testing::Values(SecondsCase{3, 90, 0}, SecondsCase{2, 60, 0},
                                           SecondsCase{4, 120, 0}, SecondsCase{5, 0, 1}, SecondsCase{1, 0, 1},
                                           SecondsCase{-7, 0, 1}));

TEST_F(TimeControllerTest, PublishesItselfWhileItLives) {
    EXPECT_EQ(TimeController::instance, controller);
    Object::Destroy(controller->gameObject());
    // The check waits for a frame, so the test does not ask for the pointer to be cleared inside
    // Destroy itself.
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(TimeController::instance, nullptr);
}

}  // namespace
