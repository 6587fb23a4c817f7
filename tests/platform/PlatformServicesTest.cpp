// PlatformServicesTest.cpp -- the owner of the run's services: the published instance, shared records and
// events file, pickers by name, the remote file given at start, and every answer arriving on a later engine
// frame.
#include "platform/PlatformServices.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {
AppSettings TestSettings() {
    return AppSettings::FromJson(Json::parse(R"({"supportAddress": "support@hooklepuzzle.com",
        "packageIdentifier": "com.hooklepuzzle.hookle", "servicesEnvironment": "production",
        "attributionTokens": {"hookle_1kgold": "zfzxn9"}})"),
                                 "test");
}
}  // namespace

TEST(PlatformServices, PublishesItselfWhileAlive) {
    MainThreadQueue queue;
    EXPECT_EQ(PlatformServices::current, nullptr);
    {
        PlatformServices services(queue, TestSettings());
        EXPECT_EQ(PlatformServices::current, &services);
        EXPECT_EQ(services.Settings().AttributionToken("hookle_1kgold"), "zfzxn9");
    }
    EXPECT_EQ(PlatformServices::current, nullptr);
}

TEST(PlatformServices, ServicesShareOneRecordAndTheEventsFile) {
    TempFolder dir;
    std::string path = dir.File("events.jsonl");
    MainThreadQueue queue;
    PlatformServices services(queue, TestSettings(), {.eventsFile = path});

    services.Analytics().VerifyPurchase({1.99f, "USD", 1.99f, "receipt-text", "hookle_1kgold", "shop"},
                                        nullptr);
    services.Attribution().TrackRevenue(services.Settings().AttributionToken("hookle_1kgold"), 1.99, "USD");
    services.Haptics().Play(HapticPreset::Success);
    services.Ads().Start(false);
    queue.Drain();

    auto& records = services.Recorder().Records();
    ASSERT_EQ(records.size(), 7u);  // verify, revenue, play, start; verdict and the two start notices
    EXPECT_EQ(records[0].params["packageIdentifier"], "com.hooklepuzzle.hookle");
    auto lines = TempFolder::Lines(path);
    ASSERT_EQ(lines.size(), records.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(Json::parse(lines[i]), services.Recorder().ToJson()[i]);
    std::string text = TempFolder::Text(path);
    EXPECT_EQ(text.find("receipt-text"), std::string::npos);
    EXPECT_EQ(text.find("zfzxn9"), std::string::npos);
}

TEST(PlatformServices, PickersAreMadeOncePerName) {
    MainThreadQueue queue;
    PlatformServices services(queue, AppSettings());
    ColorPicker& background = services.Picker("picker");
    EXPECT_EQ(&services.Picker("picker"), &background);
    EXPECT_NE(&services.Picker("picker2"), &background);
    EXPECT_EQ(services.Picker("picker2").Name(), "picker2");
}

TEST(PlatformServices, RemoteFileGivenAtStartIsLoadedAndABadOneKeepsTheDefaults) {
    TempFolder dir;
    MainThreadQueue queue;
    {
        PlatformServices services(queue, AppSettings(),
                                  {.remoteFile = dir.Write("remote.json", R"({"Inter_First_Level": 3})")});
        EXPECT_EQ(services.Analytics().GetInt("Inter_First_Level", 6), 3);
    }
    const std::string bad =
        dir.Write("broken.json", "{\n  \"Inter_First_Level\": 3\n  \"RateUs_Level\": 2\n}");
    LogCapture log;
    PlatformServices services(queue, AppSettings(), {.remoteFile = bad});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(bad + ":3:")) << log.Lines()[0];
    EXPECT_EQ(services.Analytics().GetInt("Inter_First_Level", 6), 6);
    EXPECT_EQ(services.Analytics().GetInt("RateUs_Level", 5), 5);
}

namespace {
// The handler of one answer, with the component that asked: a notice keeps its handlers for a subscriber.
struct Heard {
    Object* asker;
    std::function<void()> fn;
    void operator()() const { fn(); }
};

// Asks one service a question from inside an engine frame and notes the frame on which the answer came.
class Asker : public Component {
public:
    std::function<void(PlatformServices&, Heard)> ask;
    uint64_t askedOn = 0, answeredOn = 0;

    void Update() override {
        if (askedOn != 0) return;
        askedOn = Engine::current->frameCount();
        ask(*PlatformServices::current,
            {this, BindWeak(this, [this] { answeredOn = Engine::current->frameCount(); })});
    }
};
}  // namespace

// Each service that answers does so through the engine's main-thread queue: never inside the call, and on a
// later frame, and the answer is recorded after the call.
TEST(PlatformServices, EveryAnswerArrivesOnALaterFrameAfterItsCall) {
    struct Case {
        const char* label;
        std::function<void(PlatformServices&, Heard)> ask;
    };
    const Case cases[] = {
        {"offer eligibility",
         [](PlatformServices& s, Heard h) {
             s.Analytics().IsOfferEligible("app_opened", 100, [h](bool) { h(); });
         }},
        {"purchase barring",
         [](PlatformServices& s, Heard h) {
             s.Analytics().IsPurchasingBarred([h](bool, const std::string&) { h(); });
         }},
        {"verification",
         [](PlatformServices& s, Heard h) { s.Analytics().VerifyPurchase({}, [h](bool) { h(); }); }},
        {"ads start",
         [](PlatformServices& s, Heard h) {
             s.Ads().ServiceInitialised().Add(h.asker, h);
             s.Ads().Start(false);
         }},
        {"crash service start",
         [](PlatformServices& s, Heard h) {
             s.Ads().CrashServiceInitialised().Add(h.asker, h);
             s.Ads().Start(false);
         }},
        {"rewarded result",
         [](PlatformServices& s, Heard h) {
             s.Ads().RewardedResultHandlers().Add(h.asker, [h](RewardedResult) { h(); });
             s.Ads().ShowRewarded(5, 0, "X2Value");
         }},
        {"interstitial shown",
         [](PlatformServices& s, Heard h) {
             s.Ads().InterstitialShown().Add(h.asker, h);
             s.Ads().ShowInterstitial(1);
         }},
        {"store initialised",
         [](PlatformServices& s, Heard h) {
             s.Purchases().Configure();
             s.Purchases().AddProduct("hookle_1kgold", ProductType::Consumable);
             s.Purchases().Initialise({.onInitialized = [h](PurchaseService&) { h(); }});
         }},
        {"purchase failed",
         [](PlatformServices& s, Heard h) {
             s.Purchases().Initialise(
                 {.onPurchaseFailed = [h](const StoreProduct&, PurchaseFailureReason) { h(); }});
             s.Purchases().StartPurchase("hookle_1kgold");
         }},
        {"services platform",
         [](PlatformServices& s, Heard h) { s.Services().Initialise({"production"}, h, nullptr); }},
        {"colour picked",
         [](PlatformServices& s, Heard h) {
             s.Picker("picker").Changed().Add(h.asker, [h](PickerColor) { h(); });
             s.Picker("picker").SetColor({0, 1, 0, 1});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Engine engine;
        PlatformServices services(engine.mainThread(), AppSettings());
        engine.scenes().Register(0, "Scene", [] { GameObject::Create("asker")->AddComponent<Asker>(); });
        engine.LoadSceneNow(0);
        Asker* asker = GameObject::Find("asker")->GetComponent<Asker>();
        asker->ask = c.ask;

        engine.Frame(1.0f / 60.0f);
        ASSERT_NE(asker->askedOn, 0u);
        EXPECT_EQ(asker->answeredOn, 0u) << "answered inside the call";
        const size_t recordedByTheCall = services.Recorder().Records().size();
        for (int i = 0; i < 3 && asker->answeredOn == 0; ++i) engine.Frame(1.0f / 60.0f);
        EXPECT_GT(asker->answeredOn, asker->askedOn);
        EXPECT_GT(services.Recorder().Records().size(), recordedByTheCall) << "the answer was not recorded";
        engine.Shutdown();
    }
}

namespace {
// A level-scene component that subscribes to the advertising notices and, like a careless component, never
// removes its handlers; `heard` lives in the test, so a call after its scene has gone is seen, not undefined.
class CarelessSubscriber : public Component {
public:
    int* heard = nullptr;
    void Awake() override {
        AdsService& ads = PlatformServices::current->Ads();
        ads.InterstitialShown().Add(this, [this] { ++*heard; });
        ads.RewardedResultHandlers().Add(this, [this](RewardedResult) { ++*heard; });
        ads.ServiceInitialised().Add(this, [this] { ++*heard; });
    }
};
}  // namespace

// The services live for the whole run, the subscriber only as long as its scene: once the scene is unloaded,
// notices raised later call nothing, and the services hold no handlers for it.
TEST(PlatformServices, ANoticeRaisedAfterItsSubscribersSceneHasGoneCallsNothing) {
    Engine engine;
    PlatformServices services(engine.mainThread(), AppSettings());
    int heard = 0;
    engine.scenes().Register(3, "Level", [&heard] {
        GameObject::Create("subscriber")->AddComponent<CarelessSubscriber>()->heard = &heard;
    });
    engine.scenes().Register(2, "Map", [] { GameObject::Create("map"); });
    engine.LoadSceneNow(3);
    AdsService& ads = services.Ads();
    ads.ShowInterstitial(1);
    engine.Frame(1.0f / 60.0f);
    ASSERT_EQ(heard, 1) << "the subscriber hears notices while its scene is loaded";

    engine.LoadSceneNow(2);
    ASSERT_EQ(GameObject::Find("subscriber"), nullptr);
    ads.ShowInterstitial(1);
    ads.ShowRewarded(5, 0, "X2Value");
    ads.Start(false);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(services.Recorder().Count("ads", "interstitial_shown"), 2u) << "the notices were raised";
    EXPECT_EQ(ads.InterstitialShown().Count(), 0u);
    EXPECT_EQ(ads.RewardedResultHandlers().Count(), 0u);
    EXPECT_EQ(ads.ServiceInitialised().Count(), 0u);
    engine.Shutdown();
}
