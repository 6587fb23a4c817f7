// BannerCanvasBuilder.cpp -- the banner frame's layout. BannerUI sizes the strip itself when it is created.
#include "scenes/BannerCanvasBuilder.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneRefs.h"
#include "scenes/UIFactory.h"
#include "screens/BannerUI.h"

GameObject* BannerCanvasBuilder::Build() {
    RectTransform* root = UIFactory::RootCanvas("bannerCanvas", kSortingOrder);
    // Built during play: the frame stays inactive until its references are wired, so that the strip wakes
    // (and binds its buttons) with them in place.
    root->gameObject()->SetActive(false);
    Image* strip =
        UIFactory::ImageAt("banner", root->transform(), "banner_strip", Anchor::kBottom, {0, 0}, {1080, 192});
    // The strip's two offer buttons, either side of the advertisement: both open the level screen's banner
    // offer (the strip shows them only while a level screen is up).
    constexpr float kSide = 130;  // a finger's target
    UIFactory::ButtonAt("bannerBtn", strip->transform(), "button_close", "", {1.0f, 0.5f}, {-90, 0},
                        {kSide, kSide});
    UIFactory::ButtonAt("bannerBtn2", strip->transform(), "no_ads_icon", "", {0.0f, 0.5f}, {90, 0},
                        {kSide, kSide});
    SceneRefs::Wire(*strip->gameObject()->AddComponent<BannerUI>());
    root->gameObject()->SetActive(true);
    return root->gameObject();
}
