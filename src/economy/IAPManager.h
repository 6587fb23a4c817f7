// IAPManager.h -- real-money purchases: registers the catalogue with the store, starts purchases after
// asking whether this player may buy, has every delivered purchase verified before anything is granted,
// grants each product's contents in its order, reports the sale, and runs the one-shot success action the
// screen that started the purchase left behind. One per scene that sells, published in `Instance`.
//
// A delivered purchase stays pending at the store until its verdict: a refused one is confirmed at once with
// nothing granted; a verified one is confirmed on the frame after its grant, once that frame's store commit
// (made durable) holds the grant and its transaction id. So a game that dies in between gets the purchase
// again from the store at its next start, and a transaction id already granted grants nothing again.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boosters/Booster.h"
#include "economy/IAPCatalogue.h"
#include "platform/analytics.h"
#include "platform/engine/Component.h"
#include "platform/engine/Published.h"
#include "platform/purchases.h"

class IAPManager : public Component {
public:
    // The published instance; each new one replaces it.
    static inline Published<IAPManager> Instance;
    // The waiting screen closes by itself this long (real time) after an answer that grants nothing and
    // closes nothing: a barred player, a refused verification, a product outside the catalogue.
    static constexpr float kWaitingTimeout = 20.0f;

    // The shared booster settings record: the boosters whose stock a purchase raises (the saved key is name +
    // "StartCount"), with the stock each starts with when its key is absent.
    std::shared_ptr<Booster> booster;
    // Set once the store has initialised; starts purchases.
    PurchaseService* controller = nullptr;
    // One-shot: run (and cleared) by the next verified purchase of any product.
    std::function<void()> purchaseSuccess;

    // Starts the purchase of `id`: the waiting screen, the barring question, then the store.
    void OnPurchaseClicked(const std::string& id);
    // Leaves `action` to run after the next verified purchase.
    void SetCompleteAction(std::function<void()> action);
    // Asks the store to deliver the owned non-consumables again (their grants stay one per transaction).
    void _RestorePurchase();

    // The purchase service's listener.
    void OnInitialized(PurchaseService& store);
    void OnInitializeFailed(InitFailureReason reason);
    void OnInitializeFailed(InitFailureReason reason, const std::string& message);
    ProcessingResult ProcessPurchase(const DeliveredPurchase& purchase);
    void OnPurchaseFailed(const StoreProduct& product, const PurchaseFailureDescription& description);
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason);

    // Grant steps.
    void RemoveAds();
    // Stops every kind of ad for this run (the ad manager's removal of all ads); the one place that asks it.
    static void StopAds();
    void AddCoin(float amount);
    void AddBooster(int amount);
    // Reports a sale: attribution revenue under `token`, the publisher's transaction and event, and the crash
    // log's event; `price` appears as its shortest decimal text.
    void IAPEvents(const std::string& token, const std::string& reportId, float price,
                   const std::string& currency);

    // The price as reported: the shortest decimal form of the float (4.99, 99).
    static std::string PriceText(float price);
    // Whether the grant of store transaction `transactionId` is saved.
    static bool Granted(const std::string& transactionId);

    void Awake() override;
    void Start() override;

private:
    struct Verifying {
        const IAPProduct* product = nullptr;
        VerificationRequest request;
    };

    void OnVerdict(const std::string& transactionId, bool verified);
    void Grant(const IAPProduct& product, const VerificationRequest& request);
    void RunSuccessAction();
    static void SaveGranted(const std::string& transactionId);
    // Confirms `transactionId` to the store on the next frame, after this frame's durable commit.
    static void ConfirmAfterCommit(const std::string& transactionId);
    static void CloseWaitingScreen();
    static void CloseWaitingScreenLater();
    void SendPaymentFailed(const std::string& productId, const std::string& eventParamId,
                           PurchaseFailureReason reason);

    // Verification requests sent and not yet answered, by transaction id.
    std::map<std::string, Verifying> verifying_;
};
