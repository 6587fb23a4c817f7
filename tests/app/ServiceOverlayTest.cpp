// ServiceOverlayTest.cpp -- the window's ad and store panels as the services' presenter: countdowns in real
// time, the answers each button gives, and that removing the overlay leaves nothing open.
#include "app/ServiceOverlay.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
// Joins one ads service and one purchase service to a single overlay over a shared queue.
// Declaration order matters: the services are built from the queue and recorder, and the overlay
// from the services, so each must come after what it refers to. A test presses the overlay's
// buttons, drains the queue, then reads the answers from the three recording members.
struct OverlayHarness {
    MainThreadQueue queue;
    CallRecorder recorder;
    AdsService ads{queue, recorder};
    PurchaseService store{queue, recorder};
    ServiceOverlay overlay{ads, store};
    std::vector<RewardedResult> rewarded;
    int interstitials = 0;
    std::vector<std::string> heard;
    Object listener;  // the object the harness's notice handlers are kept for

    OverlayHarness() {
        overlay.SetInstalled(true);
        // The handlers capture this harness by address, so it has to stay where it was built; a
        // copy's handlers would still record into the first one.
        ads.RewardedResultHandlers().Add(&listener, [this](RewardedResult r) { rewarded.push_back(r); });
        ads.InterstitialShown().Add(&listener, [this] { ++interstitials; });
    }

    // Leaves the store panel open on a purchase that has no answer yet. The listener only writes
    // down what it is told, so a test can compare the whole list with the one line it expects.
    void OpenStore() {
        store.Configure();
        store.AddProduct("hookle_1kgold", ProductType::Consumable);
        store.SetLocalizedPrice("hookle_1kgold", 0.99f, "GBP");
        PurchaseListener l;
        l.processPurchase = [this](const DeliveredPurchase& p) {
            heard.push_back("delivered " + p.product.id);
            return ProcessingResult::Complete;
        };
        l.onPurchaseFailed = [this](const StoreProduct& p, PurchaseFailureReason r) {
            heard.push_back("failed " + p.id + " " + ToString(r));
        };
        store.Initialise(l);
        // Whatever initialising queued runs before the purchase starts, so it can't mix with the
        // answer a test drains later.
        queue.Drain();
        store.StartPurchase("hookle_1kgold");
    }
};
}  // namespace

TEST(ServiceOverlay, RewardedVideoEndsAsThePersonChoosesOrWhenItsCountdownRunsOut) {
    struct Case {
        const char* label;
        std::function<void(ServiceOverlay&)> act;
        RewardedResult result;
    };
    // Stops 0.1 s short of the end. The 0.2 s step that follows overshoots by 0.1 s, so the result
    // doesn't hang on floats summing exactly to the limit.
    const float almost = ServiceOverlay::kRewardedSeconds - 0.1f;
    const Case cases[] = {
        {"countdown runs out",
         [&](ServiceOverlay& o) {
             o.Update(almost);
             // A failed ASSERT here leaves only this lambda; the checks after the call in the loop
             // still run.
             ASSERT_TRUE(o.IsOpen()) << "open until the countdown ends";
             EXPECT_NEAR(o.remaining(), 0.1f, 1e-4f);
             o.Update(0.2f);
         },
         RewardedResult::Finished},
        {"watch to end", [](ServiceOverlay& o) { o.WatchToEnd(); }, RewardedResult::Finished},
        {"skip after a while",
         [&](ServiceOverlay& o) {
             o.Update(almost);
             o.Skip();
         },
         RewardedResult::Skipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh harness for each case, so the list holds this case's results alone.
        OverlayHarness f;
        f.ads.ShowRewarded(5, 1, "X2Value");
        ASSERT_EQ(f.overlay.panel(), ServiceOverlay::Panel::Rewarded);
        EXPECT_EQ(f.overlay.placement(), "X2Value");
        c.act(f.overlay);
        EXPECT_FALSE(f.overlay.IsOpen());
        EXPECT_FALSE(f.ads.Showing());
        f.queue.Drain();
        // Comparing the whole list also catches a result that is reported twice.
        EXPECT_EQ(f.rewarded, std::vector<RewardedResult>{c.result});
    }
}

TEST(ServiceOverlay, InterstitialClosesOnlyAfterItsCountdown) {
    OverlayHarness f;
    f.ads.ShowInterstitial(3);
    ASSERT_EQ(f.overlay.panel(), ServiceOverlay::Panel::Interstitial);
    EXPECT_EQ(f.overlay.placement(), "Level restart");
    f.overlay.Update(ServiceOverlay::kInterstitialSeconds - 0.1f);
    EXPECT_FALSE(f.overlay.CanClose());
    f.overlay.Close();  // refused: the button is not enabled yet
    // Draining before the count is read matters: a notice queued by the refused close would
    // otherwise go unseen.
    f.queue.Drain();
    EXPECT_TRUE(f.overlay.IsOpen());
    EXPECT_EQ(f.interstitials, 0);

    f.overlay.Update(0.2f);
    EXPECT_TRUE(f.overlay.CanClose());
    EXPECT_TRUE(f.overlay.IsOpen()) << "an interstitial waits for the person to close it";
    f.overlay.Skip();  // a rewarded video's button does nothing here
    EXPECT_TRUE(f.overlay.IsOpen());
    f.overlay.Close();
    EXPECT_FALSE(f.overlay.IsOpen());
    f.queue.Drain();
    EXPECT_EQ(f.interstitials, 1);
}

TEST(ServiceOverlay, AnInterstitialIsTitledByTheMomentThatAskedForIt) {
    // Sources 1, 3 and -1 have titles of their own; 0 and 7 stand for the rest, which share the
    // general one.
    const std::pair<int, const char*> cases[] = {{1, "Level complete"},
                                                 {3, "Level restart"},
                                                 {-1, "Developer window"},
                                                 {0, "Interstitial"},
                                                 {7, "Interstitial"}};
    for (const auto& [source, title] : cases) {
        SCOPED_TRACE(source);
        OverlayHarness f;
        f.ads.ShowInterstitial(source);
        EXPECT_EQ(f.overlay.placement(), title);
        EXPECT_EQ(f.overlay.placement().find("source"), std::string::npos);
    }
}

TEST(ServiceOverlay, StoreSheetShowsTheLocalPriceAndAnswersWithTheChosenButton) {
    struct Case {
        const char* label;
        std::function<void(ServiceOverlay&)> act;
        std::string heard;
    };
    const Case cases[] = {
        {"buy", [](ServiceOverlay& o) { o.Buy(); }, "delivered hookle_1kgold"},
        {"cancel", [](ServiceOverlay& o) { o.Cancel(); }, "failed hookle_1kgold UserCancelled"},
        {"fail, default reason", [](ServiceOverlay& o) { o.Fail(); }, "failed hookle_1kgold PaymentDeclined"},
        {"fail, picked reason",
         [](ServiceOverlay& o) {
             o.SetFailReason(PurchaseFailureReason::DuplicateTransaction);
             o.Fail();
         },
         "failed hookle_1kgold DuplicateTransaction"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        OverlayHarness f;
        f.OpenStore();
        ASSERT_EQ(f.overlay.panel(), ServiceOverlay::Panel::Store);
        EXPECT_EQ(f.overlay.product().id, "hookle_1kgold");
        EXPECT_EQ(f.overlay.PriceText(), "0.99 GBP");
        // The shown part runs from 0 to 1. Half the slide time must land strictly between,
        // whatever the easing; a further full slide time makes 1.5 in all, and the value must stop
        // at exactly 1.
        EXPECT_EQ(f.overlay.sheetShown(), 0.0f);
        f.overlay.Update(ServiceOverlay::kSheetSlideSeconds * 0.5f);
        EXPECT_GT(f.overlay.sheetShown(), 0.0f);
        EXPECT_LT(f.overlay.sheetShown(), 1.0f);
        f.overlay.Update(ServiceOverlay::kSheetSlideSeconds);
        EXPECT_EQ(f.overlay.sheetShown(), 1.0f);

        c.act(f.overlay);
        EXPECT_FALSE(f.overlay.IsOpen());
        EXPECT_TRUE(f.heard.empty()) << "answers arrive through the queue";
        f.queue.Drain();
        EXPECT_EQ(f.heard, std::vector<std::string>{c.heard});
    }
}

TEST(ServiceOverlay, RemovedOverlayEndsWhatIsOpenAndHandsAnswersBackToTheControlSurface) {
    OverlayHarness f;
    f.ads.ShowRewarded(1, 0, "Revive");
    f.overlay.SetInstalled(false);
    EXPECT_FALSE(f.overlay.IsOpen());
    f.queue.Drain();
    // Removal counts as a failure, not a skip or a finish, so the request still gets one answer.
    EXPECT_EQ(f.rewarded, std::vector<RewardedResult>{RewardedResult::Failed});

    f.ads.ShowRewarded(1, 0, "Revive");  // the control surface answers again: finished by default
    EXPECT_FALSE(f.overlay.IsOpen());
    f.queue.Drain();
    // Looks at the last entry because the list still holds the failure from the first video.
    EXPECT_EQ(f.rewarded.back(), RewardedResult::Finished);
    EXPECT_FALSE(f.ads.HasPresenter());
    EXPECT_FALSE(f.store.HasPresenter());
}
