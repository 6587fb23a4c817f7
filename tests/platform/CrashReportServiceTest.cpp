// CrashReportServiceTest.cpp -- the crash and event reporting service: typed, ordered event parameters, the
// exception log and custom keys.
#include "platform/crash_reports.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {
// Sets up the service with a queue and a recorder of its own; tests log through the service, then
// read back either through its lookups (FindEvents, CustomKey) or from the raw records in the
// recorder. The queue is there because the constructor needs it, and none of the tests drains it,
// since the records are readable as soon as a call returns.
class CrashReportServiceTest : public ::testing::Test {
protected:
    MainThreadQueue queue;
    CallRecorder recorder;
    CrashReportService crash{queue, recorder};
};
}  // namespace

TEST_F(CrashReportServiceTest, EventParametersKeepTheirOrderAndKinds) {
    crash.LogEvent("SpendGold",
                   {{"ItemName", "LevelEnd"}, {"ItemPrice", 120}, {"MoneyLeft", std::int64_t{1099}}});
    crash.LogEvent("booster_value", {{"LEVEL", 4}, {"Freeze", 2.5f}});
    crash.LogEvent("rw_skipped_AddHeart");

    auto spend = crash.FindEvents("SpendGold");
    ASSERT_EQ(spend.size(), 1u);
    const Json& p = spend[0].params["params"];
    // Comparing the dumped text pins the order of the keys and shows 120 and 1099 written as
    // integers, with no decimal point.
    EXPECT_EQ(p.dump(), R"({"ItemName":"LevelEnd","ItemPrice":120,"MoneyLeft":1099})");
    EXPECT_TRUE(p["ItemPrice"].is_number_integer());

    // Taken as a copy, so q stays valid whatever becomes of the FindEvents result it is read from.
    const Json q = crash.FindEvents("booster_value").at(0).params["params"];
    EXPECT_TRUE(q["LEVEL"].is_number_integer());
    EXPECT_TRUE(q["Freeze"].is_number_float());
    // 2.5 is exact as a float, so it equals the double without any rounding.
    EXPECT_EQ(q["Freeze"], 2.5);
    EXPECT_EQ(crash.FindEvents("rw_skipped_AddHeart")[0].params["params"], Json::object());
    // Event names match whole: a prefix of a logged name finds nothing.
    EXPECT_TRUE(crash.FindEvents("rw_skipped").empty());
}

TEST_F(CrashReportServiceTest, ExceptionsAndCustomKeysAreRecordedAndKeysKeepTheLatestValue) {
    crash.LogException(std::runtime_error("level file 12: no pieces"));
    EXPECT_EQ(crash.CustomKey("IAP Purchase"), std::nullopt);
    crash.SetCustomKey("IAP Purchase", "clicked");
    crash.SetCustomKey("IAP Purchase", "verify");

    EXPECT_EQ(recorder.Find("crash_reports", "log_exception")[0].params["message"],
              "level file 12: no pieces");
    EXPECT_EQ(crash.CustomKey("IAP Purchase"), "verify");
    auto sets = recorder.Find("crash_reports", "set_custom_key");
    // The service keeps just the latest value of a key, but the recorder keeps both writes in call
    // order.
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].params, (Json{{"key", "IAP Purchase"}, {"value", "clicked"}}));
    // Neither logging an exception nor setting a key posts work to the queue.
    EXPECT_EQ(queue.Pending(), 0u);
}
