// ServiceWordsTest.cpp -- the platform-service words: each control word reaches its service, malformed lines
// fail with their usage, and failed expectations say what the records held.
#include "app/ServiceWords.h"

#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/ScenarioRunner.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Engine.h"

namespace {
// An engine with the services and a runner that knows their words.
struct Harness {
    // The ServiceWords temporary is gone when this statement ends, while the words it registers
    // run later from Run, so they must not depend on it still being alive.
    Harness() { ServiceWords(services).Register(runner); }
    // Gives 0 when the lines pass and 1 when one fails, as the tests below expect; the reason for
    // a failure ends up in `out`.
    int Run(const std::string& text) { return runner.RunText(text, "t.scn"); }
    void Frame() { engine.Frame(ScenarioRunner::kFrameTime); }

    // Declaration order matters here: `services` takes the engine's main thread and `runner` takes
    // both the engine and `out`, so each must come after what it is built from. Destruction runs
    // the other way round, runner before services and engine last.
    Engine engine;
    PlatformServices services{engine.mainThread(), AppSettings()};
    std::ostringstream out;
    ScenarioRunner runner{engine, out};
    Object listener;  // the object the asks' notice handlers are kept for
};

// Asks a service one question and gives its answer, as text, once the frames have delivered it.
using Ask = std::function<std::string(Harness&)>;

// The handler writes into a local by reference, so the answer has to arrive within the one frame
// run here. If none does, "unanswered" is returned and shows up as such in the failed comparison.
std::string Rewarded(Harness& h) {
    std::string got = "unanswered";
    h.services.Ads().RewardedResultHandlers().Add(&h.listener,
                                                  [&got](RewardedResult r) { got = ToString(r); });
    h.services.Ads().ShowRewarded(5, 0, "X2Value");
    h.Frame();
    return got;
}

// Joins the flag and the message, so one string checks both. Without a message the separating
// space stays, which is why the unbarred case expects "free " with a trailing blank.
std::string Barred(Harness& h) {
    std::string got = "unanswered";
    h.services.Analytics().IsPurchasingBarred(
        [&got](bool barred, const std::string& m) { got = (barred ? "barred " : "free ") + m; });
    h.Frame();
    return got;
}

// An empty purchase is enough, because the cases decide the verdict through the control word and
// not through the receipt.
std::string Verdict(Harness& h) {
    std::string got = "unanswered";
    h.services.Analytics().VerifyPurchase({}, [&got](bool v) { got = v ? "verified" : "refused"; });
    h.Frame();
    return got;
}

// A listener that writes every answer of the store into `got`, in both failure forms.
PurchaseListener Listener(std::string& got) {
    // Each callback keeps a reference to `got`, so the string must live as long as the store may
    // still call the listener. The text also tells which failure form ran: the plain one writes
    // just the reason, such as "UserCancelled", and the other adds the message, as in
    // "PaymentDeclined: card declined". If several callbacks run, the last one decides the result.
    PurchaseListener l;
    l.onInitialized = [&got](PurchaseService&) { got = "ok"; };
    l.onInitializeFailed = [&got](InitFailureReason r) { got = ToString(r); };
    l.onInitializeFailedWithMessage = [&got](InitFailureReason r, const std::string& m) {
        got = std::string(ToString(r)) + ": " + m;
    };
    l.processPurchase = [&got](const DeliveredPurchase& p) {
        got = "delivered " + p.product.id;
        return ProcessingResult::Complete;
    };
    l.onPurchaseFailed = [&got](const StoreProduct&, PurchaseFailureReason r) { got = ToString(r); };
    l.onPurchaseFailedWithDescription = [&got](const StoreProduct&, const PurchaseFailureDescription& d) {
        got = std::string(ToString(d.reason)) + ": " + d.message;
    };
    return l;
}

// `got` belongs to the caller because the listener stays in use after this returns: Purchase goes
// on to read the outcome of its purchase from the same string. The product is added before
// Initialise, and the frame lets the answer arrive.
std::string StoreInit(Harness& h, std::string& got) {
    h.services.Purchases().Configure();
    h.services.Purchases().AddProduct("hookle_1kgold", ProductType::Consumable);
    h.services.Purchases().Initialise(Listener(got));
    h.Frame();
    return got;
}

std::string Purchase(Harness& h) {
    std::string got = "unanswered";
    h.services.Purchases().SetInitialiseSucceeds();  // "iap init" is not under test here
    // The return value is ignored, but a successful start leaves "ok" in `got`. A purchase that
    // got no answer would therefore return "ok" here, not "unanswered".
    StoreInit(h, got);
    h.services.Purchases().StartPurchase("hookle_1kgold");
    h.Frame();
    return got;
}

// The exception's text is dropped, so a case can expect only that the start failed, not why.
std::string Platform(Harness& h) {
    std::string got = "unanswered";
    h.services.Services().Initialise(
        {"production"}, [&got] { got = "ok"; }, [&got](const std::exception&) { got = "failed"; });
    h.Frame();
    return got;
}

// The notice used here reports success only. A failed start is recognised by the absence of a call
// within the frame, so "silent" is an expected answer and not a placeholder as in the other asks.
std::string AdsStart(Harness& h) {
    std::string got = "silent";
    h.services.Ads().ServiceInitialised().Add(&h.listener, [&got] { got = "initialised"; });
    h.services.Ads().Start(false);
    h.Frame();
    return got;
}
}  // namespace

TEST(ServiceWords, ControlWordsSetTheNextAnswers) {
    // Cases with a single line check that the word changes the answer. Those that set a failure
    // and then take it back check that the later word wins: "iap verdict refused" followed by "iap
    // verdict verified" must give "verified".
    const struct {
        const char* lines;
        Ask ask;
        std::string expected;
    } cases[] = {
        {"ads result skipped", Rewarded, "skipped"},
        {"ads rewarded unavailable", Rewarded, "failed"},
        {"ads rewarded unavailable\nads rewarded available\nads result finished", Rewarded, "finished"},
        {"ads interstitial unready",
         [](Harness& h) { return h.services.Ads().IsInterstitialReady() ? "ready" : "unready"; }, "unready"},
        {"ads init failed", AdsStart, "silent"},
        {"ads init failed\nads init ok", AdsStart, "initialised"},
        {"iap barred \"region locked\"", Barred, "barred region locked"},
        {"iap barred\niap unbarred", Barred, "free "},
        {"iap verdict refused", Verdict, "refused"},
        {"iap verdict refused\niap verdict verified", Verdict, "verified"},
        {"iap init failed",
         [](Harness& h) {
             std::string got;
             return StoreInit(h, got);
         },
         "PurchasingUnavailable"},
        {"iap init failed AppNotKnown \"unknown app\"",
         [](Harness& h) {
             std::string got;
             return StoreInit(h, got);
         },
         "AppNotKnown: unknown app"},
        {"iap init failed\niap init ok",
         [](Harness& h) {
             std::string got;
             return StoreInit(h, got);
         },
         "ok"},
        {"iap next failed UserCancelled", Purchase, "UserCancelled"},
        {"iap next failed PaymentDeclined \"card declined\"", Purchase, "PaymentDeclined: card declined"},
        {"iap next failed Unknown\niap next delivered", Purchase, "delivered hookle_1kgold"},
        {"services init failed", Platform, "failed"},
        {"services init failed\nservices init ok", Platform, "ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // A new harness for each case keeps an answer set by one case from leaking into the next.
        Harness h;
        ASSERT_EQ(h.Run(c.lines), 0) << h.out.str();
        // Ask once per harness and run no frame afterwards: callbacks left in the services may
        // still refer to a string that was local to the ask.
        EXPECT_EQ(c.ask(h), c.expected);
    }
}

TEST(ServiceWords, RemoteSetIsReadAsTheKindAsked) {
    Harness h;
    // The value is escaped twice. After C++ has read the literal, the scenario line holds
    // "{\"count\":[1,2]}" in quotes, and the word must strip the quotes and backslashes to store
    // {"count":[1,2]}.
    ASSERT_EQ(
        h.Run("remote set Inter_Frequency 45.5\nremote set NoAdsLevelSettings \"{\\\"count\\\":[1,2]}\"\n"),
        0)
        << h.out.str();
    // The fallback 60 differs from the stored value, so a key that was not found cannot pass. 45.5
    // is exact in binary, which makes the plain equality valid.
    EXPECT_EQ(h.services.Analytics().GetFloat("Inter_Frequency", 60), 45.5f);
    EXPECT_EQ(h.services.Analytics().GetString("NoAdsLevelSettings", ""), R"({"count":[1,2]})");
}

TEST(ServiceWords, MalformedLinesFailWithTheirUsage) {
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"remote set OnlyKey", "usage: remote set KEY VALUE"},
        {"ads rewarded maybe", "usage: ads rewarded available|unavailable"},
        {"ads result watched", "usage: ads result finished|skipped|failed"},
        {"ads interstitial", "usage: ads interstitial ready|unready"},
        {"iap verdict yes", "usage: iap verdict verified|refused"},
        {"iap next failed Tired", "REASON one of PurchasingUnavailable|"},
        {"iap next lost", "usage: iap next delivered"},
        {"iap init failed Tired", "REASON one of PurchasingUnavailable|NoProductsAvailable|AppNotKnown"},
        {"expect event", "usage: expect event NAME [level N]"},
        {"expect event X level seven", "usage: expect event NAME [level N]"},
        {"expect report won 3 Level", "usage: expect report started|completed|failed LEVEL ID"},
        {"expect transaction many Shop", "usage: expect transaction AMOUNT SOURCE"},
        {"events clear now", "usage: events clear"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Harness h;
        EXPECT_EQ(h.Run(c.line), 1);
        // `reason` need only be part of the output, so a case can give just the start of a long
        // list of reasons, as "iap next failed Tired" does.
        EXPECT_NE(h.out.str().find(c.reason), std::string::npos) << h.out.str();
    }
}

// The expectations look at both analytics sinks since the last clear and say what they found instead.
TEST(ServiceWords, ExpectationsPassOnTheRecordsAndOtherwiseSayWhatTheyFound) {
    const struct {
        const char* line;
        // Also sets the expected result: nullptr wants 0 from Run, and a text wants 1 together
        // with that text in the output.
        const char* found;  // nullptr: the line passes
    } cases[] = {
        {"expect event rw_tapped_X2Value level 7", nullptr},
        {"expect event crash_only level 4", nullptr},
        {"expect event crash_only", nullptr},
        {"expect event rw_tapped_X2Value level 8", "found analytics level 7"},
        {"expect event missing", "found none; events seen: crash_only, rw_tapped_X2Value"},
        {"expect no event missing", nullptr},
        {"expect no event crash_only", "expected no event crash_only, found crash_reports level 4"},
        {"expect report completed 7 4", nullptr},
        {"expect report completed 7 5", "found 7 \"4\""},
        {"expect report failed 7 4", "found none"},
        {"expect transaction 120 LevelEnd", nullptr},
        {"expect transaction -120 LevelEnd", "found 120 LevelEnd"},
        {"events clear\nexpect no event rw_tapped_X2Value\nexpect event crash_only",
         "found no events at all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Harness h;
        // Each record serves particular cases. This event goes in through analytics and crash_only
        // through the crash reports alone, so finding both shows that the two sinks are searched;
        // the level of the latter comes from its "LEVEL" parameter. All of them are recorded
        // before Run, because the last case clears them and then expects nothing to be left.
        h.services.Analytics().Event("rw_tapped_X2Value", 7);
        h.services.CrashReports().LogEvent("crash_only", {{"LEVEL", 4}});
        h.services.Analytics().LevelCompleted(7, "4", {{"Level_Time", 12.5}});
        h.services.Analytics().Transaction("Gold", 7, 120, 1120, "LevelEnd");
        EXPECT_EQ(h.Run(c.line), c.found ? 1 : 0) << h.out.str();
        if (c.found) {
            EXPECT_NE(h.out.str().find(c.found), std::string::npos) << h.out.str();
        }
    }
}

TEST(ServiceWords, PrintEventsWritesOneJsonLinePerRecordWithoutSecrets) {
    Harness h;
    h.services.Analytics().VerifyPurchase({1.99f, "USD", 1.99f, "receipt-text", "hookle_1kgold", "shop"},
                                          nullptr);
    h.services.Attribution().TrackRevenue("zfzxn9", 1.99, "USD");
    ASSERT_EQ(h.Run("print events"), 0);
    std::istringstream lines(h.out.str());
    std::vector<Json> printed;
    // Every line must parse as JSON by itself, so a record spread over two lines or a stray
    // heading would fail the test here.
    for (std::string line; std::getline(lines, line);) printed.push_back(Json::parse(line));
    EXPECT_EQ(Json(printed), h.services.Recorder().ToJson());
    // The comparison above would still hold if the recorder itself kept the receipt, since both
    // sides would contain it. Hence the separate searches of the raw text.
    EXPECT_EQ(h.out.str().find("receipt-text"), std::string::npos);
    EXPECT_EQ(h.out.str().find("zfzxn9"), std::string::npos);
}
