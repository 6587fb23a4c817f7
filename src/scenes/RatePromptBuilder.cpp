// RatePromptBuilder.cpp -- layout of the rating prompt in reference pixels and the bindings of its stars.
#include "scenes/RatePromptBuilder.h"

#include <fmt/format.h>

#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneRefs.h"
#include "scenes/UIFactory.h"
#include "screens/RateUsControl.h"

namespace {
constexpr float kStarSpacing = 150.0f;
}  // namespace

GameObject* RatePromptBuilder::Build() {
    RectTransform* root = UIFactory::RootCanvas("androidRate", kSortingOrder);
    // The dimmer and the card are both children of the root: the control sits on the card and destroys
    // its parent, the whole prompt, when it closes.
    Image* shade = UIFactory::Fill("dimmer", root->transform())->gameObject()->AddComponent<Image>();
    shade->SetSprite("dimmer");
    shade->SetColor({0, 0, 0, 0.6f});
    GameObject* card =
        UIFactory::ImageAt("card", root->transform(), "win_card", Anchor::kCentre, {0, 0}, {900, 700})
            ->gameObject();
    RateUsControl* control = card->AddComponent<RateUsControl>();
    control->starSprite = kFilledStar;
    Transform& cardTransform = card->transform();
    UIFactory::Label("title", cardTransform, "Enjoying the game?", 60, Anchor::kTop, {0, -120}, {800, 100},
                     Color::Black());
    for (int i = 0; i < kStars; ++i) {
        Button* star = UIFactory::ButtonAt(fmt::format("star{}", i), cardTransform, kEmptyStar, "",
                                           Anchor::kCentre, {(i - 2) * kStarSpacing, 20}, {130, 130});
        star->onClick.AddListener(control, [control, i] { control->StarButton(i); });
    }
    Button* later = UIFactory::ButtonAt("laterBtn", cardTransform, "button_secondary", "Later",
                                        Anchor::kBottom, {0, 90}, {400, 130});
    later->onClick.AddListener(control, &RateUsControl::LaterButton);
    SceneRefs::Wire(*control);
    return root->gameObject();
}
