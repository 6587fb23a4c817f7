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
    // The strip's two offer buttons open the level screen's banner offer, which is not built yet; until it
    // is, the strip has none (BannerUI takes them as optional).
    Image* strip =
        UIFactory::ImageAt("banner", root->transform(), "banner_strip", Anchor::kBottom, {0, 0}, {1080, 192});
    SceneRefs::Wire(*strip->gameObject()->AddComponent<BannerUI>());
    root->gameObject()->SetActive(true);
    return root->gameObject();
}
