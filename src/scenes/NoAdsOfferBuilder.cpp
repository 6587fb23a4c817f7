// NoAdsOfferBuilder.cpp -- layout of the no-ads offers in reference pixels (portrait 1080 x 1920) and the
// bindings of their controls.
#include "scenes/NoAdsOfferBuilder.h"

#include "economy/IAPCatalogue.h"
#include "economy/IAPManager.h"
#include "economy/NoAdsOffer.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "scenes/UIFactory.h"

namespace {

// Lays out a permanent and a daily ad-removal offer, each as a hidden panel with a button that
// opens it. The panels go on a canvas made here, the opening buttons on the caller's parent, and
// the NoAdsOffer component holds the references. Build adds that component first, because
// OfferPanel binds the close controls to it and fills its buy button fields. Prices are read once,
// while the panels are built.
const Color kInk(0.17f, 0.18f, 0.27f);

// Every control is at least kControlSide square (44 points on a 375-point-wide phone).
constexpr float kControlSide = 128;
constexpr float kTitleRow = 110;  // the title's centre, from the card's top

// A product that the catalogue does not hold gives an empty price, which leaves the buy button's
// caption as "Buy " alone.
std::string PriceOf(std::string_view productId) {
    const IAPProduct* product = IAPCatalogue::Find(productId);
    return product ? "$" + IAPManager::PriceText(product->price) : "";
}

// An offer panel: its title, picture, pitch, buy control and close control; returns the panel (hidden).
GameObject* OfferPanel(NoAdsOffer& offer, Transform& parent, const char* name, const char* title,
                       const char* picture, const char* pitch, const std::string& price, Button*& buy) {
    GameObject* panel = UIFactory::Panel(name, parent, "no_ads_card", {900, 1100});
    Transform& card = *panel->transform().Find("card");
    // The width of 560 keeps the title clear of the close control: on the 900-wide card the title
    // ends at 730, and the 128-wide control, centred 85 from the right edge, starts at 751.
    UIFactory::Label("title", card, title, 64, Anchor::kTop, {0, -kTitleRow}, {560, 100}, kInk);
    UIFactory::ImageAt("picture", card, picture, Anchor::kCentre, {0, 170}, {700, 400})
        ->SetRaycastTarget(false);
    UIFactory::Label("pitch", card, pitch, 44, Anchor::kCentre, {0, -130}, {760, 120}, kInk);
    buy = UIFactory::ButtonAt("buyBtn", card, "button_green", "Buy " + price, Anchor::kBottom, {0, 150},
                              {520, 140});
    // The handler outlives this call, so it holds a Ref and tests it before use.
    Ref<GameObject> shown(panel);
    UIFactory::ButtonAt("closeBtn", card, "button_close", "", Anchor::kTopRight, {-85, -85},
                        {kControlSide, kControlSide})
        ->onClick.AddListener(&offer, [shown] {
            if (shown) shown->SetActive(false);
        });
    return panel;
}

}  // namespace

NoAdsOffer* NoAdsOfferBuilder::Build(Transform& buttonParent) const {
    RectTransform* canvas = UIFactory::RootCanvas("NoAdsOffer", kSortingOrder);
    NoAdsOffer* offer = canvas->gameObject()->AddComponent<NoAdsOffer>();
    offer->noadsPanel = OfferPanel(*offer, canvas->transform(), "noadsPanel", "Remove ads", "no_ads_offer",
                                   "No more ads, for good.", PriceOf("hookle_noadsnew"), offer->noAdsBuyBtn);
    offer->noadsDaily =
        OfferPanel(*offer, canvas->transform(), "noadsDaily", "No ads for a day", "no_ads_offer_daily",
                   "24 hours without ads.", PriceOf("hookle_noads24h"), offer->noadsDailyBuyBtn);

    // The buttons that stand for the offers open their panels.
    offer->noAdsBtn = UIFactory::ButtonAt("noAdsBtn", buttonParent, "no_ads_icon", "", Anchor::kTopLeft,
                                          {110, -520}, {140, 140});
    // Both buttons stand on the same spot, so the daily one starts hidden and must not be shown
    // together with the permanent one.
    offer->noadsDailyBtn = UIFactory::ButtonAt("noadsDailyBtn", buttonParent, "no_ads_icon_daily", "",
                                               Anchor::kTopLeft, {110, -520}, {140, 140});
    offer->noadsDailyBtn->gameObject()->SetActive(false);
    // Each handler copies its own Ref, so it keeps opening the panel built here and does nothing
    // once that panel is gone.
    Ref<GameObject> permanent(offer->noadsPanel);
    Ref<GameObject> daily(offer->noadsDaily);
    offer->noAdsBtn->onClick.AddListener(offer, [permanent] {
        if (permanent) permanent->SetActive(true);
    });
    offer->noadsDailyBtn->onClick.AddListener(offer, [daily] {
        if (daily) daily->SetActive(true);
    });
    return offer;
}
