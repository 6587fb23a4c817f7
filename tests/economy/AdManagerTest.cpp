// AdManagerTest.cpp -- the ad manager: reading the remote offer schedule (short, malformed, long), when the
// offer is due, the single instance, rewarded results and the rewards they run (again on a second Finished,
// never for a gone owner), no-ads at start and its removal, and the offer's pictures by step.
#include "economy/AdManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "platform/PlatformServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "screens/LevelScreenFixture.h"

namespace {

// Tests the ad manager in three settings: its static schedule functions alone, a manager created
// by hand in a bare engine, and one beside a level screen that shows the offer. In a run, a few
// frames let the manager start, a request stores its reward and shows a video, and the result
// reaches the manager through the ad service, which the tests steer. What the manager asked of ads
// and analytics is then read back from the recorder.
constexpr float kFrame = 1.0f / 60.0f;
// A schedule has nine entries: eight counts at which the offer comes, then the period at which it
// repeats after the eighth.
const std::vector<int> kNineZeros(9, 0);

// ---- The schedule ----------------------------------------------------------------------------------------

struct ScheduleCase {
    const char* what;
    const char* text;
    std::vector<int> schedule;
    // The number of lines the read must write. When it is not 0, they must name the setting.
    size_t logLines;
};

// An empty text and an object without the count member are quiet. A short list keeps its entries
// and is padded, and an empty list counts as short. One entry of the wrong kind drops the list as
// a whole: [1,"two",3] gives nine zeros, not 1, 0, 3.
TEST(AdManagerSchedule, RemoteTextsGiveNineEntriesWithOneLineForEachUnusableText) {
    const ScheduleCase cases[] = {
        {"empty: the nine zeros, quietly", "", kNineZeros, 0},
        {"nine entries as they are",
         R"({"count":[2,4,6,8,10,12,14,16,5]})",
         {2, 4, 6, 8, 10, 12, 14, 16, 5},
         0},
        {"past the ninth ignored", R"({"count":[1,2,3,4,5,6,7,8,9,10,11]})", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
        {"short: padded with zeros", R"({"count":[3,6]})", {3, 6, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"an empty list: all zeros", R"({"count":[]})", kNineZeros, 1},
        {"not JSON: the nine zeros", "{count: [1,2", kNineZeros, 1},
        {"not a list of integers: the nine zeros", R"({"count":[1,"two",3]})", kNineZeros, 1},
        {"no count member: the nine zeros", R"({"other":1})", kNineZeros, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(AdManager::ReadSchedule(c.text), c.schedule);
        EXPECT_EQ(log.Lines().size(), c.logLines);
        if (c.logLines > 0) {
            EXPECT_TRUE(log.Contains("NoAdsLevelSettings"));
        }
    }
}

// The counts 1..limit at which the offer is due.
std::set<int> DueCounts(const std::vector<int>& levels, int limit = 40) {
    std::set<int> due;
    // The default limit of 40 leaves room for several repeats: after an eighth count of 16 with
    // period 5 come 21, 26, 31 and 36, while 41 is out of range.
    for (int c = 1; c <= limit; ++c)
        if (AdManager::OfferDue(c, levels)) due.insert(c);
    return due;
}

// A count is due when it equals one of the first eight entries, or when it lies past the eighth by
// a multiple of a positive period. With 16 and 5, count 21 is due because 21 - 16 = 5.
TEST(AdManagerSchedule, TheOfferComesAtTheListedCountsThenEveryPeriodAfterTheEighth) {
    EXPECT_EQ(DueCounts({2, 4, 6, 8, 10, 12, 14, 16, 5}),
              (std::set<int>{2, 4, 6, 8, 10, 12, 14, 16, 21, 26, 31, 36}))
        << "the period (5) is not a count of its own";
    EXPECT_EQ(DueCounts({1, 2, 3, 5, 8, 13, 21, 34, 0}), (std::set<int>{1, 2, 3, 5, 8, 13, 21, 34}))
        << "a period of 0: no repeats";
    EXPECT_EQ(DueCounts({1, 2, 3, 4, 5, 6, 7, 8, -3}), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}))
        << "a negative period: no repeats";
    EXPECT_TRUE(DueCounts(kNineZeros).empty()) << "the default never offers";
    EXPECT_TRUE(DueCounts({2, 4, 6}).empty()) << "a short working list never matches";
    // Entries at the ends of the int range (outside input) neither overflow nor match by accident.
    EXPECT_TRUE(DueCounts({0, 0, 0, 0, 0, 0, 0, INT_MIN, INT_MAX}).empty());
    // INT_MAX - INT_MIN is 4294967295, which does not fit a 32-bit int. It is odd, so a period of
    // 2 does not reach it and the period of 1 on the next line does.
    EXPECT_FALSE(AdManager::OfferDue(INT_MAX, {0, 0, 0, 0, 0, 0, 0, INT_MIN, 2}));
    EXPECT_TRUE(AdManager::OfferDue(INT_MAX, {0, 0, 0, 0, 0, 0, 0, INT_MIN, 1}));
}

// ---- The manager in a run ------------------------------------------------------------------------------

// A component that stands for a reward's owner (a screen of some scene).
class RewardOwner : public Component {
public:
    int paid = 0;
    // -1 means that no indexed reward has run yet.
    int lastIndex = -1;
};

// Gives each test an engine and services but no manager, so a test can set Prefs and remote values
// before it calls Create.
class AdManagerRun : public ::testing::Test {
protected:
    AdManager* Create() {
        AdManager* made = GameObject::Create("AdManager")->AddComponent<AdManager>();
        // Stands in for the real banner frame with an empty object and counts how often one is
        // built. It is set before the first frame, when the manager starts and may already want a
        // banner.
        made->bannerCanvasTemplate = [this] {
            ++bannersBuilt;
            return GameObject::Create("bannerCanvas");
        };
        return made;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    size_t Calls(std::string_view call) { return services.Recorder().Find("ads", std::string(call)).size(); }
    // Shows a video whose result the control surface then reports.
    void Answer(RewardedResult result) {
        // The result is chosen before the video is shown, because the service reports it without
        // further help. CallRewarded stores no reward, so what runs afterwards is the one from the
        // last Event or EventInt.
        services.Ads().SetRewardedResult(result);
        AdManager::instance->CallRewarded(AdRewardCategory::Other, AdRewardSource::Other, "Again");
        Frames(1);
    }

    Engine engine;
    PlatformServices services{engine.mainThread(), AppSettings()};
    int bannersBuilt = 0;
};

TEST_F(AdManagerRun, ALaterCopyDestroysItselfAndTheFirstStaysWithTheService) {
    AdManager* first = Create();
    Frames(2);
    EXPECT_EQ(AdManager::instance.get(), first);
    EXPECT_TRUE(first->canShowAd);
    EXPECT_EQ(bannersBuilt, 1);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> copy(Create()->gameObject());
    Frames(2);
    EXPECT_FALSE(copy) << "the copy is gone";
    EXPECT_EQ(AdManager::instance.get(), first);
    EXPECT_EQ(Calls("start"), 1u) << "the copy starts nothing";
    // A second handler would make each video result count twice.
    EXPECT_EQ(services.Ads().RewardedResultHandlers().Count(), 1u) << "and adds no handler";
    EXPECT_EQ(bannersBuilt, 1);
}

TEST_F(AdManagerRun, OnlyFinishedRunsTheStoredRewardAndASecondFinishedRunsItAgain) {
    Create();
    Frames(2);
    RewardOwner* owner = GameObject::Create("owner")->AddComponent<RewardOwner>();
    services.Ads().SetRewardedResult(RewardedResult::Skipped);
    // BindWeak ties the reward to its owner, so it runs only while the owner exists. The 9 is the
    // level that the events below must carry.
    AdManager::instance->Event(BindWeak(owner, [owner] { ++owner->paid; }), "Heart", 9,
                               AdRewardCategory::Other, AdRewardSource::Other);
    Frames(1);
    EXPECT_EQ(owner->paid, 0);
    Answer(RewardedResult::Failed);
    EXPECT_EQ(owner->paid, 0);
    Answer(RewardedResult::Finished);
    EXPECT_EQ(owner->paid, 1) << "a video without a reward of its own pays the request stored last";
    Answer(RewardedResult::Finished);
    EXPECT_EQ(owner->paid, 2);
    // The events carry the placement of the stored request and its level.
    bool skipped = false;
    // The event name is the result followed by the stored placement. value() supplies a fallback,
    // so an event without these parameters is passed over instead of throwing.
    for (const CallRecord& r : services.Recorder().Find("analytics", "event"))
        if (r.params.value("name", "") == "rw_skipped_Heart" && r.params.value("level", 0) == 9)
            skipped = true;
    EXPECT_TRUE(skipped);
}

TEST_F(AdManagerRun, EventIntHandsBackItsIndexAndReplacesThePlainReward) {
    Create();
    Frames(2);
    RewardOwner* owner = GameObject::Create("owner")->AddComponent<RewardOwner>();
    AdManager::instance->Event(BindWeak(owner, [owner] { ++owner->paid; }), "Plain", 1,
                               AdRewardCategory::Other, AdRewardSource::Other);
    Frames(1);
    AdManager::instance->EventInt(BindWeak(owner, [owner](int i) { owner->lastIndex = i; }), 3, "Indexed", 1,
                                  AdRewardCategory::Cosmetic, AdRewardSource::Shop);
    Frames(1);
    // Still 1 after the second video: the indexed request took the plain reward's place and did
    // not add to it.
    EXPECT_EQ(owner->paid, 1);
    EXPECT_EQ(owner->lastIndex, 3);
    const auto shown = services.Recorder().Find("ads", "show_rewarded");
    // Also guards the reads of shown[1] below.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].params["category"], 1);
    EXPECT_EQ(shown[1].params["source"], 1);
    EXPECT_EQ(shown[1].params["placement"], "Indexed");
}

TEST_F(AdManagerRun, ARewardWhoseOwnerIsGoneDoesNothing) {
    Create();
    Frames(2);
    // A presenter that does nothing leaves the video without a result until EndRewarded gives one,
    // which makes time to destroy the owner in between.
    services.Ads().SetPresenter([](const AdShowing&) {});  // the video stays open
    GameObject* screen = GameObject::Create("screen");
    RewardOwner* owner = screen->AddComponent<RewardOwner>();
    // Kept in the test and not in the owner, so it can be read after the owner is gone.
    int paid = 0;
    AdManager::instance->Event(BindWeak(owner, [&paid] { ++paid; }), "Heart", 1, AdRewardCategory::Other,
                               AdRewardSource::Other);
    Object::Destroy(screen);
    // Lets the destruction finish before the result arrives; the order of these two is what the
    // test is about.
    Frames(1);
    services.Ads().EndRewarded(RewardedResult::Finished);
    Frames(1);
    EXPECT_EQ(paid, 0);
    services.Ads().SetPresenter({});
}

TEST_F(AdManagerRun, NoVideoAvailableShowsNothingSendsNothingAndPaysNothing) {
    Create();
    Frames(2);
    services.Recorder().Clear();  // the banner's event
    services.Ads().SetRewardedAvailable(false);
    int paid = 0;
    // This reward has no owner, so it can stay unpaid only because no video was shown.
    AdManager::instance->Event([&paid] { ++paid; }, "Heart", 1, AdRewardCategory::Other,
                               AdRewardSource::Other);
    EXPECT_FALSE(AdManager::instance->RwReady());
    Frames(1);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(Calls("show_rewarded"), 0u);
    EXPECT_TRUE(services.Recorder().Find("analytics", "event").empty());
}

TEST_F(AdManagerRun, ADailyNoAdsAtStartKeepsEveryAdAwayUntilEnableAds) {
    Prefs::SetInt("PlayerNoAds_Daily", 1);
    // With this frequency and level the interstitial is shown once EnableAds has run, so before
    // that only the no-ads key holds it back.
    services.Analytics().SetRemoteText("Inter_Frequency", "0");
    Prefs::SetInt("LEVEL", 20);
    AdManager* ads = Create();
    Frames(3);
    EXPECT_TRUE(ads->hasNoAds);
    EXPECT_FALSE(ads->canShowAd);
    EXPECT_EQ(Calls("load_banner"), 0u);
    ads->CallInterstital(InterstitialSource::Restart);
    EXPECT_EQ(Calls("show_interstitial"), 0u);
    ads->EnableAds();
    // EnableAds loads the banner within the call, without waiting for a frame.
    EXPECT_EQ(Calls("load_banner"), 1u);
    Frames(2);
    ads->CallInterstital(InterstitialSource::Restart);
    const auto shown = services.Recorder().Find("ads", "show_interstitial");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].params["source"], 3);
    // Only the interstitial that was shown is counted; the refused one left no trace.
    EXPECT_EQ(Prefs::GetInt("InterCount", 0), 1);
}

TEST_F(AdManagerRun, RemoveAllAdsTakesTheBannerDownAndRefusesTheReadyInterstitial) {
    services.Analytics().SetRemoteText("Inter_Frequency", "0");
    Prefs::SetInt("LEVEL", 20);
    AdManager* ads = Create();
    Frames(3);
    // Makes sure an ad was ready, so that the refusal below comes from the removal and not from a
    // missing ad.
    ASSERT_TRUE(ads->adReady);
    ASSERT_TRUE(ads->bannerCanvas);
    ads->RemoveAllAds();
    // The frame object goes away at the end of a frame, so its Ref is checked only after one.
    Frames(1);
    EXPECT_FALSE(ads->bannerCanvas);
    EXPECT_EQ(Calls("hide_banner"), 1u);
    EXPECT_EQ(Calls("destroy_banner"), 1u);
    ads->CallInterstital(InterstitialSource::LevelComplete);
    EXPECT_EQ(Calls("show_interstitial"), 0u);
}

TEST_F(AdManagerRun, TheDeveloperSwitchPutsTheBannerUpEvenWithNoAdsAndWithoutTheRemoteSettings) {
    // The owned key and the remote switch below would each keep the banner away, and the developer
    // call has to override both.
    Prefs::SetInt("PlayerNoAds", 1);
    services.Analytics().SetRemote("orvel_banner_active", false);
    AdManager* ads = Create();
    Frames(2);
    ASSERT_FALSE(ads->canShowAd);
    ads->SpecialEditor();
    EXPECT_TRUE(ads->canShowAd);
    EXPECT_TRUE(ads->CounterOpen);
    EXPECT_TRUE(ads->bannerCanvas);
    EXPECT_EQ(Calls("load_banner"), 1u);
    Ref<GameObject> first = ads->bannerCanvas;
    ads->SpecialEditor();
    Frames(1);
    // One for each developer call; start-up built none, because ads were off.
    EXPECT_EQ(bannersBuilt, 2);
    EXPECT_FALSE(first) << "a second start replaces the frame, it does not stack a second one";
    EXPECT_TRUE(ads->bannerCanvas);
}

// ---- The offer's pictures on the level screen ------------------------------------------------------------

class AdManagerOffer : public LevelScreenFixture {
protected:
    // A level screen with the offer's objects, whose lists name each step's pictures, and an ad manager
    // that shows an interstitial (and so the offer) on every restart.
    void SetUp() override {
        // The base class prepares the services and the level screen's surroundings, so it has to
        // run before anything here uses them.
        LevelScreenFixture::SetUp();
        services.Analytics().SetRemoteText("Inter_Frequency", "0");
        // Counts 1 to 8 and then a period of 1, so the offer is due at each interstitial.
        services.Analytics().SetRemoteText("NoAdsLevelSettings", R"({"count":[1,2,3,4,5,6,7,8,1]})");
        Prefs::SetInt("LEVEL", 20);
        GameObject::Create("AdManager")->AddComponent<AdManager>();
        Frames(3);
    }
    void OpenScreen(size_t pictures) {
        // LoadLevel provides the screen behind ui; the lines below give it simple offer objects in
        // place of its own.
        LoadLevel();
        ui->noAdsPanel = GameObject::Create("noAdsPanel");
        // Starts hidden, so finding it active later means that the offer opened it.
        ui->noAdsPanel->SetActive(false);
        ui->noAdsSpritesButton = RectTransform::Create("offer")->gameObject()->AddComponent<Image>();
        ui->noAdsBtn = RectTransform::Create("noAdsBtn")->gameObject();
        ui->noAdsBtn->AddComponent<Image>();
        ui->noAdsSprites.clear();
        ui->noAdsIconSprites.clear();
        // Each name carries its index, so the sprite set on an image tells which step chose it.
        for (size_t i = 0; i < pictures; ++i) {
            ui->noAdsSprites.push_back("offer" + std::to_string(i));
            ui->noAdsIconSprites.push_back("icon" + std::to_string(i));
        }
    }
    void ShowInterstitial() {
        AdManager::instance->CallInterstital(InterstitialSource::Restart);
        // The offer follows the interstitial and is not open when the call returns, so two frames
        // run first.
        Frames(2);
    }
};

TEST_F(AdManagerOffer, EachOfferShowsItsStepsPicturesAndFromTheEighthOnTheLast) {
    OpenScreen(8);
    // Ten offers over eight pictures: steps 8 and 9 repeat the last one instead of reading past
    // the list.
    const std::vector<std::string> expected{"offer0", "offer1", "offer2", "offer3", "offer4",
                                            "offer5", "offer6", "offer7", "offer7", "offer7"};
    for (size_t step = 0; step < expected.size(); ++step) {
        SCOPED_TRACE(step);
        ShowInterstitial();
        EXPECT_TRUE(ui->noAdsPanel->activeSelf());
        EXPECT_EQ(ui->noAdsSpritesButton->sprite(), expected[step]);
        // substr(5) drops the word "offer": "offer7" leaves "7", and the button must show "icon7".
        EXPECT_EQ(ui->noAdsBtn->GetComponent<Image>()->sprite(), "icon" + expected[step].substr(5));
        EXPECT_EQ(Prefs::GetInt("InterCountOffer", 0), static_cast<int>(step) + 1);
        // Closed and blanked after each step, so the next one cannot pass on what this one left
        // behind.
        ui->noAdsPanel->SetActive(false);
        ui->noAdsSpritesButton->SetSprite("");
        ui->noAdsBtn->GetComponent<Image>()->SetSprite("");
    }
}

TEST_F(AdManagerOffer, AShortPictureListSkipsThePictureWithOneLineAndStillOffers) {
    OpenScreen(2);
    Prefs::SetInt("InterCountOffer", 0);
    // The running manager keeps its own count, so the field is set as well as the saved key. Step
    // 5 lies past both two-picture lists, and each must log its own line.
    AdManager::instance->interCountOffer = 5;
    LogCapture log;
    ShowInterstitial();
    EXPECT_TRUE(ui->noAdsPanel->activeSelf());
    EXPECT_EQ(log.Count("noAdsSprites"), 1u);
    EXPECT_EQ(log.Count("noAdsIconSprites"), 1u);
    // The step moves on from 5 to 6 even though no picture could be set.
    EXPECT_EQ(Prefs::GetInt("InterCountOffer", 0), 6);
}

TEST_F(AdManagerOffer, AnOwnedNoAdsKeyOrTheScreensSwitchOffShowsNoOffer) {
    OpenScreen(8);
    Prefs::SetInt("PlayerNoAds", 0);  // presence alone counts
    ShowInterstitial();
    EXPECT_FALSE(ui->noAdsPanel->activeSelf());
    // Removed so that the second interstitial tests the screen's switch alone.
    Prefs::DeleteKey("PlayerNoAds");
    ui->adsEnable = false;
    ShowInterstitial();
    EXPECT_FALSE(ui->noAdsPanel->activeSelf());
    // An offer that was not shown does not use up a step, so the next one would still begin with
    // the first picture.
    EXPECT_EQ(Prefs::GetInt("InterCountOffer", 0), 0);
    EXPECT_EQ(Prefs::GetInt("InterCount", 0), 2) << "the interstitials themselves were shown";
}

}  // namespace
