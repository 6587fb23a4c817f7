// IAPManager.cpp -- start-up against the store, starting purchases, verification, the grants in each
// product's order, the sale reports and the failure forms.
#include "economy/IAPManager.h"

#include "boosters/BoosterManager.h"

#include <cmath>

#include <fmt/format.h>

#include "data/SavedKeys.h"
#include "economy/AdManager.h"
#include "economy/InGameShop.h"
#include "economy/NoAdsOffer.h"
#include "level/GameManager.h"
#include "platform/PlatformServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "progression/HeartSystem.h"
#include "progression/LevelMap.h"
#include "screens/PopUpController.h"
#include "screens/UIManager.h"

namespace {

// Takes "clicked" when a purchase is started, then "not verified" or, for products that mark it,
// "verify" at the verdict.
constexpr const char* kPurchaseKey = "IAP Purchase";

int SavedLevel() {
    return SavedKeys::LEVEL.Get(1);
}

// The saved list of granted transaction ids; an unreadable one is reported and read as empty, so that
// a later grant rewrites it whole.
Json GrantedList() {
    const std::string text = SavedKeys::IAP_GrantedTransactions.Get();
    Json list = JsonText::ParseOrdered(text, false);
    // This one test catches both text that does not parse and valid JSON of another kind, such as
    // an object; callers can therefore loop over the result or append to it without checking its
    // type.
    if (list.is_array()) return list;
    Log::Error(fmt::format("IAPManager: saved \"{}\" is not a list of transaction ids; read as empty",
                           SavedKeys::IAP_GrantedTransactions.name()));
    return Json::array();
}

}  // namespace

// ---- Start-up ------------------------------------------------------------------------------------------

void IAPManager::Awake() {
    Instance = this;
}

void IAPManager::Start() {
    Instance = this;
    PlatformServices* services = PlatformServices::current;
    // Without platform services nothing is registered and `controller` stays null, so
    // OnPurchaseClicked turns every request away.
    if (!services) return;
    PurchaseService& store = services->Purchases();
    store.Configure();
    // The products and the listener must be ready before Initialise, which comes last and takes
    // the listener over.
    for (const IAPProduct& p : IAPCatalogue::Products()) store.AddProduct(p.id, p.type, p.price);

    PurchaseListener listener;
    // The callbacks that return nothing are bound through BindWeak. processPurchase owes the store
    // an answer even when the manager is gone, so it holds its own Ref and tests it.
    listener.onInitialized = BindWeak(this, [this](PurchaseService& s) { OnInitialized(s); });
    listener.onInitializeFailed = BindWeak(this, [this](InitFailureReason r) { OnInitializeFailed(r); });
    listener.onInitializeFailedWithMessage =
        BindWeak(this, [this](InitFailureReason r, const std::string& m) { OnInitializeFailed(r, m); });
    // A purchase that reaches a manager already gone stays with the store, which delivers it again.
    listener.processPurchase = [self = Ref<IAPManager>(this)](const DeliveredPurchase& p) {
        return self ? self->ProcessPurchase(p) : ProcessingResult::Pending;
    };
    listener.onPurchaseFailed =
        BindWeak(this, [this](const StoreProduct& p, PurchaseFailureReason r) { OnPurchaseFailed(p, r); });
    listener.onPurchaseFailedWithDescription = BindWeak(
        this, [this](const StoreProduct& p, const PurchaseFailureDescription& d) { OnPurchaseFailed(p, d); });
    store.Initialise(std::move(listener));
}

void IAPManager::OnInitialized(PurchaseService& store) {
    // The pointer also serves as the "store is ready" flag: OnPurchaseClicked, _RestorePurchase
    // and OnVerdict test it before they use the store.
    controller = &store;
    Log::Info("IAP Initiliazed.");
}

void IAPManager::OnInitializeFailed(InitFailureReason reason) {
    Log::Error(std::string("IAP init failed: ") + ToString(reason));
}

void IAPManager::OnInitializeFailed(InitFailureReason reason, const std::string& message) {
    Log::Error(std::string("IAP init failed: ") + ToString(reason));
    Log::Error(message);
}

// ---- Starting a purchase -------------------------------------------------------------------------------

void IAPManager::OnPurchaseClicked(const std::string& id) {
    PlatformServices* services = PlatformServices::current;
    if (!controller || !services) {
        // Nothing could start it or ever close the waiting screen: the player is not kept waiting.
        Log::Warning(
            fmt::format("IAPManager: {} asked for before the store was initialised; not started", id));
        CloseWaitingScreen();
        return;
    }
    // The screen goes up before the barring question, whose answer comes through a callback, so
    // the player sees a response at once. Opening it also cancels a countdown left by an earlier
    // purchase.
    if (InGameShop::Instance) InGameShop::Instance->OpenIAPLoadingScreen();
    // `id` is captured by value because the caller's string may be gone when the answer comes. For
    // the same reason the services are looked up again inside the callback instead of using the
    // outer pointer.
    services->Analytics().IsPurchasingBarred(BindWeak(this, [this, id](bool barred, const std::string&) {
        PlatformServices* s = PlatformServices::current;
        if (!s || !controller) return;
        if (barred) {
            Log::Info(fmt::format("IAPManager: purchasing is barred for this player; {} not started", id));
            // No purchase is started, so the store will send nothing that could close the screen;
            // the 20-second countdown does it instead.
            CloseWaitingScreenLater();
            return;
        }
        // This only starts the purchase. Its outcome comes back through the listener, as
        // ProcessPurchase or as OnPurchaseFailed.
        controller->StartPurchase(id);
        s->Analytics().Event("iap_item_tapped", SavedLevel(), {{id, id}});
        s->CrashReports().LogEvent("iap_item_tapped", {{"product", id}});
        s->CrashReports().SetCustomKey(kPurchaseKey, "clicked");
    }));
}

void IAPManager::SetCompleteAction(std::function<void()> action) {
    // There is a single slot: a later action replaces one that has not run yet, and an empty
    // function clears it.
    purchaseSuccess = std::move(action);
}

void IAPManager::_RestorePurchase() {
    // Restored purchases come in through ProcessPurchase like new ones, so they are verified and
    // checked against the granted list too. Before the store is initialised the call does nothing.
    if (controller) controller->RestorePurchases();
}

// ---- Delivered purchases and their verdict -------------------------------------------------------------

ProcessingResult IAPManager::ProcessPurchase(const DeliveredPurchase& purchase) {
    const std::string& tx = purchase.transactionId;
    Log::Info("PRODUCT: " + tx + "| " + purchase.product.id);
    const IAPProduct* product = IAPCatalogue::Find(purchase.product.id);
    // Without a catalogue entry there are no steps to grant and no id to verify under, so the
    // purchase is finished at once.
    if (!product) {
        CloseWaitingScreenLater();
        return ProcessingResult::Complete;
    }
    // This covers a game that ended after its grant was committed but before the store was told:
    // the store delivers the purchase again, the saved id is found, and Complete settles it
    // without a second grant.
    if (Granted(tx)) {
        Log::Info(fmt::format("IAPManager: {} was granted before; nothing granted again", tx));
        return ProcessingResult::Complete;
    }
    // Delivered again while its verification is on its way: that verdict will finish it.
    if (verifying_.contains(tx)) return ProcessingResult::Pending;
    PlatformServices* services = PlatformServices::current;
    // Nothing can be verified now; Pending leaves the purchase with the store instead of finishing
    // it ungranted.
    if (!services) return ProcessingResult::Pending;

    // The request carries two prices: the store's localized price with its currency, and the
    // catalogue's US-dollar price. The product is named by its verification id, so
    // "noads_399_hookle" goes out as "hookle_noadsnew" with a price of 3.99.
    VerificationRequest request;
    request.localPrice = purchase.product.localizedPrice;
    request.localCurrency = purchase.product.isoCurrencyCode;
    request.price = product->price;
    request.receipt = purchase.receipt;
    request.productId = std::string(product->verificationId);
    request.source = "shop";
    // The entry must exist before VerifyPurchase is called: OnVerdict ignores a transaction it
    // does not find here, so an answer given during the call would otherwise be lost.
    verifying_[tx] = Verifying{product, request};
    services->Analytics().VerifyPurchase(
        request, BindWeak(this, [this, tx](bool verified) { OnVerdict(tx, verified); }));
    // Kept pending: the store owes this purchase until its grant is committed.
    return ProcessingResult::Pending;
}

void IAPManager::OnVerdict(const std::string& transactionId, bool verified) {
    Log::Info("Ostrel.VerifyPurchase");
    auto it = verifying_.find(transactionId);
    // Each request is settled once. The entry is erased at its first verdict, so a repeated answer
    // for the same transaction ends here.
    if (it == verifying_.end()) return;
    // A copy, not a reference: the erase on the next line destroys the map entry, while the
    // product and request are still needed for the grant.
    const Verifying held = it->second;
    verifying_.erase(it);
    PlatformServices* services = PlatformServices::current;
    if (!verified) {
        Log::Info("Ostrel not verified!");
        if (services) services->CrashReports().SetCustomKey(kPurchaseKey, "not verified");
        // Refused: the store is told it is finished, and nothing is granted.
        if (controller) controller->ConfirmPendingPurchase(transactionId);
        // A refusal runs no CloseWaiting step, so the countdown has to take the screen down.
        CloseWaitingScreenLater();
        return;
    }
    // Asked again because the saved list may have changed between the request and its answer.
    if (Granted(transactionId)) return;
    // The contents and the transaction id must be written in the same frame, so that one commit
    // holds both. Split over two frames, a crash in between could leave contents without their id,
    // which would be granted twice, or an id without its contents, which would never be granted.
    Grant(*held.product, held.request);
    SaveGranted(transactionId);
    if (held.product->marksVerified && services)
        services->CrashReports().SetCustomKey(kPurchaseKey, "verify");
    // Confirming comes last and is put off a frame: once confirmed, the store no longer owes the
    // purchase, so the grant must already be on disk.
    ConfirmAfterCommit(transactionId);
}

void IAPManager::Grant(const IAPProduct& product, const VerificationRequest& request) {
    using Step = IAPProduct::Step;
    // The steps run strictly in table order. "hookle_starterpack" closes the waiting screen, runs
    // the success action, removes ads, adds 1000 coins, adds 1 to each booster's stock and reports
    // the sale at 6.99.
    for (const IAPProduct::Grant& g : product.grants) {
        switch (g.step) {
            case Step::CloseWaiting:
                CloseWaitingScreen();
                break;
            case Step::SuccessAction:
                RunSuccessAction();
                break;
            case Step::NoAds:
                RemoveAds();
                break;
            case Step::Coins:
                AddCoin(g.amount);
                break;
            case Step::Boosters:
                // The amount is a float because all steps share one field. The catalogue's booster
                // amounts are small whole numbers (1, 3, 9, 17), so the cast loses nothing.
                AddBooster(static_cast<int>(g.amount));
                break;
            case Step::UnlimitedHearts:
                if (HeartSystem::instance)
                    HeartSystem::instance->ActivateUnlimitedHeart(g.amount);
                else
                    Log::Error(
                        fmt::format("IAPManager: no heart keeper in this scene; {} s of unlimited hearts "
                                    "of {} not given",
                                    g.amount, product.id));
                break;
            case Step::Report: {
                // The attribution token is looked up by the id the product is sold under, while
                // the sale is reported under `reportId`. An empty token makes IAPEvents leave out
                // the attribution revenue and still send the rest.
                const PlatformServices* services = PlatformServices::current;
                const std::string token =
                    services ? services->Settings().AttributionToken(product.id) : std::string();
                // The list price is in US dollars, the currency the verification service adds to it.
                IAPEvents(token, std::string(product.reportId), request.price, "USD");
                break;
            }
        }
    }
}

void IAPManager::RunSuccessAction() {
    // Taken out before it runs, so that an action which leaves a new one behind keeps it.
    std::function<void()> action = std::move(purchaseSuccess);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly;
    // otherwise the old action might run again with the next purchase.
    purchaseSuccess = nullptr;
    if (action) action();
}

bool IAPManager::Granted(const std::string& transactionId) {
    // The saved list is read and parsed afresh on each call, so there is no cached copy to keep in
    // step with SaveGranted. Entries that are not strings are passed over.
    for (const Json& id : GrantedList())
        if (id.is_string() && id.get<std::string>() == transactionId) return true;
    return false;
}

void IAPManager::SaveGranted(const std::string& transactionId) {
    // Reads the list, appends and writes it back whole, so earlier ids are kept. It does not look
    // for duplicates: OnVerdict has already checked Granted.
    Json list = GrantedList();
    list.push_back(transactionId);
    SavedKeys::IAP_GrantedTransactions.Set(list.dump());
    // The grant and its transaction id land in this frame's commit, which must survive a power cut.
    Prefs::RequestFullSync();
}

// Static, and the posted function captures only the id, so the confirmation does not depend on
// this manager still existing in the next frame. The services are looked up again there because
// they may have gone too.
void IAPManager::ConfirmAfterCommit(const std::string& transactionId) {
    PlatformServices* services = PlatformServices::current;
    if (!services) return;
    // Posted while the queue drains, this runs at the start of the next frame, after this frame's commit.
    services->Queue().Post([transactionId] {
        if (PlatformServices::current)
            PlatformServices::current->Purchases().ConfirmPendingPurchase(transactionId);
    });
}

void IAPManager::CloseWaitingScreen() {
    if (InGameShop::Instance) InGameShop::Instance->CloseIAPLoadingScreen();
}

void IAPManager::CloseWaitingScreenLater() {
    if (InGameShop::Instance) InGameShop::Instance->CloseIAPLoadingScreenAfter(kWaitingTimeout);
}

// ---- Grant steps ---------------------------------------------------------------------------------------

void IAPManager::RemoveAds() {
    // A daily pause must not outlive the permanent purchase: InGameShop::OwnsPermanentNoAds counts
    // "PlayerNoAds" as permanent only while the daily key is absent.
    SavedKeys::PlayerNoAds_Daily.Delete();
    SavedKeys::PlayerNoAds.Set(1);
    StopAds();
    SavedKeys::noAdsPopup.Set(1);
    // The screens below may not exist in the current scene, so each is tested on its own. The
    // saved keys are already written by then, whatever is on screen.
    if (UIManager* ui = UIManager::instance) {
        if (ui->noAdsBtn) ui->noAdsBtn->SetActive(false);
        if (ui->noAdsPanel) ui->noAdsPanel->SetActive(false);
    }
    if (NoAdsOffer::Instance) NoAdsOffer::Instance->RemoveButtons();
    if (InGameShop::Instance) InGameShop::Instance->ChangeBundles();
    // The pop-ups drop their offers with ad removal for their second offers.
    if (PopUpController::Instance) PopUpController::Instance->NoAdsPurchased();
}

void IAPManager::StopAds() {
    if (AdManager::instance) AdManager::instance->RemoveAllAds();
}

void IAPManager::AddCoin(float amount) {
    // Exactly one of the three branches takes the coins, so they are not counted twice when both a
    // GameManager and a LevelMap exist. SetMoney and SetCoinText are handed the amount bought, not
    // a new total.
    if (GameManager::instance) {
        GameManager::instance->SetMoney(amount);
    } else if (LevelMap::Instance) {
        LevelMap::Instance->SetCoinText(amount);
    } else {
        // Paid-for coins are never dropped: with neither balance on screen, the saved balance takes them.
        SavedKeys::Player_Money.Set(SavedKeys::Player_Money.Get(SavedKeys::kStartingMoney) + amount);
    }
}

void IAPManager::AddBooster(int amount) {
    if (!booster) return;
    for (const Booster::BoosterData& b : booster->boosterDatas) {
        // An absent key means the player still has the starting stock, so the sum begins there: a
        // start of 3 and a purchase of 9 saves 12. Starting from 0 would save 9 and lose the 3.
        const IntKey key = SavedKeys::BoosterStartCount(b.name);
        key.Set((key.Has() ? key.Get() : b.startCount) + amount);
    }
    // The shown counts are refreshed once, after every key has its new value.
    if (BoosterManager::Instance) BoosterManager::Instance->UpdateBoosterCount();
}

std::string IAPManager::PriceText(float price) {
    // "{}" gives the shortest text that reads back as the same float, so 4.99f becomes "4.99"; a
    // fixed number of decimals would pad 99 with zeros.
    return fmt::format("{}", price);
}

void IAPManager::IAPEvents(const std::string& token, const std::string& reportId, float price,
                           const std::string& currency) {
    PlatformServices* services = PlatformServices::current;
    if (!services) return;
    // The revenue as the price reads (4.99, not the float's 4.9899997711).
    if (!token.empty()) services->Attribution().TrackRevenue(token, CallRecorder::Float(price), currency);
    const int level = SavedLevel();
    // The transaction takes whole units, cut toward zero and negated: 4.99 becomes -4, 99.0
    // becomes -99, and 0.99 becomes 0. The exact price travels as text in the events below.
    const auto amount = -static_cast<std::int64_t>(std::trunc(price));
    services->Analytics().Transaction("iap_item", level, amount, 0, reportId);
    const std::string priceText = PriceText(price);
    services->Analytics().Event("iap_item_purchased", level, {{reportId, reportId}, {"price", priceText}});
    services->CrashReports().LogEvent("iap_item_purchased", {{reportId, reportId}, {"price", priceText}});
}

// ---- Store failures ------------------------------------------------------------------------------------

void IAPManager::OnPurchaseFailed(const StoreProduct& product,
                                  const PurchaseFailureDescription& description) {
    // A failure ends the attempt, so the screen closes at once and not after the countdown.
    CloseWaitingScreen();
    Log::Error("Purchase failed: " + product.id + " p: " + description.productId +
               " m: " + description.message + " r: " + ToString(description.reason));
    // The analytics event names the product the store passed, while the crash log names the one in
    // the failure description. The overload without a description passes the same id for both.
    SendPaymentFailed(product.id, description.productId, description.reason);
}

void IAPManager::OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) {
    CloseWaitingScreen();
    Log::Error(std::string("Purchase failed: ") + ToString(reason));
    SendPaymentFailed(product.id, product.id, reason);
}

void IAPManager::SendPaymentFailed(const std::string& productId, const std::string& eventParamId,
                                   PurchaseFailureReason reason) {
    PlatformServices* services = PlatformServices::current;
    if (!services) return;
    // The reason is sent as text, the same wording the error log uses.
    const std::string name = ToString(reason);
    services->Analytics().Event("iap_payment_failed", SavedLevel(),
                                {{productId, productId}, {"reason", name}});
    services->CrashReports().LogEvent("iap_payment_failed", {{eventParamId, eventParamId}, {"reason", name}});
}
