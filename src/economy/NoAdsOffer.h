// NoAdsOffer.h -- the ad-removal offers: the permanent no-ads product, always on offer through its button,
// and the cheap 24-hour no-ads (the daily offer), held back until 48 hours after the first run, then shown
// on later launches until its counter passes 4. The daily grant is the daily purchase's success action; a
// daily no-ads ends 24 hours after it was bought, noticed at a later scene start (ads return from the next
// launch). Saved instants are ISO 8601 UTC text (SavedDate). One per scene that shows the offers, published
// in `Instance` unless a live one is already.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"

class Button;
class GameObject;

class NoAdsOffer : public Component {
public:
    static inline Published<NoAdsOffer> Instance;
    // The daily offer is first shown this long after the first run.
    static constexpr double kFirstShowSeconds = 48.0 * 3600.0;
    static constexpr double kDaySeconds = 24.0 * 3600.0;
    // Shown while the counter is at most this.
    static constexpr int kLastCountedShowing = 4;

    GameObject* noadsDaily = nullptr;  // the daily offer panel
    Button* noadsDailyBtn = nullptr;   // stands for the daily offer
    Button* noadsDailyBuyBtn = nullptr;
    GameObject* noadsPanel = nullptr;  // the permanent offer panel
    Button* noAdsBtn = nullptr;        // stands for the permanent offer
    Button* noAdsBuyBtn = nullptr;

    // Hides both panels and both buttons (after a permanent no-ads purchase).
    void RemoveButtons();
    void BuyNoAds();
    // Leaves the daily grant as the purchase's success action, then buys the daily no-ads.
    void BuyNoAdsDaily();
    // The daily grant.
    void PurchaseComplete();
    // Ends a daily no-ads that is 24 hours old.
    void CheckTime();

    void Awake() override;
    void Start() override;

private:
    void ShowDailyOffer();
};
