// IAPManagerTest.cpp -- purchases through the local store and verification service: for every product of
// the catalogue, what its verified grant gives and where its success action falls among the steps; the
// verification request; the sale report; refused and failed purchases leaving the success action; a
// transaction granted once; receipts kept out of the log.
#include "economy/IAPManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "data/SavedKeys.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "progression/HeartSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One run: engine, services, a heart keeper and the purchases, with one booster type.
struct PurchaseRun {
    // The engine and services members are built before this body runs. The saved coins are set to
    // zero so that later totals equal what a purchase gave, and the two frames at the end let the
    // store finish initialising. A purchase clicked before that starts nothing.
    PurchaseRun() {
        SavedKeys::Player_Money.Set(0.0f);
        hearts = GameObject::Create("HeartSystem")->AddComponent<HeartSystem>();
        iap = GameObject::Create("IAPManager")->AddComponent<IAPManager>();
        // Assigned before the first frame runs, so the manager has its booster table by the time a
        // purchase can be delivered. The tests follow the Freeze entry as the measure of a booster
        // grant.
        iap->booster =
            std::make_shared<Booster>(Booster{{{"Freeze", 200, 20, 6, 2}, {"Ghost", 450, 8, 11, 0}}});
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Counts the sale reports of this run alone, since the services and their records belong to
    // the run.
    size_t Reports() { return services.Analytics().FindEvents("iap_item_purchased").size(); }

    // Must stay above services, whose initialiser calls engine.mainThread(). Members are destroyed
    // in reverse order, so the services also go before the engine they use.
    Engine engine;
    PlatformServices services{engine.mainThread(), AppSettings()};
    HeartSystem* hearts = nullptr;
    IAPManager* iap = nullptr;
};

// What had been granted when the success action ran.
struct Granted {
    bool noAds = false;
    float coins = 0;
    int freeze = 0;
    float heartSeconds = 0;
    bool reported = false;
    // The floats are compared exactly. That holds because the granted coins and heart seconds are
    // whole numbers of at most 100000, which a float represents without rounding.
    bool operator==(const Granted&) const = default;
};
// Lets a failed EXPECT_EQ print the grants field by field.
std::ostream& operator<<(std::ostream& out, const Granted& g) {
    return out << "noAds " << g.noAds << ", coins " << g.coins << ", Freeze " << g.freeze << ", hearts "
               << g.heartSeconds << ", reported " << g.reported;
}

// Reads the saved keys and the recorded events, not the manager's state, so it shows what was
// really stored at the moment of the call. No-ads counts by the presence of its key, and a Freeze
// count never written reads as 2, the start that FromSteps assumes.
Granted Now(PurchaseRun& run) {
    return {SavedKeys::PlayerNoAds.Has(), SavedKeys::Player_Money.Get(0.0f),
            SavedKeys::BoosterStartCount("Freeze").Get(2), SavedKeys::UnlimitedHeart_Timer.Get(0.0f),
            run.Reports() > 0};
}

// The grant as the product's steps give it: everything up to the success action ("S"), and everything.
struct Expected {
    Granted beforeSuccess, total;
};
// Turns a step list into the two expected snapshots. "W, C 5000, S, H 3600, R" gives 5000 coins in
// both, but the 3600 heart seconds and the report only in total, because they come after S. Freeze
// stays at its starting 2 in both.
Expected FromSteps(const std::string& steps) {
    Expected e;
    e.beforeSuccess.freeze = e.total.freeze = 2;
    bool afterSuccess = false;
    std::istringstream in(steps);
    // Splitting at the comma leaves a leading space in later steps, which the word extraction
    // below skips.
    for (std::string step; std::getline(in, step, ',');) {
        std::istringstream words(step);
        std::string kind;
        float n = 0;
        // A step without a number, such as "N", leaves n at 0.
        words >> kind >> n;
        // Every step is added to the total. Once S has been passed the second pointer is null and
        // skipped, which freezes the snapshot from before the success action.
        for (Granted* g : {&e.total, afterSuccess ? nullptr : &e.beforeSuccess}) {
            if (!g) continue;
            if (kind == "N") g->noAds = true;
            if (kind == "C") g->coins += n;
            if (kind == "B") g->freeze += static_cast<int>(n);
            if (kind == "H") g->heartSeconds += n;
            if (kind == "R") g->reported = true;
        }
        if (kind == "S") afterSuccess = true;
    }
    return e;
}

struct ProductCase {
    const char* id;
    // Comma-separated steps in the order the manager must perform them: N removes ads, C adds
    // coins, B adds Freeze boosters, H adds unlimited-heart seconds, R sends the sale report and S
    // runs the success action. W changes neither snapshot.
    const char* steps;
    // The id the verification request must carry. It differs from the product's own id for
    // noads_199_hookle, noads_299_hookle and noads_399_hookle, which are verified as
    // hookle_noadsnew.
    const char* verificationId;
    // The source name under which the sale is looked up among the analytics transactions.
    const char* reportId;
    float price;
};

// The catalogue as the store and the studio agreed it, in registration order.
const ProductCase kProducts[] = {
    {"hookle_noadsnew", "W, N, R, S", "hookle_noadsnew", "noads", 7.99f},
    {"noads_hookle", "W, N, R, S", "noads_hookle", "noadsold", 4.99f},
    {"noads_199_hookle", "W, N, R, S", "hookle_noadsnew", "noadsold", 1.99f},
    {"noads_299_hookle", "W, N, R, S", "hookle_noadsnew", "noadsold", 2.99f},
    {"noads_399_hookle", "W, N, R, S", "hookle_noadsnew", "noadsold", 3.99f},
    {"hookle_noads24h", "W, S, R", "hookle_noads24h", "hookle_noads24h", 0.99f},
    {"hookle_1h_liveandcoins", "W, C 5000, S, H 3600, R", "hookle_1h_liveandcoins", "hookle_1h_liveandcoins",
     9.99f},
    {"hookle_noads_1h_liveandcoins", "W, S, N, C 2500, H 3600, R", "hookle_noads_1h_liveandcoins",
     "hookle_noads_1h_liveandcoins", 8.99f},
    {"hookle_starterpack", "W, S, N, C 1000, B 1, R", "hookle_starterpack", "hookle_starterpack", 6.99f},
    {"hookle_specialgoldpack", "W, S, C 2000, R", "hookle_specialgoldpack", "hookle_specialgoldpack", 2.99f},
    {"hookle_superbundle", "W, S, N, C 15000, B 9, R", "hookle_superbundle", "hookle_superbundle", 29.99f},
    {"hookle_superbundle_2", "W, S, C 15000, B 9, R", "hookle_superbundle_2", "hookle_superbundle_2", 29.99f},
    {"hookle_vipbundle", "W, N, C 35000, B 17, S, R", "hookle_vipbundle", "hookle_vipbundle", 49.99f},
    {"hookle_vipbundle_2", "W, C 35000, B 17, R, S", "hookle_vipbundle_2", "hookle_vipbundle_2", 49.99f},
    {"hookle_1kgold", "W, C 1000, R, S", "hookle_1kgold", "hookle_1kgold", 1.99f},
    {"hookle_5kgold", "W, C 5000, R, S", "hookle_5kgold", "hookle_5kgold", 7.99f},
    {"hookle_10kgold", "W, S, C 10000, R", "hookle_10kgold", "hookle_10kgold", 14.99f},
    {"hookle_25kgold", "W, S, C 25000, R", "hookle_25kgold", "hookle_25kgold", 24.99f},
    {"hookle_50kgold", "W, S, C 50000, R", "hookle_50kgold", "hookle_50kgold", 54.99f},
    {"hookle_100kgold", "W, S, C 100000, R", "hookle_100kgold", "hookle_100kgold", 99.0f},
    {"hookle_minibundle", "W, S, H 900, B 1, C 1750, R", "hookle_minibundle", "hookle_minibundle", 4.99f},
    {"hookle_largebundle", "W, S, H 2700, B 3, C 4000, R", "hookle_largebundle", "hookle_largebundle", 9.99f},
};

}  // namespace

// Compares the ids index by index, so moving a product in the registration order fails here even
// if the set is unchanged. The size is asserted first because the loop indexes both lists.
TEST(IAPCatalogue, RegistersTheTwentyTwoProductsInOrderWithTheirTypes) {
    PurchaseRun run;
    const auto& listed = run.services.Purchases().Products();
    ASSERT_EQ(listed.size(), std::size(kProducts));
    for (size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i].id, kProducts[i].id) << i;
    // Dereferences the lookup result directly, so it may be given registered ids only.
    auto type = [&](const char* id) { return run.services.Purchases().FindProduct(id)->type; };
    for (const char* consumable : {"hookle_noads24h", "hookle_1h_liveandcoins", "hookle_specialgoldpack",
                                   "hookle_superbundle_2", "hookle_vipbundle_2", "hookle_1kgold",
                                   "hookle_100kgold", "hookle_minibundle", "hookle_largebundle"})
        EXPECT_EQ(type(consumable), ProductType::Consumable) << consumable;
    for (const char* owned : {"hookle_noadsnew", "noads_199_hookle", "hookle_noads_1h_liveandcoins",
                              "hookle_starterpack", "hookle_superbundle", "hookle_vipbundle"})
        EXPECT_EQ(type(owned), ProductType::NonConsumable) << owned;
}

// Takes one snapshot inside the success action and another after the purchase has run its course.
// Moving a step across the success action therefore fails the test even when the final total is
// right.
TEST(IAPManager, EachProductGrantsItsStepsWithTheSuccessActionInItsPlace) {
    for (const ProductCase& c : kProducts) {
        SCOPED_TRACE(c.id);
        // A new run for each product, because the expected totals start from no ads, no coins and
        // two Freeze boosters.
        PurchaseRun run;
        // Deliberately unlike any catalogue price, so the checks below can tell the store's local
        // price from the catalogue price in the request.
        run.services.Purchases().SetLocalizedPrice(c.id, 3.25f, "EUR");
        std::vector<Granted> atSuccess;
        run.iap->purchaseSuccess = [&run, &atSuccess] { atSuccess.push_back(Now(run)); };
        run.iap->OnPurchaseClicked(c.id);
        // Delivery takes two frames, the verdict a third and the store's confirmation a fourth, so
        // five frames cover the whole purchase.
        run.Frames(5);

        const Expected want = FromSteps(c.steps);
        // Exactly one run of the action; the next line also needs the first element to exist.
        ASSERT_EQ(atSuccess.size(), 1u);
        EXPECT_EQ(atSuccess[0], want.beforeSuccess);
        EXPECT_EQ(Now(run), want.total);
        // The action is dropped once it has run, so a later purchase cannot fire it again.
        EXPECT_FALSE(run.iap->purchaseSuccess);

        const auto verify = run.services.Recorder().Find("analytics", "verify_purchase");
        ASSERT_EQ(verify.size(), 1u);
        EXPECT_EQ(verify[0].params["productId"], c.verificationId);
        // A float such as 7.99f widened to double is not equal to 7.99, so the expected value is
        // derived from the same float.
        EXPECT_DOUBLE_EQ(verify[0].params["price"].get<double>(), CallRecorder::Float(c.price));
        EXPECT_DOUBLE_EQ(verify[0].params["localPrice"].get<double>(), 3.25);
        EXPECT_EQ(verify[0].params["localCurrency"], "EUR");
        EXPECT_EQ(verify[0].params["source"], "shop");
        // The sale is booked as a negative whole amount, cut toward zero: 7.99 gives -7, and 0.99
        // gives 0.
        const auto amount = -static_cast<std::int64_t>(std::trunc(c.price));
        EXPECT_EQ(run.services.Analytics().FindTransactions(amount, c.reportId).size(), 1u);
        EXPECT_EQ(run.services.Purchases().PendingTransactions().size(), 0u);
        // The key holds the last stage written for the purchase. It ends as "verify", except for
        // hookle_superbundle_2, where it stays "clicked".
        EXPECT_EQ(run.services.CrashReports().CustomKey("IAP Purchase").value_or(""),
                  std::string(c.id) == "hookle_superbundle_2" ? "clicked" : "verify");
    }
}

// Guards against the digits of the float's binary value, such as 4.98999977, and against a
// trailing ".0" on whole prices.
TEST(IAPManager, ReportsThePriceAsItsShortestDecimal) {
    EXPECT_EQ(IAPManager::PriceText(4.99f), "4.99");
    EXPECT_EQ(IAPManager::PriceText(99.0f), "99");
    EXPECT_EQ(IAPManager::PriceText(29.99f), "29.99");
}

// One action is set once and must survive a refused verification and a declined payment, then run
// for the third purchase. Setting it again between the steps would hide an action lost on the way.
TEST(IAPManager, RefusedOrFailedPurchasesGrantNothingAndLeaveTheSuccessAction) {
    PurchaseRun run;
    int ran = 0;
    run.iap->SetCompleteAction([&ran] { ++ran; });

    run.services.Analytics().SetVerificationVerified(false);
    run.iap->OnPurchaseClicked("hookle_10kgold");
    run.Frames(5);
    EXPECT_EQ(SavedKeys::Player_Money.Get(0.0f), 0.0f);
    EXPECT_EQ(run.Reports(), 0u);
    EXPECT_EQ(ran, 0);
    // The store is told the refused purchase is finished.
    EXPECT_EQ(run.services.Purchases().PendingTransactions().size(), 0u);
    EXPECT_EQ(run.services.Recorder().Find("purchases", "confirm_pending_purchase").size(), 1u);

    run.services.Analytics().SetVerificationVerified(true);
    run.services.Purchases().SetNextPurchaseFails(PurchaseFailureReason::PaymentDeclined, "declined");
    run.iap->OnPurchaseClicked("hookle_10kgold");
    run.Frames(5);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(run.services.Analytics().FindEvents("iap_payment_failed").size(), 1u);

    // The last purchase is the 1000-coin product, so a balance of exactly 1000 also shows that
    // neither earlier attempt at 10000 coins was granted late.
    run.services.Purchases().SetNextPurchaseDelivered();
    run.iap->OnPurchaseClicked("hookle_1kgold");
    run.Frames(5);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(SavedKeys::Player_Money.Get(0.0f), 1000.0f);
}

// Uses a non-consumable, which restoring delivers again. There are three deliveries, the purchase
// and two restores, but one verification request, so the repeats are dropped before verification
// rather than after it.
TEST(IAPManager, GrantsATransactionOnceHoweverOftenItIsDelivered) {
    PurchaseRun run;
    run.iap->OnPurchaseClicked("hookle_noadsnew");
    run.Frames(5);
    ASSERT_TRUE(SavedKeys::PlayerNoAds.Has());
    const size_t reports = run.Reports();
    run.iap->_RestorePurchase();
    run.Frames(5);
    run.iap->_RestorePurchase();
    run.Frames(5);
    EXPECT_EQ(run.Reports(), reports);
    EXPECT_EQ(run.services.Recorder().Find("analytics", "verify_purchase").size(), 1u);
    EXPECT_EQ(run.services.Recorder().Find("purchases", "purchase_delivered").size(), 3u);
}

// Steps through the purchase frame by frame. The store must go on owing the transaction until the
// grant is stored; confirmed earlier, a run that ended in between would lose coins already paid
// for.
TEST(IAPManager, KeepsThePurchasePendingUntilTheFrameAfterItsGrant) {
    PurchaseRun run;
    run.iap->OnPurchaseClicked("hookle_5kgold");
    run.Frames(2);  // barring answer, then the delivery: the verification is out
    EXPECT_EQ(run.services.Purchases().PendingTransactions().size(), 1u);
    EXPECT_EQ(SavedKeys::Player_Money.Get(0.0f), 0.0f);
    run.Frames(1);  // the verdict: granted, and still owed by the store until this frame's commit is made
    EXPECT_EQ(SavedKeys::Player_Money.Get(0.0f), 5000.0f);
    EXPECT_EQ(run.services.Purchases().PendingTransactions().size(), 1u);
    run.Frames(1);
    EXPECT_EQ(run.services.Purchases().PendingTransactions().size(), 0u);
}

TEST(IAPManager, ReceiptsNeverReachTheLog) {
    // Created before the run so that lines logged while the manager starts are captured too.
    LogCapture log;
    PurchaseRun run;
    run.iap->OnPurchaseClicked("hookle_1kgold");
    run.Frames(5);
    // Shows that the purchase did reach the log, without which the loop below could pass on a log
    // that captured nothing. The transaction's id may appear; the receipt's field name may not.
    ASSERT_TRUE(log.Contains("PRODUCT: local-000001| hookle_1kgold"));
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("TransactionID"), std::string::npos) << line;
}

TEST(IAPManager, APurchaseBeforeTheStoreIsReadyStartsNothing) {
    LogCapture log;
    PurchaseRun run;
    // The run's own manager has already initialised in the constructor, so this failure meets the
    // second manager created next.
    run.services.Purchases().SetInitialiseFails(InitFailureReason::AppNotKnown);
    IAPManager* late = GameObject::Create("IAPManager2")->AddComponent<IAPManager>();
    run.Frames(2);
    EXPECT_EQ(log.Count("IAP init failed: AppNotKnown"), 1u);
    // Drops the records made so far, so the empty results below speak for the late click alone.
    run.services.Recorder().Clear();
    late->OnPurchaseClicked("hookle_1kgold");
    run.Frames(3);
    EXPECT_EQ(log.Count("asked for before the store was initialised"), 1u);
    EXPECT_TRUE(run.services.Recorder().Find("analytics", "is_purchasing_barred").empty());
    EXPECT_TRUE(run.services.Recorder().Find("purchases", "start_purchase").empty());
}
