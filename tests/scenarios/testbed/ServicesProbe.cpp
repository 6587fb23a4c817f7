// ServicesProbe.cpp -- keys drive service calls (R rewarded, I interstitial, P purchase, W level won, S
// remote reads) and the answers write store keys and analytics events, all through PlatformServices::current.
#include "ServicesProbe.h"

#include "platform/PlatformServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"

namespace {

// Reads the stored number and writes it back one higher, so a script sees how often something
// happened, not merely that it did.
void Count(const std::string& key) {
    Prefs::SetInt(key, Prefs::GetInt(key) + 1);
}

// Start hooks the probe to the ad notices and the store, Update turns key presses into calls, and
// the answers come back through the handlers, which leave store keys and analytics events behind.
class ServicesProbe : public Component {
public:
    void Start() override {
        // Kept so that OnDestroy can tell whether these are still the current services; while it
        // is null, Update and OnDestroy do nothing.
        services_ = PlatformServices::current;
        if (!services_) return;
        AdsService& ads = services_->Ads();
        rewardedId_ = ads.RewardedResultHandlers().Add(this, [this](RewardedResult r) { OnRewarded(r); });
        shownId_ = ads.InterstitialShown().Add(
            this, [this] { services_->Analytics().Event("int_ad_impression", Level()); });
        StartStore();
        services_->Analytics().LevelStarted(Level(), "Level", {{"original_level_id", 3}});
    }

    void OnDestroy() override {
        // The pointers are compared before services_ is used: once other services are current, the
        // remembered ones may be gone, and the handler ids mean nothing to the new ones.
        if (!services_ || PlatformServices::current != services_) return;
        services_->Ads().RewardedResultHandlers().Remove(rewardedId_);
        services_->Ads().InterstitialShown().Remove(shownId_);
    }

    void Update() override {
        if (!services_) return;
        if (Input::GetKeyDown("R")) AskRewarded();
        if (Input::GetKeyDown("I") && services_->Ads().IsInterstitialReady())
            services_->Ads().ShowInterstitial(1);
        if (Input::GetKeyDown("P")) AskPurchase();
        if (Input::GetKeyDown("W")) {
            services_->Analytics().LevelCompleted(Level(), "4", {{"Level_Time", 12.5}});
            services_->Analytics().Transaction("Gold", Level(), 120, 1120, "LevelEnd");
        }
        if (Input::GetKeyDown("S")) {
            Prefs::SetInt("interFirst", services_->Analytics().GetInt("Inter_First_Level", 6));
            Prefs::SetInt("rateActive", services_->Analytics().GetBool("RateUs_Active", false) ? 1 : 0);
        }
    }

private:
    // Read from the store at each call, so an answer that arrives late reports the level stored
    // then; 1 when the key is absent.
    static int Level() { return Prefs::GetInt("LEVEL", 1); }

    void AskRewarded() {
        // With no ad ready, only "notReady" goes up: nothing is shown and no tap is logged.
        if (!services_->Ads().IsRewardedAvailable()) return Count("notReady");
        services_->Ads().ShowRewarded(5, 0, "X2Value");
        services_->Analytics().Event("rw_tapped_X2Value", Level());
        services_->CrashReports().LogEvent("rw_tapped_X2Value", {{"Level", Level()}});
    }

    void OnRewarded(RewardedResult result) {
        // Only a finished ad counts as a reward, but every result sends an event: Finished gives
        // "rw_successful_X2Value", any other puts its ToString text in the middle.
        if (result == RewardedResult::Finished) Count("rewards");
        services_->Analytics().Event(
            std::string("rw_") + (result == RewardedResult::Finished ? "successful" : ToString(result)) +
                "_X2Value",
            Level());
    }

    // The product and the complete listener are in place before Initialise, which takes the
    // listener over by move.
    void StartStore() {
        PurchaseService& store = services_->Purchases();
        store.Configure();
        store.AddProduct("hookle_1kgold", ProductType::Consumable);
        PurchaseListener listener;
        listener.onInitialized = BindWeak(this, [](PurchaseService&) { Prefs::SetInt("iapReady", 1); });
        listener.onInitializeFailed =
            BindWeak(this, [](InitFailureReason) { Prefs::SetInt("iapInitFailed", 1); });
        // The Ref is tested because a purchase may be delivered after the probe is gone. Complete
        // is returned either way, and the verdict Verify receives does not change it.
        listener.processPurchase = [probe = Ref<ServicesProbe>(this)](const DeliveredPurchase& purchase) {
            if (probe) probe->Verify(purchase);
            return ProcessingResult::Complete;
        };
        listener.onPurchaseFailed =
            BindWeak(this, [this](const StoreProduct& product, PurchaseFailureReason reason) {
                services_->Analytics().Event("iap_payment_failed", Level(),
                                             {{product.id, product.id}, {"reason", ToString(reason)}});
            });
        store.Initialise(std::move(listener));
    }

    // The purchase starts inside the answer, and only if it says not barred; a barred player
    // leaves no key or event here.
    void AskPurchase() {
        services_->Analytics().IsPurchasingBarred(BindWeak(this, [this](bool barred, const std::string&) {
            if (!barred) services_->Purchases().StartPurchase("hookle_1kgold");
        }));
    }

    void Verify(const DeliveredPurchase& purchase) {
        // Price text, currency, receipt and id come from the delivered purchase; 1.99 is fixed
        // here.
        VerificationRequest request{purchase.product.localizedPrice,
                                    purchase.product.isoCurrencyCode,
                                    1.99f,
                                    purchase.receipt,
                                    purchase.product.id,
                                    "shop"};
        services_->Analytics().VerifyPurchase(
            request, BindWeak(this, [this](bool verified) {
                // An unverified purchase stops here with a crash-report key: no "coins1k" count,
                // transaction or purchase event.
                if (!verified) return services_->CrashReports().SetCustomKey("IAP Purchase", "not verified");
                Count("coins1k");
                services_->Analytics().Transaction("iap_item", Level(), -1, 0, "hookle_1kgold");
                services_->Analytics().Event("iap_item_purchased", Level(),
                                             {{"hookle_1kgold", "hookle_1kgold"}});
            }));
    }

    PlatformServices* services_ = nullptr;
    AdsService::RewardedNotice::HandlerId rewardedId_ = 0;
    AdsService::PlainNotice::HandlerId shownId_ = 0;
};

}  // namespace

void RegisterServicesTestbed(SceneManager& scenes) {
    // The probe is created inside the lambda, not during registration.
    scenes.Register(-1, "TestbedServices",
                    [] { GameObject::Create("services")->AddComponent<ServicesProbe>(); });
}
