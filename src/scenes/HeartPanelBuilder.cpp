// HeartPanelBuilder.cpp -- layout of the heart panel in reference pixels (portrait 1080 x 1920) and the
// bindings of its controls.
#include "scenes/HeartPanelBuilder.h"

#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Text.h"
#include "progression/HeartSystem.h"
#include "scenes/UIFactory.h"

namespace {

// Dark ink for text on the white card.
const Color kInk(0.17f, 0.18f, 0.27f);

}  // namespace

HeartSystem* HeartPanelBuilder::Build() const {
    HeartSystem* hearts = GameObject::Create("HeartSystem")->AddComponent<HeartSystem>();
    RectTransform* canvas = UIFactory::RootCanvas("HeartCanvas", kSortingOrder);
    GameObject* panel = UIFactory::Panel("heartPanel", canvas->transform(), "banner_offer_card", {900, 1000});
    Transform& card = *panel->transform().Find("card");

    UIFactory::Label("title", card, "Hearts", 64, Anchor::kTop, {0, -100}, {600, 90}, kInk);
    constexpr glm::vec2 kHeartIcon{260, 160};
    Image* heart =
        UIFactory::ImageAt("heartIcon", card, "button_heart", Anchor::kCentre, {0, 250}, kHeartIcon);
    // The count sits right of the heart the sprite draws at its left.
    UIFactory::IconLabel("healthText", heart->transform(), kHeartIcon, "5", 72, 0, 140);
    GameObject* unlimited =
        UIFactory::ImageAt("unlimitedIcon", card, "button_special", Anchor::kCentre, {0, 100}, {360, 90})
            ->gameObject();
    UIFactory::Label("text", unlimited->transform(), "Unlimited", 40, Anchor::kCentre, {0, 0}, {340, 80});
    unlimited->SetActive(false);
    UIFactory::Label("timerTxt", card, "MAX", 56, Anchor::kCentre, {0, -10}, {500, 80}, kInk);
    UIFactory::Label("fullText", card, "Your hearts are full", 44, Anchor::kCentre, {0, -90}, {700, 70},
                     kInk);

    UIFactory::ButtonAt("rwAddLive", card, "button_video", "+1", Anchor::kCentre, {-200, -250}, {340, 130})
        ->onClick.AddListener(hearts, &HeartSystem::RewardHeart);
    Button* refill = UIFactory::ButtonAt("coinAddLive", card, "button_coins", "", Anchor::kCentre,
                                         {200, -250}, {340, 130});
    // The price label is the refill button's first child: the keeper writes the price there at start.
    UIFactory::Label("price", refill->transform(), "900", 44, Anchor::kCentre, {30, -30}, {280, 50});
    UIFactory::Label("text", refill->transform(), "Refill", 48, Anchor::kCentre, {30, 20}, {280, 60});
    refill->onClick.AddListener(hearts, &HeartSystem::HeartBuyCoin);

    // The keeper only ever shows the panel; the player closes it here.
    Button* close = UIFactory::ButtonAt("heartCloseBtn", card, "button_close", "", Anchor::kTopRight,
                                        {-80, -80}, {130, 130});
    Ref<GameObject> shown(panel);
    close->onClick.AddListener(hearts, [shown] {
        if (shown) shown->SetActive(false);
    });
    SceneRefs::Wire(*hearts);
    return hearts;
}
