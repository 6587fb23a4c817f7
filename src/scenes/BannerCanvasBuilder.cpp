// BannerCanvasBuilder.cpp -- the banner frame's layout. BannerUI sizes the strip itself when it is created.
#include "scenes/BannerCanvasBuilder.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "scenes/UIFactory.h"
#include "screens/BannerUI.h"

GameObject* BannerCanvasBuilder::Build() {
    RectTransform* root = UIFactory::RootCanvas("bannerCanvas", kSortingOrder);
    // The strip's two offer buttons open the level screen's banner offer, which is not built yet; until it
    // is, the strip has none (BannerUI takes them as optional).
    Image* strip =
        UIFactory::ImageAt("banner", root->transform(), "banner_strip", Anchor::kBottom, {0, 0}, {1080, 192});
    strip->gameObject()->AddComponent<BannerUI>();
    return root->gameObject();
}
