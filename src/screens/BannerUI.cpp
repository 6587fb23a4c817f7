// BannerUI.cpp -- sizing the banner strip.
#include "screens/BannerUI.h"

#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneRefs.h"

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

void BannerUI::CloseBannerUI() {
    gameObject()->SetActive(false);
}

void BannerUI::BannerCloseClick() {
    // side panels: opens the level screen's banner offer (ShowBannerOffer) once the side panels exist.
}

// The strip's two offer buttons, under the strip; the banner frame has none until the banner offer is built.
// The strip's background is its own image, taken at Awake.
void BannerUI::VisitReferences(SceneRefVisitor& v) {
    v.Ref("bannerBtn", bannerBtn, {.optional = true, .underOwner = true});
    v.Ref("bannerBtn2", bannerBtn2, {.optional = true, .underOwner = true});
}
