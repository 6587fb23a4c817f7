// OrvelEventTest.cpp -- the analytics funnel: what each operation sends to the publisher's service and to the
// crash-report log (names, levels, parameters and their order), the transaction sign, the rating prompt's
// gate (remote switch and level, once per install even across restarts) and its single subscription to the
// crash service's initialised notice.
#include "economy/OrvelEvent.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "data/SavedKeys.h"
#include "level/GameManager.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {

// One simulated frame, in seconds.
constexpr float kFrame = 1.0f / 60.0f;

// One record as a sink received it: the call and its parameters as JSON text, so that member order counts.
struct Sent {
    // The params text is compared as a whole string, so a changed member order, number format or
    // extra member makes two records unequal.
    std::string call;
    std::string params;
    bool operator==(const Sent&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Sent& s) {
    return out << s.call << " " << s.params;
}

// One run's engine, store and services, with the rating prompt's template counting the prompts it builds.
struct FunnelRun {
    // The options are passed on to the engine; a default run needs none.
    explicit FunnelRun(Engine::Options options = {}) : engine(options) {}

    // Replaces the template after the component is added. The lambda keeps a pointer to this run,
    // so the run must outlive the component, which it does because it owns the engine.
    OrvelEvent* Create() {
        auto* made = GameObject::Create("OrvelEvent")->AddComponent<OrvelEvent>();
        made->androidRate = [this] {
            ++promptsCreated;
            return GameObject::Create("androidRate");
        };
        return made;
    }
    // The advertising service's start raises the crash service's initialised notice on the next frame.
    void RaiseCrashServiceInitialised() {
        services.Ads().Start(false);
        engine.Frame(kFrame);
    }
    // Keeps the order in which the records were made and drops the other services' calls.
    std::vector<Sent> SentTo(std::string_view service) {
        std::vector<Sent> out;
        for (const CallRecord& r : services.Recorder().Records())
            if (r.service == service) out.push_back({r.call, r.params.dump()});
        return out;
    }
    void ClearRecords() { services.Recorder().Clear(); }

    // Must be declared before services, which takes the engine's main thread in its initialiser.
    Engine engine;
    PlatformServices services{engine.mainThread(), AppSettings()};
    int promptsCreated = 0;
};

// Gives each TEST_F a fresh run whose helpers can be called directly. The table test of the rating
// gate builds a FunnelRun itself, because it needs a new one for every case.
class OrvelEventTest : public ::testing::Test, public FunnelRun {};

struct OperationCase {
    const char* name;
    // Empty means that the saved level is deleted before the call, not that it is zero.
    std::optional<int> savedLevel;
    std::function<void(OrvelEvent&)> call;
    // The complete list this sink must receive; an empty list means the operation may send it
    // nothing.
    std::vector<Sent> analytics;
    std::vector<Sent> crash;
};

// The two sinks carry the level differently. Analytics has it as a field of its own, while the
// crash log gets a LEVEL parameter from EventLevel and EventParam and none from Event. A
// transaction's price changes sign on the way, so 250 spent arrives as -250, and INT_MIN arrives
// as 2147483648, which needs a type wider than int. With no level saved, Event reports level 1 but
// AndroidRateUs reports level 0.
TEST_F(OrvelEventTest, EachOperationReachesBothSinksWithItsNameLevelAndParametersInOrder) {
    const std::vector<OperationCase> cases = {
        {"Event before any level is saved: level 1",
         std::nullopt,
         [](OrvelEvent& o) { o.Event("Shop_Open"); },
         {{"event", R"({"name":"Shop_Open","level":1,"params":{}})"}},
         {{"log_event", R"({"name":"Shop_Open","params":{}})"}}},
        {"Event at the saved level",
         7,
         [](OrvelEvent& o) { o.Event("NextButton"); },
         {{"event", R"({"name":"NextButton","level":7,"params":{}})"}},
         {{"log_event", R"({"name":"NextButton","params":{}})"}}},
        {"EventLevel: the given level, LEVEL in the crash log",
         7,
         [](OrvelEvent& o) { o.EventLevel("Heart_Refill", 12); },
         {{"event", R"({"name":"Heart_Refill","level":12,"params":{}})"}},
         {{"log_event", R"({"name":"Heart_Refill","params":{"LEVEL":12}})"}}},
        {"EventParam: LEVEL first, then the number",
         std::nullopt,
         [](OrvelEvent& o) { o.EventParam("Booster_Buy", "Price", 2.5f, 9); },
         {{"event", R"({"name":"Booster_Buy","level":9,"params":{"Price":2.5}})"}},
         {{"log_event", R"({"name":"Booster_Buy","params":{"LEVEL":9,"Price":2.5}})"}}},
        {"EventParam: the parameter names the event",
         std::nullopt,
         [](OrvelEvent& o) { o.EventParam("Time_Left", -0.25f, 4); },
         {{"event", R"({"name":"Time_Left","level":4,"params":{"Time_Left":-0.25}})"}},
         {{"log_event", R"({"name":"Time_Left","params":{"LEVEL":4,"Time_Left":-0.25}})"}}},
        {"TransactionEvent: earning arrives positive",
         std::nullopt,
         [](OrvelEvent& o) { o.TransactionEvent(-120, "LevelEnd"); },
         {{"transaction",
           R"({"currencyType":"Gold","level":1,"amount":120,"finalBalance":0,"source":"LevelEnd"})"}},
         {{"log_event",
           R"({"name":"SpendGold","params":{"ItemName":"LevelEnd","ItemPrice":120,"MoneyLeft":0}})"}}},
        {"TransactionEvent: spending arrives negative",
         9,
         [](OrvelEvent& o) { o.TransactionEvent(250, "Booster_Freeze"); },
         {{"transaction",
           R"({"currencyType":"Gold","level":9,"amount":-250,"finalBalance":0,"source":"Booster_Freeze"})"}},
         {{"log_event",
           R"({"name":"SpendGold","params":{"ItemName":"Booster_Freeze","ItemPrice":-250,"MoneyLeft":0}})"}}},
        {"TransactionEvent: the lowest price negates without overflow",
         2,
         [](OrvelEvent& o) { o.TransactionEvent(INT_MIN, "x"); },
         {{"transaction",
           R"({"currencyType":"Gold","level":2,"amount":2147483648,"finalBalance":0,"source":"x"})"}},
         {{"log_event",
           R"({"name":"SpendGold","params":{"ItemName":"x","ItemPrice":2147483648,"MoneyLeft":0}})"}}},
        {"AndroidRateUs(0) before any level: level 0",
         std::nullopt,
         [](OrvelEvent& o) { o.AndroidRateUs(0); },
         {{"event", R"({"name":"RateUs_Android_Score_1","level":0,"params":{}})"}},
         {{"log_event", R"({"name":"RateUs_Android_Score_1","params":{}})"}}},
        {"AndroidRateUs(4) at the saved level",
         8,
         [](OrvelEvent& o) { o.AndroidRateUs(4); },
         {{"event", R"({"name":"RateUs_Android_Score_5","level":8,"params":{}})"}},
         {{"log_event", R"({"name":"RateUs_Android_Score_5","params":{}})"}}},
        {"AndroidRateUs(5) sends nothing", 8, [](OrvelEvent& o) { o.AndroidRateUs(5); }, {}, {}},
        {"AndroidRateUs(-1) sends nothing", 8, [](OrvelEvent& o) { o.AndroidRateUs(-1); }, {}, {}},
        {"LogError: only the exception log",
         3,
         [](OrvelEvent& o) { o.LogError(std::runtime_error("store read failed")); },
         {},
         {{"log_exception", R"({"message":"store read failed"})"}}},
    };
    // One instance serves all the cases, so the saved level and the records have to be reset for
    // each.
    OrvelEvent* orvel = Create();
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Either set or deleted, so that the level of the previous case cannot leak into this one.
        if (c.savedLevel)
            SavedKeys::LEVEL.Set(*c.savedLevel);
        else
            SavedKeys::LEVEL.Delete();
        ClearRecords();
        c.call(*orvel);
        // Compares the full list, so a duplicate or an unexpected extra call fails as well as a
        // missing one.
        EXPECT_EQ(SentTo("analytics"), c.analytics);
        EXPECT_EQ(SentTo("crash_reports"), c.crash);
    }
}

// The prompt's scores count from 0, so score 0 is reported as one star and score 4 as five. Both
// sinks must get the name exactly once.
TEST_F(OrvelEventTest, StarScoresMapToOneToFiveStars) {
    OrvelEvent* orvel = Create();
    for (int score = 0; score < 5; ++score) {
        ClearRecords();
        orvel->AndroidRateUs(score);
        const std::string name = "RateUs_Android_Score_" + std::to_string(score + 1);
        EXPECT_EQ(services.Analytics().FindEvents(name, 0).size(), 1u) << score;
        EXPECT_EQ(services.CrashReports().FindEvents(name).size(), 1u) << score;
    }
}

// No GameManager exists in this run, so the balance has no source and must fall back to 0 in both
// sinks. The price of 40 is looked up as -40 because of the change of sign.
TEST_F(OrvelEventTest, WithoutAGameManagerTheBalanceIsReportedAsZero) {
    Create()->TransactionEvent(40, "Booster_Magnet");
    auto transactions = services.Analytics().FindTransactions(-40, "Booster_Magnet");
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0].params["finalBalance"], 0);
    // The outer params belong to the recorded call, the inner ones to the event it carried.
    EXPECT_EQ(services.CrashReports().FindEvents("SpendGold").at(0).params["params"]["MoneyLeft"], 0);
}

// The level's balance is reported truncated toward zero, after the movement the caller already made.
TEST_F(OrvelEventTest, TheBalanceIsTheGameManagersTruncatedTowardZero) {
    GameManager* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    OrvelEvent* orvel = Create();
    // The -0.5 case separates truncation from rounding down, which would give -1. The 1046 case
    // shows that the 46 just earned is not added to the balance a second time.
    for (const auto& [money, reported] :
         std::vector<std::pair<float, int>>{{99.9f, 99}, {-0.5f, 0}, {1046.0f, 1046}}) {
        ClearRecords();
        game->money = money;
        orvel->TransactionEvent(-46, "LevelEnd");
        auto transactions = services.Analytics().FindTransactions(46, "LevelEnd");
        ASSERT_EQ(transactions.size(), 1u) << money;
        EXPECT_EQ(transactions[0].params["finalBalance"], reported) << money;
        EXPECT_EQ(services.CrashReports().FindEvents("SpendGold").at(0).params["params"]["MoneyLeft"],
                  reported);
    }
}

struct RateCase {
    const char* name;
    // Empty leaves the remote setting absent, which is a different case from one that is present
    // and false.
    std::optional<bool> remoteActive;
    std::optional<int> remoteLevel;
    // The rating flag as stored before the run; empty means it was never written.
    std::optional<int> savedRateOk;
    int lvl;
    bool created;
};

// The prompt needs the remote switch on, a level at or above the remote one (5 when that is
// absent) and a flag that is not 1. With the remote level at 12, level 11 is refused and level 12
// passes.
TEST(OrvelEventRating, RateUsCreatesThePromptOnlyWhenSwitchedOnAtTheLevelAndNotYetShown) {
    const std::vector<RateCase> cases = {
        {"remote settings absent: never", std::nullopt, std::nullopt, std::nullopt, 100, false},
        {"switched off", false, 1, std::nullopt, 100, false},
        {"switched on, level absent: from level 5", true, std::nullopt, std::nullopt, 5, true},
        {"switched on, level absent: not at 4", true, std::nullopt, std::nullopt, 4, false},
        {"at the remote level", true, 12, std::nullopt, 12, true},
        {"one level below it", true, 12, std::nullopt, 11, false},
        {"above it", true, 12, std::nullopt, 30, true},
        {"already shown once", true, 1, 1, 30, false},
        {"flag saved as 0 counts as not shown", true, 1, 0, 30, true},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag lasts beyond a single call and the notice is raised once per run, so each case
        // needs a run of its own.
        FunnelRun run;
        if (c.remoteActive) run.services.Analytics().SetRemote("RateUs_Active", *c.remoteActive);
        if (c.remoteLevel) run.services.Analytics().SetRemote("RateUs_Level", *c.remoteLevel);
        if (c.savedRateOk) SavedKeys::RateOk.Set(*c.savedRateOk);
        OrvelEvent* orvel = run.Create();
        // The settings above have to be in place before this, since the notice is what makes the
        // instance read them.
        run.RaiseCrashServiceInitialised();
        run.ClearRecords();

        orvel->RateUs(c.lvl);
        EXPECT_EQ(run.promptsCreated, c.created ? 1 : 0);
        // A refused call must leave the flag as it was: the saved value, or 0 when there was none.
        EXPECT_EQ(SavedKeys::RateOk.Get(), c.created ? 1 : c.savedRateOk.value_or(0));
        EXPECT_EQ(run.services.Analytics().FindEvents("RateUs_Show", 0).size(), c.created ? 1u : 0u);
        EXPECT_EQ(run.services.CrashReports().FindEvents("RateUs_Show").size(), c.created ? 1u : 0u);
        // A shown prompt makes two records, one in each sink; a refused one leaves no trace at
        // all.
        EXPECT_EQ(run.services.Recorder().Records().size(), c.created ? 2u : 0u) << "nothing else is sent";
    }
}

// The remote values are set from the start, so the first refusal can come only from the notice not
// having been raised yet.
TEST_F(OrvelEventTest, BeforeTheNoticeTheSwitchIsOffAndEachNoticeReadsTheSettingsAgain) {
    services.Analytics().SetRemote("RateUs_Active", true);
    services.Analytics().SetRemote("RateUs_Level", 3);
    OrvelEvent* orvel = Create();
    orvel->RateUs(50);
    EXPECT_EQ(promptsCreated, 0);
    // The refused attempt must not use up the once-only flag, or the prompt could not appear later
    // in the run.
    EXPECT_FALSE(SavedKeys::RateOk.Has());

    RaiseCrashServiceInitialised();
    EXPECT_TRUE(orvel->rateActive);
    EXPECT_EQ(orvel->rateUsLevel, 3);
    // The new value stays unread: the second start raises no notice, so the level remains the 3
    // read at the first.
    services.Analytics().SetRemote("RateUs_Level", 9);
    RaiseCrashServiceInitialised();  // a second start raises nothing
    EXPECT_EQ(orvel->rateUsLevel, 3);
}

// The notice comes once per run, while the boot scene stands; the funnel of every later scene is created
// after it and must still learn the settings, or the prompt could never appear in play.
TEST_F(OrvelEventTest, AnInstanceCreatedAfterTheNoticeReadsTheSettingsAtOnce) {
    services.Analytics().SetRemote("RateUs_Active", true);
    services.Analytics().SetRemote("RateUs_Level", 4);
    // Raised while no OrvelEvent exists, so the instance created next cannot learn the settings
    // from the notice itself.
    RaiseCrashServiceInitialised();
    OrvelEvent* later = Create();
    EXPECT_TRUE(later->rateActive);
    EXPECT_EQ(later->rateUsLevel, 4);
    later->RateUs(4);
    EXPECT_EQ(promptsCreated, 1);
}

// The remote level is left absent, so the default of 5 applies and all three calls are at or above
// it. The flag saved by the first call is thus what stops the other two.
TEST_F(OrvelEventTest, ThePromptIsCreatedOnceEvenWithoutAStarTapped) {
    services.Analytics().SetRemote("RateUs_Active", true);
    OrvelEvent* orvel = Create();
    RaiseCrashServiceInitialised();
    orvel->RateUs(5);
    orvel->RateUs(6);
    orvel->RateUs(60);
    EXPECT_EQ(promptsCreated, 1);
    EXPECT_EQ(services.Analytics().FindEvents("RateUs_Show").size(), 1u);
}

// The flag and the event do not depend on a prompt being built; the absent template shows only as
// one log line.
TEST_F(OrvelEventTest, WithoutATemplateTheFlagIsStillSavedAndTheShowStillSent) {
    services.Analytics().SetRemote("RateUs_Active", true);
    OrvelEvent* orvel = Create();
    orvel->androidRate = nullptr;
    RaiseCrashServiceInitialised();
    LogCapture log;
    orvel->RateUs(5);
    EXPECT_EQ(SavedKeys::RateOk.Get(), 1);
    EXPECT_EQ(log.Count("no rating prompt template"), 1u);
    EXPECT_EQ(services.Analytics().FindEvents("RateUs_Show").size(), 1u);
}

TEST_F(OrvelEventTest, TheNoticeSubscriptionIsHeldOnceAndFollowsTheNewestInstance) {
    auto& notice = services.Ads().CrashServiceInitialised();
    // The baseline of subscribers that belong to others, so the checks below count the funnel's
    // own subscription.
    const size_t others = notice.Count();
    services.Analytics().SetRemote("RateUs_Active", true);
    OrvelEvent* first = Create();
    EXPECT_EQ(notice.Count(), others + 1);
    OrvelEvent* second = Create();
    EXPECT_EQ(notice.Count(), others + 1) << "the earlier subscription is removed first";
    EXPECT_EQ(OrvelEvent::Instance, second);

    RaiseCrashServiceInitialised();
    EXPECT_TRUE(second->rateActive);
    // The first instance still exists here but lost its subscription when the second was created,
    // so the notice passes it by.
    EXPECT_FALSE(first->rateActive);

    // Destroying the older instance must not clear Instance or remove the subscription, as both
    // now belong to the second. The frame after Destroy lets the destruction take effect before
    // the checks.
    Object::Destroy(first->gameObject());
    engine.Frame(kFrame);
    EXPECT_EQ(OrvelEvent::Instance, second);
    EXPECT_EQ(notice.Count(), others + 1) << "only its own destruction ends the newest one's subscription";
    Object::Destroy(second->gameObject());
    engine.Frame(kFrame);
    EXPECT_EQ(OrvelEvent::Instance, nullptr);
    EXPECT_EQ(notice.Count(), others);
}

// No PlatformServices is built here, so each operation has to cope with absent sinks. The rating
// gate still works on its defaults, off and level 5, and on the saved flag.
TEST(OrvelEventNoServices, OperationsSendNothingAndTheRatingFlagIsStillKept) {
    Engine engine;
    auto* orvel = GameObject::Create("OrvelEvent")->AddComponent<OrvelEvent>();
    orvel->Event("Shop_Open");
    orvel->EventLevel("Heart_Refill", 2);
    orvel->EventParam("a", "b", 1.0f, 2);
    orvel->TransactionEvent(10, "x");
    orvel->LogError(std::runtime_error("e"));
    orvel->AndroidRateUs(1);
    orvel->AdjustLevels();
    EXPECT_FALSE(orvel->rateActive);
    EXPECT_EQ(orvel->rateUsLevel, 5);
    // Switched on by hand, as there is no service to raise the notice that would normally do it.
    orvel->rateActive = true;
    int created = 0;
    // The template returns no object, and the call must still count as the one showing and save
    // the flag.
    orvel->androidRate = [&] {
        ++created;
        return nullptr;
    };
    orvel->RateUs(5);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(SavedKeys::RateOk.Get(), 1);
}

// The once-only flag lives in the device store: a restart (the store reopened from its file) keeps it.
TEST(OrvelEventRestart, APromptShownOnceIsNeverShownAgainAfterARestart) {
    // Declared outside the lambda so that the store file is still there when the second engine
    // opens it.
    TempDir dir;
    const std::string path = dir.File("store.db");
    int created = 0;
    // Each call is one whole run of the game: engine and services are built on the same store file
    // and destroyed on return. The remote switch is set again each time because it lives in the
    // services, not in the store.
    auto run = [&](int lvl) {
        Engine engine({.storePath = path});
        PlatformServices services(engine.mainThread(), AppSettings());
        services.Analytics().SetRemote("RateUs_Active", true);
        auto* orvel = GameObject::Create("OrvelEvent")->AddComponent<OrvelEvent>();
        orvel->androidRate = [&] {
            ++created;
            return nullptr;
        };
        services.Ads().Start(false);
        engine.Frame(kFrame);
        orvel->RateUs(lvl);
        engine.Frame(kFrame);
        return services.Analytics().FindEvents("RateUs_Show").size();
    };
    EXPECT_EQ(run(5), 1u);
    // Level 40 is well above the default of 5 and the switch is on, so the flag read back from the
    // file is what refuses the prompt.
    EXPECT_EQ(run(40), 0u);
    // The counter lives outside the runs, so it covers both of them.
    EXPECT_EQ(created, 1);
}

}  // namespace
