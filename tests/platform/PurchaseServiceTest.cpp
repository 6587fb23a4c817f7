// PurchaseServiceTest.cpp -- the in-app purchase service: configuration, initialisation outcomes, delivered
// and failed purchases in both forms, redacted receipts, pending purchases, all answered on a later drain.
#include "platform/purchases.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"

namespace {
// A store with a listener that writes one line per answer it hears.
struct StoreHarness {
    // The store works on this queue and this recorder, so both are declared before it: members are
    // built in this order and destroyed in reverse.
    MainThreadQueue queue;
    CallRecorder recorder;
    PurchaseService store{queue, recorder};
    std::vector<std::string> heard;
    std::vector<DeliveredPurchase> delivered;
    // Read at the moment of delivery, not when the listener is built, so a test may change it
    // after Initialised() and before the drain.
    ProcessingResult processing = ProcessingResult::Complete;

    // The handlers capture this harness, so it must stay in place and alive for as long as the
    // queue can still run an answer. Passing false leaves the two detailed handlers empty, which
    // shows what the store does when a listener has only the short forms.
    PurchaseListener Listener(bool detailedForms = true) {
        PurchaseListener l;
        l.onInitialized = [this](PurchaseService& controller) {
            // Comparing addresses proves that the store passes itself to the handler and not a
            // copy.
            heard.push_back(&controller == &store ? "initialized" : "initialized by a stranger");
        };
        l.onInitializeFailed = [this](InitFailureReason r) {
            heard.push_back(std::string("init failed ") + ToString(r));
        };
        if (detailedForms)
            l.onInitializeFailedWithMessage = [this](InitFailureReason r, const std::string& m) {
                heard.push_back(std::string("init failed ") + ToString(r) + ": " + m);
            };
        l.processPurchase = [this](const DeliveredPurchase& p) {
            delivered.push_back(p);
            heard.push_back("delivered " + p.product.id);
            // The result decides what happens to the transaction: Complete closes it, Pending
            // keeps it in PendingTransactions() until it is confirmed.
            return processing;
        };
        l.onPurchaseFailed = [this](const StoreProduct& p, PurchaseFailureReason r) {
            heard.push_back("failed " + p.id + " " + ToString(r));
        };
        if (detailedForms)
            l.onPurchaseFailedWithDescription = [this](const StoreProduct& p,
                                                       const PurchaseFailureDescription& d) {
                // Writes the id from the product and the id from the description side by side, so
                // a mismatch between them shows in the expected line.
                heard.push_back("failed " + p.id + " p: " + d.productId + " m: " + d.message +
                                " r: " + ToString(d.reason));
            };
        return l;
    }

    // Configure comes first because it empties the product list; products added before it would be
    // lost.
    void ConfigureTwoProducts() {
        store.Configure();
        store.AddProduct("hookle_1kgold", ProductType::Consumable);
        store.AddProduct("hookle_noadsnew", ProductType::NonConsumable);
    }

    // Brings the store up and then clears `heard`, so a test sees only the answers it causes
    // itself. A failed ASSERT here returns from this helper alone, and the test body goes on.
    void Initialised() {
        ConfigureTwoProducts();
        store.Initialise(Listener());
        queue.Drain();
        ASSERT_EQ(heard, std::vector<std::string>{"initialized"});
        heard.clear();
    }
};

// Inheriting the harness lets the fixture tests name its members directly. The table-driven tests
// make a StoreHarness inside their loop instead, so that no state passes from one case to the
// next.
class PurchaseServiceTest : public ::testing::Test, public StoreHarness {};
}  // namespace

TEST_F(PurchaseServiceTest, ConfigurationListsProductsOnceWithTheirTypes) {
    ConfigureTwoProducts();
    store.AddProduct("hookle_1kgold", ProductType::NonConsumable);  // a repeat keeps the first type
    // The price is set by id after the repeated add, and the product count below stays at 2.
    store.SetLocalizedPrice("hookle_1kgold", 1.89f, "EUR");
    ASSERT_EQ(store.Products().size(), 2u);
    auto gold = store.FindProduct("hookle_1kgold");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->type, ProductType::Consumable);
    EXPECT_EQ(gold->localizedPrice, 1.89f);
    EXPECT_EQ(gold->isoCurrencyCode, "EUR");
    EXPECT_FALSE(store.FindProduct("Hookle_1kgold"));  // ids match exactly
    // Until the store gives its own, a product is offered at the list price it was added with.
    store.AddProduct("hookle_5kgold", ProductType::Consumable, 7.99f);
    // Asserted before it is dereferenced, since FindProduct returns an empty result for an unknown
    // id.
    auto five = store.FindProduct("hookle_5kgold");
    ASSERT_TRUE(five);
    EXPECT_EQ(five->localizedPrice, 7.99f);
    // A product added with just a list price is in US dollars; the EUR set for the other product
    // does not spread to it.
    EXPECT_EQ(five->isoCurrencyCode, "USD");

    store.Configure();  // a new configuration starts empty
    EXPECT_TRUE(store.Products().empty());
    EXPECT_EQ(recorder.Find("purchases", "configure")[0].params["module"], "standard");
}

TEST(PurchaseInitialisation, OutcomesReachTheListenerOnTheNextDrain) {
    struct Case {
        const char* label;
        std::function<void(PurchaseService&)> control;
        // False leaves the configuration empty, which makes initialisation fail with
        // NoProductsAvailable even though no failure was asked for.
        bool addProducts;
        bool detailedForms;
        std::string heard;
    };
    const Case cases[] = {
        {"succeeds", [](PurchaseService&) {}, true, true, "initialized"},
        {"short form", [](PurchaseService& s) { s.SetInitialiseFails(InitFailureReason::AppNotKnown); }, true,
         true, "init failed AppNotKnown"},
        {"detailed form",
         [](PurchaseService& s) {
             // Giving a message selects the detailed handler; the case above gives none and is
             // answered through the short one, although its listener has both.
             s.SetInitialiseFails(InitFailureReason::PurchasingUnavailable, "billing off");
         },
         true, true, "init failed PurchasingUnavailable: billing off"},
        {"detailed without its handler",
         [](PurchaseService& s) {
             // The same control as before, but the listener has no detailed handler. The store
             // falls back to the short form, so the reason still arrives and the message is
             // dropped.
             s.SetInitialiseFails(InitFailureReason::PurchasingUnavailable, "billing off");
         },
         true, false, "init failed PurchasingUnavailable"},
        {"no products", [](PurchaseService&) {}, false, true, "init failed NoProductsAvailable"},
        {"failure then success again",
         [](PurchaseService& s) {
             s.SetInitialiseFails(InitFailureReason::AppNotKnown);
             // Cancels the failure set on the line before, so the last control call wins.
             s.SetInitialiseSucceeds();
         },
         true, true, "initialized"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        StoreHarness f;
        // Applied before Configure, so the chosen outcome has to survive a new configuration.
        c.control(f.store);
        f.store.Configure();
        if (c.addProducts) f.store.AddProduct("hookle_1kgold", ProductType::Consumable);
        f.store.Initialise(f.Listener(c.detailedForms));
        // Initialise only queues its answer: until the drain nothing is heard and the store does
        // not count as initialised.
        EXPECT_TRUE(f.heard.empty());
        EXPECT_FALSE(f.store.IsInitialised());
        f.queue.Drain();
        // Comparing the whole list also proves that exactly one handler ran, so a detailed failure
        // is not reported through the short form as well.
        EXPECT_EQ(f.heard, std::vector<std::string>{c.heard});
        EXPECT_EQ(f.store.IsInitialised(), c.heard == "initialized");
    }
}

// The first Initialise leaves an answer in the queue, and the second Configure makes it stale. The
// drain then runs without reaching the listener or marking the store initialised, so the new
// configuration needs an Initialise of its own.
TEST_F(PurchaseServiceTest, AnInitialisationAnswerForAnEarlierConfigurationIsDropped) {
    ConfigureTwoProducts();
    store.Initialise(Listener());
    store.Configure();  // the next scene's store manager configures again before the answer came
    queue.Drain();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(store.IsInitialised());
}

TEST_F(PurchaseServiceTest, DeliveredPurchaseCarriesProductTransactionReceiptAndLocalPrice) {
    Initialised();
    // Set after initialisation and before the purchase, so the delivered product must carry the
    // current price. The other product keeps its USD currency.
    store.SetLocalizedPrice("hookle_noadsnew", 8.49f, "EUR");
    store.StartPurchase("hookle_noadsnew");
    // With no presenter set, a second purchase may start while the first is unanswered. One drain
    // delivers both, in the order they were started.
    store.StartPurchase("hookle_1kgold");
    EXPECT_TRUE(heard.empty());
    queue.Drain();

    ASSERT_EQ(delivered.size(), 2u);
    const DeliveredPurchase& noAds = delivered[0];
    EXPECT_EQ(noAds.product.id, "hookle_noadsnew");
    EXPECT_EQ(noAds.product.type, ProductType::NonConsumable);
    EXPECT_EQ(noAds.product.localizedPrice, 8.49f);
    EXPECT_EQ(noAds.product.isoCurrencyCode, "EUR");
    EXPECT_EQ(delivered[1].product.isoCurrencyCode, "USD");
    EXPECT_NE(noAds.transactionId, delivered[1].transactionId);
    // The receipt contains its own transaction id, which ties the two together.
    EXPECT_NE(noAds.receipt.find(noAds.transactionId), std::string::npos);

    // The receipt reaches the listener and never a record.
    auto records = recorder.Find("purchases", "purchase_delivered");
    ASSERT_EQ(records.size(), 2u);
    // Redact gives the same text for the same receipt, so the record can be matched to the receipt
    // without holding it. The transaction id is recorded in plain form.
    EXPECT_EQ(records[0].params["receipt"], CallRecorder::Redact(noAds.receipt));
    EXPECT_EQ(records[0].params["transactionId"], noAds.transactionId);
    EXPECT_EQ(recorder.ToJson().dump().find(noAds.receipt), std::string::npos);
    EXPECT_EQ(recorder.Find("purchases", "purchase_processed")[0].params["result"], "Complete");
    // The default Complete answer leaves nothing to confirm.
    EXPECT_TRUE(store.PendingTransactions().empty());
}

TEST(PurchaseFailures, ReachTheListenerInTheFormTheControlSurfaceChose) {
    struct Case {
        const char* label;
        std::function<void(PurchaseService&)> control;
        // False skips the drain after Initialise, so the purchase starts while the store is still
        // waiting for its own answer.
        bool initialise;
        const char* productId;
        std::string heard;
    };
    const Case cases[] = {
        {"short form",
         [](PurchaseService& s) { s.SetNextPurchaseFails(PurchaseFailureReason::UserCancelled); }, true,
         "hookle_1kgold", "failed hookle_1kgold UserCancelled"},
        {"detailed form",
         [](PurchaseService& s) {
             // As with initialisation, a message selects the detailed handler, and the description
             // repeats the product id beside the message and the reason.
             s.SetNextPurchaseFails(PurchaseFailureReason::PaymentDeclined, "card declined");
         },
         true, "hookle_1kgold", "failed hookle_1kgold p: hookle_1kgold m: card declined r: PaymentDeclined"},
        {"delivered again after a failure",
         [](PurchaseService& s) {
             s.SetNextPurchaseFails(PurchaseFailureReason::Unknown);
             // Undoes the failure set just before, so the purchase is delivered as usual.
             s.SetNextPurchaseDelivered();
         },
         true, "hookle_1kgold", "delivered hookle_1kgold"},
        {"unlisted product", [](PurchaseService&) {}, true, "bannerbundle_hookle",
         "failed bannerbundle_hookle ProductUnavailable"},
        {"before initialisation", [](PurchaseService&) {}, false, "hookle_1kgold",
         "failed hookle_1kgold PurchasingUnavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        StoreHarness f;
        f.ConfigureTwoProducts();
        f.store.Initialise(f.Listener());
        if (c.initialise) f.queue.Drain();
        // Drops the "initialized" line of the cases that drained, leaving just what the purchase
        // causes.
        f.heard.clear();
        c.control(f.store);
        LogCapture log;
        f.store.StartPurchase(c.productId);
        // Even a purchase that is bound to fail, for an unlisted product or too early, is never
        // answered inside StartPurchase.
        EXPECT_TRUE(f.heard.empty());
        // Starting too early is logged as well as failed; the other cases must not produce that
        // message.
        EXPECT_EQ(log.Count("started before the store was initialised"), c.initialise ? 0u : 1u);
        f.queue.Drain();
        // Before initialisation the queue also held the initialisation answer, which comes first.
        if (!c.initialise) f.heard.erase(f.heard.begin());
        EXPECT_EQ(f.heard, std::vector<std::string>{c.heard});
    }
}

// Each name written by ToString must parse back to the same value. The lists are kept by hand, so
// a new reason has to be added here to be covered.
TEST(PurchaseReasons, NamesRoundTrip) {
    for (auto r :
         {PurchaseFailureReason::PurchasingUnavailable, PurchaseFailureReason::ExistingPurchasePending,
          PurchaseFailureReason::ProductUnavailable, PurchaseFailureReason::SignatureInvalid,
          PurchaseFailureReason::UserCancelled, PurchaseFailureReason::PaymentDeclined,
          PurchaseFailureReason::DuplicateTransaction, PurchaseFailureReason::Unknown})
        EXPECT_EQ(ParsePurchaseFailureReason(ToString(r)), r);
    for (auto r : {InitFailureReason::PurchasingUnavailable, InitFailureReason::NoProductsAvailable,
                   InitFailureReason::AppNotKnown})
        EXPECT_EQ(ParseInitFailureReason(ToString(r)), r);
    // Parsing respects case, so the lower-case spelling of UserCancelled is not recognised.
    EXPECT_EQ(ParsePurchaseFailureReason("usercancelled"), std::nullopt);
}

TEST_F(PurchaseServiceTest, PendingPurchaseStaysUntilConfirmed) {
    Initialised();
    // Takes effect although the listener is already registered, because the handler reads the
    // field when it is called.
    processing = ProcessingResult::Pending;
    store.StartPurchase("hookle_1kgold");
    queue.Drain();
    ASSERT_EQ(store.PendingTransactions().size(), 1u);
    // Copied, because confirming the purchase removes its entry from the pending list.
    std::string id = store.PendingTransactions()[0];
    EXPECT_EQ(id, delivered.at(0).transactionId);

    LogCapture log;
    // An id that is not pending is logged and otherwise ignored: the real purchase is still there
    // for the confirmation that follows.
    store.ConfirmPendingPurchase("local-999999");
    EXPECT_EQ(log.Count("no pending purchase"), 1u);
    store.ConfirmPendingPurchase(id);
    EXPECT_TRUE(store.PendingTransactions().empty());
}

// ---- Presenter: the window's store sheet answers purchases ----

TEST(PurchasePresenter, SheetAnswersReachTheListenerOnTheDrainAfterThem) {
    struct Case {
        const char* label;
        std::function<void(PurchaseService&)> answer;
        std::string heard;
    };
    const Case cases[] = {
        {"buy", [](PurchaseService& s) { s.BuyOpenPurchase(); }, "delivered hookle_1kgold"},
        {"cancel", [](PurchaseService& s) { s.FailOpenPurchase(PurchaseFailureReason::UserCancelled); },
         "failed hookle_1kgold UserCancelled"},
        {"fail with a reason",
         [](PurchaseService& s) { s.FailOpenPurchase(PurchaseFailureReason::SignatureInvalid); },
         "failed hookle_1kgold SignatureInvalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        StoreHarness f;
        f.Initialised();
        f.store.SetLocalizedPrice("hookle_1kgold", 0.99f, "GBP");
        f.store.SetNextPurchaseFails(PurchaseFailureReason::Unknown);  // the sheet decides, not the control
        std::vector<StoreProduct> shown;
        f.store.SetPresenter([&](const StoreProduct& p) { shown.push_back(p); });

        f.store.StartPurchase("hookle_1kgold");
        // No drain has run yet, so the presenter is called inside StartPurchase itself; only the
        // listener's answers wait for the queue.
        ASSERT_EQ(shown.size(), 1u);
        // The sheet is given the store's current price and currency, set after initialisation, so
        // it can show what the player would pay.
        EXPECT_EQ(shown[0].localizedPrice, 0.99f);
        EXPECT_EQ(shown[0].isoCurrencyCode, "GBP");
        f.queue.Drain();
        EXPECT_TRUE(f.heard.empty()) << "nothing is answered while the sheet is up";

        c.answer(f.store);
        // Answering closes the open purchase at once, though the listener hears of it only on the
        // next drain.
        EXPECT_FALSE(f.store.OpenPurchase());
        EXPECT_TRUE(f.heard.empty());
        f.queue.Drain();
        EXPECT_EQ(f.heard, std::vector<std::string>{c.heard});
    }
}

TEST_F(PurchaseServiceTest, SheetOpensOnlyForAListedProductAndRefusesASecondPurchase) {
    std::vector<std::string> shown;
    store.SetPresenter([&](const StoreProduct& p) { shown.push_back(p.id); });
    ConfigureTwoProducts();
    store.Initialise(Listener());
    store.StartPurchase("hookle_1kgold");  // before the store is up: failed at once
    queue.Drain();
    // Removes both the initialisation answer and the failure of the early purchase, so the checks
    // below cover only the three purchases that follow.
    heard.clear();
    // The product is checked before the sheet is opened, so this failure does not block the next
    // purchase.
    store.StartPurchase("hookle_unknown");
    store.StartPurchase("hookle_noadsnew");
    store.StartPurchase("hookle_1kgold");  // the sheet is up for the first
    EXPECT_EQ(shown, std::vector<std::string>{"hookle_noadsnew"});
    queue.Drain();
    // Failures arrive in the order they were started. hookle_noadsnew is absent because its sheet
    // is still open and unanswered.
    EXPECT_EQ(heard, (std::vector<std::string>{"failed hookle_unknown ProductUnavailable",
                                               "failed hookle_1kgold ExistingPurchasePending"}));

    store.SetPresenter({});  // the sheet goes away unanswered: cancelled
    queue.Drain();
    EXPECT_EQ(heard.back(), "failed hookle_noadsnew UserCancelled");
    store.StartPurchase("hookle_1kgold");  // no presenter: the control surface delivers again
    queue.Drain();
    EXPECT_EQ(heard.back(), "delivered hookle_1kgold");
    // Still 1: the last purchase was delivered without going through the presenter that was
    // removed.
    EXPECT_EQ(shown.size(), 1u);
}
