// ServiceOverlay.h -- what a person at the desktop window sees of the ad and store services: a rewarded or
// interstitial video as a full-screen panel with its countdown, and the store's purchase sheet. It is the
// services' presenter while installed; the model (countdowns, answers) runs without ImGui, Draw paints it.
#pragma once

#include <string>

#include "platform/ads.h"
#include "platform/purchases.h"

struct ImFont;

class ServiceOverlay {
public:
    enum class Panel { None, Rewarded, Interstitial, Store };

    // Real seconds a video runs: a rewarded one ends Finished when its countdown runs out; an interstitial's
    // Close button waits for its countdown.
    static constexpr float kRewardedSeconds = 5.0f;
    static constexpr float kInterstitialSeconds = 3.0f;
    // Real seconds the store sheet takes to slide up.
    static constexpr float kSheetSlideSeconds = 0.25f;

    // The interstitial source that the developer window's own show button passes, apart from the game's.
    static constexpr int kDeveloperSource = -1;
    // The title of an interstitial panel: the moment of the game that asked for it by its source (1 a
    // completed level, 3 a restart, the developer window's button), else a plain "Interstitial".
    static std::string InterstitialTitle(int source);

    // The services must outlive the overlay.
    ServiceOverlay(AdsService& ads, PurchaseService& purchases);
    // Removes the presenters it installed, which ends an open ad or purchase (see SetPresenter).
    ~ServiceOverlay();
    ServiceOverlay(const ServiceOverlay&) = delete;
    ServiceOverlay& operator=(const ServiceOverlay&) = delete;

    // Installs or removes the overlay as both services' presenter.
    void SetInstalled(bool installed);
    bool IsInstalled() const { return installed_; }

    // Advances the open panel by `dt` real seconds (frame time, not game time: a paused game still plays
    // its ad). A rewarded video whose countdown runs out ends Finished.
    void Update(float dt);

    // ---- What is open ----

    Panel panel() const { return panel_; }
    bool IsOpen() const { return panel_ != Panel::None; }
    // The open panel's title: a rewarded video's placement name, an interstitial's InterstitialTitle.
    const std::string& placement() const { return placement_; }
    // Seconds left on the open video's countdown.
    float remaining() const { return remaining_; }
    // An interstitial can be closed once its countdown has run out.
    bool CanClose() const { return panel_ == Panel::Interstitial && remaining_ <= 0.0f; }
    const StoreProduct& product() const { return product_; }
    // The product's price as the store shows it: "4.99 USD".
    std::string PriceText() const;
    // How far the sheet has slid up, 0 to 1.
    float sheetShown() const;
    PurchaseFailureReason failReason() const { return failReason_; }
    void SetFailReason(PurchaseFailureReason reason) { failReason_ = reason; }

    // ---- The panels' buttons (Draw calls them; tests too). Each does nothing unless its panel is open ----

    void WatchToEnd();  // rewarded: ends Finished
    void Skip();        // rewarded: ends Skipped
    void Close();       // interstitial, after its countdown
    void Buy();         // store: delivered
    void Cancel();      // store: UserCancelled
    void Fail();        // store: fails with failReason()

    // Paints the open panel over a frame of `width` x `height` pixels inside the current ImGui frame, in
    // the game's fonts (`regular`, `bold`; rasterised large and scaled).
    void Draw(float width, float height, ImFont* regular, ImFont* bold);

private:
    void OnShowAd(const AdShowing& showing);
    void OnShowPurchase(const StoreProduct& product);
    void DrawVideo(float width, float height, ImFont* regular, ImFont* bold);
    void DrawSheet(float width, float height, ImFont* regular, ImFont* bold);

    AdsService& ads_;
    PurchaseService& purchases_;
    bool installed_ = false;

    Panel panel_ = Panel::None;
    std::string placement_;
    float duration_ = 0.0f;
    float remaining_ = 0.0f;
    StoreProduct product_;
    float sheetTime_ = 0.0f;
    PurchaseFailureReason failReason_ = PurchaseFailureReason::PaymentDeclined;
};
