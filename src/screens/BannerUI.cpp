// BannerUI.cpp -- sizing the banner strip, and its buttons that open the level screen's banner offer.
#include "screens/BannerUI.h"

#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneRefs.h"
#include "screens/UIManager.h"

float BannerUI::StripRatio(const std::string& deviceModel) {
    const bool iPad = deviceModel.starts_with("iPad") && !deviceModel.starts_with("iPhone");
    return iPad ? 13.0f : 10.0f;
}

void BannerUI::Awake() {
    for (Button* button : {bannerBtn, bannerBtn2})
        if (button) button->onClick.AddListener(this, [this] { BannerCloseClick(); });
    Log::Info("BANNER CANVAS");
    instance = this;
    BannerOran = StripRatio(Application::deviceModel());
    height = Screen::height();
    witdh = Screen::width();
    bannerBackGround = GetComponent<Image>();
    if (RectTransform* strip = GetComponent<RectTransform>()) {
        // The screen's pixels in the canvas's reference units (the canvas keeps the reference width), so
        // that the strip spans the screen on a window of any size.
        const float unitsPerPixel = witdh > 0 ? static_cast<float>(Screen::kReferenceWidth) / witdh : 1.0f;
        const float stripHeight = static_cast<float>(height) / BannerOran * unitsPerPixel;
        strip->SetSizeDelta({static_cast<float>(witdh) * unitsPerPixel, stripHeight});
        strip->SetAnchoredPosition({0.0f, stripHeight / 2.0f});
    }
}

void BannerUI::Update() {
    // The offer the buttons open is the level screen's: they show only while a level screen is up.
    const bool offered = UIManager::instance != nullptr;
    for (Button* button : {bannerBtn, bannerBtn2})
        if (button && button->gameObject()->activeSelf() != offered) button->gameObject()->SetActive(offered);
}

void BannerUI::CloseBannerUI() {
    gameObject()->SetActive(false);
}

void BannerUI::BannerCloseClick() {
    // The banner offer belongs to the level screen; elsewhere (the map) the strip's buttons are hidden.
    if (UIManager::instance) UIManager::instance->ShowBannerOffer(true);
}

// The strip's two offer buttons, under the strip (optional: a strip built without them only sizes itself).
// The strip's background is its own image, taken at Awake.
void BannerUI::VisitReferences(SceneRefVisitor& v) {
    v.Ref("bannerBtn", bannerBtn, {.optional = true, .underOwner = true});
    v.Ref("bannerBtn2", bannerBtn2, {.optional = true, .underOwner = true});
}
