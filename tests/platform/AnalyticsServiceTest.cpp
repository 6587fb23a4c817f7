// AnalyticsServiceTest.cpp -- the publisher's analytics service: records, queued answers and their control,
// redaction of receipts, queries, and remote settings of every kind from values and files.
#include "platform/analytics.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/engine/Log.h"

namespace {
// Checks the analytics service through the records it leaves, the answers it queues and the remote
// settings it serves. Events, level reports and transactions are recorded at once and leave the
// queue empty, while eligibility, barring and verification record the call first and answer, with
// a second record, on the next drain. Searches read the same recorder, so clearing it empties
// their results. Remote values come from single settings or from a file, and each typed read
// either converts the stored value or returns the caller's default.
class AnalyticsServiceTest : public ::testing::Test {
protected:
    MainThreadQueue queue;
    CallRecorder recorder;
    AnalyticsService analytics{queue, recorder, "com.hooklepuzzle.hookle"};

    Json Last(std::string_view call) {
        auto found = recorder.Find("analytics", call);
        return found.empty() ? Json() : found.back().params;
    }
};
}  // namespace

TEST_F(AnalyticsServiceTest, RecordsEventsReportsAndTransactionsAsGiven) {
    analytics.Event("iap_item_tapped", 4, {{"hookle_1kgold", "hookle_1kgold"}});
    analytics.Event("banner_load_called");
    analytics.LevelCompleted(12, "13", {{"Level_Time", 42.5}});
    analytics.LevelFailed(7, "TimeFail_Level", {{"original_level_id", 9}});
    analytics.Transaction("iap_item", 3, -99, 0, "hookle_100kgold");
    analytics.ShowPrivacyView();

    auto events = recorder.Find("analytics", "event");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(
        events[0].params,
        (Json{{"name", "iap_item_tapped"}, {"level", 4}, {"params", {{"hookle_1kgold", "hookle_1kgold"}}}}));
    // An event sent without a level has no "level" member at all, so a reader of the records can
    // tell it from one sent with a number.
    EXPECT_FALSE(events[1].params.contains("level"));
    EXPECT_EQ(Last("level_completed"),
              (Json{{"level", 12}, {"id", "13"}, {"params", {{"Level_Time", 42.5}}}}));
    // The type is checked on its own because Json compares numbers by value: 9 and 9.0 are equal,
    // so a plain comparison would miss an integer turned into a double.
    EXPECT_TRUE(Last("level_failed")["params"]["original_level_id"].is_number_integer());
    EXPECT_EQ(Last("transaction"), (Json{{"currencyType", "iap_item"},
                                         {"level", 3},
                                         {"amount", -99},
                                         {"finalBalance", 0},
                                         {"source", "hookle_100kgold"}}));
    EXPECT_EQ(recorder.Count("analytics", "show_privacy_view"), 1u);
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST_F(AnalyticsServiceTest, QueriesNarrowByNameLevelIdAmountAndSource) {
    analytics.Event("rw_tapped_X2Value", 14);
    analytics.Event("rw_tapped_X2Value", 15);
    analytics.LevelStarted(14, "Level", {{"original_level_id", 16}});
    analytics.LevelFailed(14, "MoveCountFail_Level");
    analytics.Transaction("Gold", 14, 120, 1120, "LevelEnd");

    EXPECT_EQ(analytics.FindEvents("rw_tapped_X2Value").size(), 2u);
    EXPECT_EQ(analytics.FindEvents("rw_tapped_X2Value", 15).size(), 1u);
    EXPECT_TRUE(analytics.FindEvents("rw_tapped_X2Value", 16).empty());
    // Names must match in full; the beginning of a recorded name finds nothing.
    EXPECT_TRUE(analytics.FindEvents("rw_tapped").empty());

    EXPECT_EQ(analytics.FindLevelReports(LevelReport::Started, 14, "Level").size(), 1u);
    EXPECT_TRUE(analytics.FindLevelReports(LevelReport::Completed, 14, "Level").empty());
    // A failure on level 14 exists, but under the id "MoveCountFail_Level", so asking for "Level"
    // misses it. Leaving the id out, as below, finds it.
    EXPECT_TRUE(analytics.FindLevelReports(LevelReport::Failed, 14, "Level").empty());
    EXPECT_EQ(analytics.FindLevelReports(LevelReport::Failed, 14).size(), 1u);

    EXPECT_EQ(analytics.FindTransactions(120, "LevelEnd").size(), 1u);
    // The sign is part of the amount: a gain of 120 is not found as a spend of 120.
    EXPECT_TRUE(analytics.FindTransactions(-120, "LevelEnd").empty());
    EXPECT_TRUE(analytics.FindTransactions(120, "Shop").empty());

    recorder.Clear();
    EXPECT_TRUE(analytics.FindEvents("rw_tapped_X2Value").empty());
}

TEST(LevelReportNames, RoundTrip) {
    for (auto kind : {LevelReport::Started, LevelReport::Completed, LevelReport::Failed})
        EXPECT_EQ(ParseLevelReport(ToString(kind)), kind);
    EXPECT_EQ(ParseLevelReport("won"), std::nullopt);
}

// Each query answers on the next drain, never inside the call, with what the control surface set at the call.
TEST_F(AnalyticsServiceTest, QueriesAnswerOnTheNextDrainAsTheControlSurfaceSays) {
    // Each row sets up the service, asks one question and names the text expected after the drain.
    // The answers are turned into words so that one loop can compare callbacks of different
    // shapes.
    struct Case {
        const char* label;
        std::function<void(AnalyticsService&)> control;
        std::function<void(AnalyticsService&, std::string& got)> ask;
        std::string expected;
    };
    const Case cases[] = {
        {"eligibility default", [](AnalyticsService&) {},
         [](AnalyticsService& a, std::string& got) {
             a.IsOfferEligible("app_opened", 100, [&got](bool e) { got = e ? "eligible" : "not eligible"; });
         },
         "not eligible"},
        {"eligible", [](AnalyticsService& a) { a.SetOfferEligible(true); },
         [](AnalyticsService& a, std::string& got) {
             a.IsOfferEligible("app_opened", 100, [&got](bool e) { got = e ? "eligible" : "not eligible"; });
         },
         "eligible"},
        {"not barred by default", [](AnalyticsService&) {},
         [](AnalyticsService& a, std::string& got) {
             a.IsPurchasingBarred(
                 [&got](bool b, const std::string& m) { got = (b ? "barred:" : "free:") + m; });
         },
         "free:"},
        {"barred with message", [](AnalyticsService& a) { a.SetPurchasingBarred(true, "region locked"); },
         [](AnalyticsService& a, std::string& got) {
             a.IsPurchasingBarred(
                 [&got](bool b, const std::string& m) { got = (b ? "barred:" : "free:") + m; });
         },
         "barred:region locked"},
        {"verified by default", [](AnalyticsService&) {},
         [](AnalyticsService& a, std::string& got) {
             a.VerifyPurchase({}, [&got](bool v) { got = v ? "verified" : "refused"; });
         },
         "verified"},
        {"refused", [](AnalyticsService& a) { a.SetVerificationVerified(false); },
         [](AnalyticsService& a, std::string& got) {
             a.VerifyPurchase({}, [&got](bool v) { got = v ? "verified" : "refused"; });
         },
         "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MainThreadQueue q;
        CallRecorder r;
        AnalyticsService a(q, r, "com.hooklepuzzle.hookle");
        c.control(a);
        // A starting text that no callback writes, so an answer given too early and one that never
        // comes can both be seen.
        std::string got = "unanswered";
        c.ask(a, got);
        EXPECT_EQ(got, "unanswered");
        EXPECT_EQ(r.Records().size(), 1u);  // the call; its answer is recorded when delivered
        // In the rows that set something, these calls turn the setting round: eligible, barred and
        // refused all become their opposites. An answer worked out during the drain would
        // therefore give the wrong word.
        a.SetOfferEligible(false);          // later control changes do not alter an answer already on its way
        a.SetPurchasingBarred(false);
        a.SetVerificationVerified(true);
        q.Drain();
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(r.Records().size(), 2u);
        // The suffix is shared by the answer records of all three questions, which lets one check
        // serve every row.
        EXPECT_TRUE(r.Records().back().call.ends_with("_answer"));
    }
}

TEST_F(AnalyticsServiceTest, VerificationRecordRedactsTheReceiptAndAddsCurrencyAndPackage) {
    const std::string receipt =
        R"({"Store":"local","TransactionID":"local-000007","ProductID":"noads_299_hookle"})";
    analytics.VerifyPurchase({2.49f, "EUR", 2.99f, receipt, "hookle_noadsnew", "shop"}, nullptr);
    queue.Drain();  // a missing callback is allowed: the answer is recorded all the same

    // The prices go in as floats but must be recorded as the short decimals. Widening 2.49f
    // directly to a double gives about 2.4900000095, which would not equal 2.49 here.
    EXPECT_EQ(Last("verify_purchase"), (Json{{"localPrice", 2.49},
                                             {"localCurrency", "EUR"},
                                             {"price", 2.99},
                                             {"receipt", CallRecorder::Redact(receipt)},
                                             {"productId", "hookle_noadsnew"},
                                             {"source", "shop"},
                                             {"currency", "USD"},
                                             {"packageIdentifier", "com.hooklepuzzle.hookle"}}));
    EXPECT_EQ(Last("verify_purchase_answer")["verified"], true);
    // Searches the whole record as text, so the transaction id may not turn up in the answer
    // record or under any other member either.
    EXPECT_EQ(recorder.ToJson().dump().find("local-000007"), std::string::npos);
}

// The inner scope destroys the service while its answer is still queued. The drain must then
// neither call back nor write an answer record, although the queue and recorder are both still
// alive.
TEST(AnalyticsServiceLifetime, AnswerIsDroppedWhenTheServiceIsGone) {
    MainThreadQueue queue;
    CallRecorder recorder;
    bool answered = false;
    {
        AnalyticsService analytics(queue, recorder, "com.hooklepuzzle.hookle");
        analytics.IsPurchasingBarred([&](bool, const std::string&) { answered = true; });
    }
    queue.Drain();
    EXPECT_FALSE(answered);
    EXPECT_EQ(recorder.Count("analytics", "is_purchasing_barred_answer"), 0u);
}

// ---- Remote settings ----

namespace {
// What each kind of read gives for one stored value; nullopt: not that kind, so the default and a warning.
struct RemoteCase {
    const char* label;
    Json stored;
    std::optional<bool> asBool;
    std::optional<int> asInt;
    std::optional<float> asFloat;
    // Not optional, unlike the other three: every stored value has a text form, so a string read
    // of a present key does not fall back.
    std::string asString;
};
// The rows sit on the edges of conversion. Number 1 reads as true but 30 is no bool; 60.0 is a
// whole number and so reads as int 60, while 2.5 does not. 3000000000 is above the int limit of
// 2147483647 yet fits a float, and 1e40 is above the largest float, about 3.4e38, so only its text
// is left.
const RemoteCase kRemoteCases[] = {
    {"bool", true, true, {}, {}, "true"},
    {"one", 1, true, 1, 1.0f, "1"},
    {"int", 30, {}, 30, 30.0f, "30"},
    {"negative int", -6, {}, -6, -6.0f, "-6"},
    {"fraction", 2.5, {}, {}, 2.5f, "2.5"},
    {"whole double", 60.0, {}, 60, 60.0f, "60.0"},
    {"int text", "45", {}, 45, 45.0f, "45"},
    {"bool text", "true", true, {}, {}, "true"},
    {"zero text", "0", false, 0, 0.0f, "0"},
    {"float text", "0.75", {}, {}, 0.75f, "0.75"},
    {"plain text", "hello", {}, {}, {}, "hello"},
    {"empty text", "", {}, {}, {}, ""},
    {"beyond 32 bits", 3000000000LL, {}, {}, 3e9f, "3000000000"},
    {"beyond float", 1e40, {}, {}, {}, "1e+40"},
    {"record", Json{{"count", {2, 4, 6}}}, {}, {}, {}, R"({"count":[2,4,6]})"},
    {"record text", R"({"count":[1]})", {}, {}, {}, R"({"count":[1]})"},
};
}  // namespace

TEST_F(AnalyticsServiceTest, RemoteReadsConvertEachKindOrFallBackWithAWarning) {
    for (const auto& c : kRemoteCases) {
        SCOPED_TRACE(c.label);
        analytics.SetRemote("Key", c.stored);
        LogCapture log;
        // Two defaults per read tell "the remote value" from "the default".
        EXPECT_EQ(analytics.GetBool("Key", true), c.asBool.value_or(true));
        EXPECT_EQ(analytics.GetBool("Key", false), c.asBool.value_or(false));
        EXPECT_EQ(analytics.GetInt("Key", -7), c.asInt.value_or(-7));
        EXPECT_EQ(analytics.GetInt("Key", 8), c.asInt.value_or(8));
        EXPECT_EQ(analytics.GetFloat("Key", -7.5f), c.asFloat.value_or(-7.5f));
        EXPECT_EQ(analytics.GetString("Key", "default"), c.asString);
        // Bool and int are read twice each and float once, and every failed read warns once. For
        // "fraction", 2.5 is neither bool nor int, which gives 2 + 2 + 0 = 4; "plain text" fails
        // all three kinds and gives 5; "one" gives 0.
        size_t wrongKinds = 2 * !c.asBool + 2 * !c.asInt + !c.asFloat;
        EXPECT_EQ(log.Count("remote setting \"Key\""), wrongKinds);
        // The total equals the count of matching lines, so the string read and the successful
        // conversions logged nothing.
        EXPECT_EQ(log.Lines().size(), wrongKinds);
    }
}

TEST_F(AnalyticsServiceTest, AbsentRemoteSettingGivesTheDefaultSilentlyAndRecordsTheRead) {
    LogCapture log;
    EXPECT_EQ(analytics.GetBool("orvel_banner_active", true), true);
    EXPECT_EQ(analytics.GetInt("Inter_First_Level", 6), 6);
    EXPECT_EQ(analytics.GetFloat("Inter_Frequency", 60.0f), 60.0f);
    EXPECT_EQ(analytics.GetString("NoAdsLevelSettings", ""), "");
    EXPECT_TRUE(log.Lines().empty());
    // The record keeps the value handed out and where it came from, so a default of 6 can be told
    // from a remote 6.
    EXPECT_EQ(Last("get_int"), (Json{{"key", "Inter_First_Level"}, {"value", 6}, {"source", "default"}}));

    analytics.SetRemoteText("Inter_First_Level", "9");
    EXPECT_EQ(analytics.GetInt("Inter_First_Level", 6), 9);
    EXPECT_EQ(Last("get_int")["source"], "remote");
    // Removing the key brings back the caller's default, not the last remote value.
    analytics.RemoveRemote("Inter_First_Level");
    EXPECT_EQ(analytics.GetInt("Inter_First_Level", 6), 6);
}

TEST_F(AnalyticsServiceTest, RemoteFileIsLaidOverTheCurrentValues) {
    TempFolder dir;
    // This key is not in the file and must survive the load, while RateUs_Active below is in the
    // file and must be replaced.
    analytics.SetRemote("RateUs_Level", 5);
    analytics.SetRemote("RateUs_Active", false);
    std::string path = dir.Write("remote.json", R"({"RateUs_Active": true, "Inter_Frequency": "45.5",
        "NoAdsLevelSettings": {"count": [2, 4, 6, 8, 10, 12, 14, 16, 5]}})");

    ASSERT_TRUE(analytics.LoadRemoteFile(path));
    EXPECT_EQ(analytics.GetInt("RateUs_Level", 0), 5);
    EXPECT_TRUE(analytics.GetBool("RateUs_Active", false));
    EXPECT_EQ(analytics.GetFloat("Inter_Frequency", 60), 45.5f);
    // A stored object is read through GetString as its JSON text, so it is parsed again before the
    // ninth number, at index 8, is checked.
    EXPECT_EQ(Json::parse(analytics.GetString("NoAdsLevelSettings", ""))["count"][8], 5);
    // Two keys were set beforehand and the file brings three, one of them already present: 2 + 3 -
    // 1 = 4.
    EXPECT_EQ(analytics.Remote().size(), 4u);
}

TEST_F(AnalyticsServiceTest, BadRemoteFileChangesNothingAndLogsOneErrorLine) {
    TempFolder dir;
    struct Case {
        const char* label;
        std::string path;
        const char* logged;
    };
    const Case cases[] = {
        {"missing", dir.File("absent.json"), "cannot read"},
        {"syntax error on line 3", dir.Write("bad.json", "{\n  \"A\": 1,\n  \"B\": ,\n}"), "bad.json:3:"},
        {"not an object", dir.Write("array.json", "[1, 2]"), "not a JSON object"},
        {"empty", dir.Write("empty.json", ""), "not valid JSON"},
        {"a number beyond a double", dir.Write("huge.json", "{\"Inter_Frequency\": 1e309}"), "number overflow"},
    };
    // The broken bad.json holds a readable "A": 1 before its error. Finding 7 afterwards shows
    // that a failed load applies nothing, not even the part before the mistake.
    analytics.SetRemote("A", 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        EXPECT_FALSE(analytics.LoadRemoteFile(c.path));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Lines()[0];
        EXPECT_TRUE(log.Contains("previous values kept"));
        EXPECT_EQ(analytics.GetInt("A", 0), 7);
        EXPECT_EQ(analytics.Remote().size(), 1u);
    }
}
