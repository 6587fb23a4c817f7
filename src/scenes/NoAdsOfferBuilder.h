// NoAdsOfferBuilder.h -- the map's ad-removal offers ("NoAdsOffer"): the buttons that stand for the permanent
// and the daily offer under the top bar, and the two offer panels with their buy and close controls, every
// object named after the field that references it.
#pragma once

class NoAdsOffer;
class Transform;

class NoAdsOfferBuilder {
public:
    // Over the map, under the coin shop and its waiting screen.
    static constexpr int kSortingOrder = 5;

    // `buttonParent` holds the two offer buttons (the map's canvas).
    NoAdsOffer* Build(Transform& buttonParent) const;
};
