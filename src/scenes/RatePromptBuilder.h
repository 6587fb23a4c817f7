// RatePromptBuilder.h -- the store-rating prompt that the analytics funnel creates from its template: a
// canvas "androidRate" over every screen, a card holding the RateUsControl, five star buttons "star0" to
// "star4" bound to StarButton(0..4), and "laterBtn" bound to LaterButton.
#pragma once

#include "screens/RateUsControl.h"

class GameObject;

class RatePromptBuilder {
public:
    static constexpr int kSortingOrder = 30;
    static constexpr int kStars = static_cast<int>(RateUsControl::kStars);
    // The star pictures: empty, and filled once tapped.
    static constexpr const char* kEmptyStar = "rate_star";
    static constexpr const char* kFilledStar = "challenge_icon";

    // Creates the prompt in the running scene and returns its root; the form OrvelEvent::androidRate takes.
    static GameObject* Build();
};
