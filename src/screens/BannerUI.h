// BannerUI.h -- the strip behind the advertising banner: a tenth of the screen high on phones, a thirteenth
// on iPads, anchored at the bottom; its two buttons open the level screen's banner offer.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"

class Button;
class Image;

class BannerUI : public Component {
public:
    static inline Published<BannerUI> instance;

    // The screen-to-strip height ratio for a device model.
    static float StripRatio(const std::string& deviceModel);

    void CloseBannerUI();
    void BannerCloseClick();

    int witdh = 0;
    int height = 0;
    Image* bannerBackGround = nullptr;
    float BannerOran = 10.0f;
    Button* bannerBtn = nullptr;
    Button* bannerBtn2 = nullptr;

    void Awake() override;
    void Update() override;
    void VisitReferences(SceneRefVisitor& v) override;
};
