// BannerCanvasBuilder.h -- the banner frame that the ad manager creates when it puts the banner up: a canvas
// "bannerCanvas" over the scenes' screens, holding the strip "banner" (with BannerUI) at the bottom edge,
// where the advertising service shows its banner.
#pragma once

class GameObject;

class BannerCanvasBuilder {
public:
    static constexpr int kSortingOrder =
        40;  // over the screens and the rating prompt, under the persistent canvas
    // Creates the frame in the running scene and returns its root; the form AdManager::bannerCanvasTemplate
    // takes.
    static GameObject* Build();
};
