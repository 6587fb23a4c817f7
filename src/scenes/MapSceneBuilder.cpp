// MapSceneBuilder.cpp -- layout of the level map in reference pixels (portrait 1080 x 1920).
#include "scenes/MapSceneBuilder.h"

#include <fmt/format.h>

#include "economy/OrvelEvent.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/SpriteCatalogue.h"
#include "platform/engine/Text.h"
#include "progression/LevelMap.h"
#include "scenes/CoinShopBuilder.h"
#include "scenes/HeartPanelBuilder.h"
#include "scenes/NoAdsOfferBuilder.h"
#include "scenes/RatePromptBuilder.h"
#include "scenes/SettingsPanelBuilder.h"
#include "scenes/UIFactory.h"
#include "screens/SettingsManager.h"

namespace {

constexpr float kSlotSpacing = 170.0f;
// The path winds left and right as it climbs.
constexpr float kSlotSwing[MapSceneBuilder::kSlots] = {-160, 60, 200, 0, -200, -60, 160};

void BuildSlots(LevelMap& map, Transform& path) {
    for (int i = 0; i < MapSceneBuilder::kSlots; ++i) {
        const glm::vec2 at{kSlotSwing[i], (i - LevelMap::kCurrentSlot) * kSlotSpacing};
        // The current level stands out on a ring behind its icon.
        if (i == LevelMap::kCurrentSlot)
            UIFactory::ImageAt("currentRing", path, "map_current_ring", Anchor::kCentre, at, {250, 250});
        Image* icon = UIFactory::ImageAt(fmt::format("slot{}", i), path, map.levelSprite[0], Anchor::kCentre,
                                         at, {170, 170});
        UIFactory::Label("number", icon->transform(), "", 60, Anchor::kCentre, {0, 0}, {160, 90});
        UIFactory::ImageAt("badge", icon->transform(), map.levelHardSprite[0], Anchor::kTop, {0, 10},
                           {120, 60})
            ->gameObject()
            ->SetActive(false);
        map.levelMode.push_back(0);
    }
}

void BuildTopBar(Transform& root) {
    Image* bar = UIFactory::ImageAt("topBar", root, "top_bar_normal", Anchor::kTop, {0, -120}, {1080, 240});
    Transform& top = bar->transform();
    // The bar's pills are as tall as a finger needs (44 points: 130 reference pixels).
    constexpr float kPillHeight = 130, kPillY = -85;
    Button* coins = UIFactory::ButtonAt("coinPanelButton", top, "coin_panel", "", Anchor::kTopLeft,
                                        {175, kPillY}, {310, kPillHeight});
    UIFactory::Label("coinText", coins->transform(), "0", 48, Anchor::kCentre, {40, 0}, {200, 80});
    // The heart pill: the heart at its left, the count right of it, then the countdown (or "MAX").
    constexpr glm::vec2 kPill{340, kPillHeight};
    constexpr float kPillX = 20;
    Button* hearts =
        UIFactory::ButtonAt("heartPanelBtn", top, "heart_panel", "", Anchor::kTop, {kPillX, kPillY}, kPill);
    const float room = WideGlyph::kRoom * kPill.y - 0.5f * kPill.x;  // the pill's x where the heart ends
    UIFactory::Label("heartCountTxt", hearts->transform(), "5", 48, Anchor::kCentre, {room + 25, 0},
                     {50, 80});
    UIFactory::Label("heartTimeTxt", top, "Full", 40, Anchor::kTop, {kPillX + room + 55 + 75, kPillY},
                     {150, 70});
    UIFactory::ImageAt("infiniteHeartIcon", top, "infinite_heart", Anchor::kTop, {kPillX + room + 25, kPillY},
                       {90, 90})
        ->gameObject()
        ->SetActive(false);
    UIFactory::ButtonAt("settingsBtn", top, "settings_normal", "", Anchor::kTopRight, {-80, -75}, {130, 130});
}

}  // namespace

void MapSceneBuilder::Build() const {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>()->backgroundColor = {0.56f, 0.80f, 0.95f, 1.0f};
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // The analytics funnel, as in every scene: the map's heart panel and buttons report through it.
    GameObject::Create("OrvelEvent")->AddComponent<OrvelEvent>()->androidRate = RatePromptBuilder::Build;

    RectTransform* back = UIFactory::RootCanvas("background", -100);
    UIFactory::Fill("mapBackground", back->transform())
        ->gameObject()
        ->AddComponent<Image>()
        ->SetSprite("map_background");

    RectTransform* canvas = UIFactory::RootCanvas("LevelMap", 0);
    LevelMap* map = canvas->gameObject()->AddComponent<LevelMap>();
    map->levelSprite = {"map_level_normal", "map_level_hard", "map_level_very_hard"};
    map->levelHardSprite = {"badge_hard", "badge_very_hard"};
    map->levelData = levelData_;
    RectTransform* path =
        UIFactory::Rect("path", canvas->transform(), Anchor::kCentre, {0, 40}, {1080, 1300});
    BuildSlots(*map, path->transform());
    BuildTopBar(canvas->transform());
    SceneRefs::Wire(*map);

    Button* play = UIFactory::ButtonAt("playBtn", canvas->transform(), "button_green", "Play",
                                       Anchor::kBottom, {0, 300}, {520, 160});
    play->onClick.AddListener(map, &LevelMap::OpenLevel);
    // The offer buttons open the coin shop's super and VIP offers.
    Button* super = UIFactory::ButtonAt("superBtn", canvas->transform(), "super_offer", "", Anchor::kTopLeft,
                                        {110, -330}, {160, 160});
    super->onClick.AddListener(map, &LevelMap::OpenSuper);
    Button* vip = UIFactory::ButtonAt("vipBtn", canvas->transform(), "vip_offer", "", Anchor::kTopRight,
                                      {-110, -330}, {160, 160});
    vip->onClick.AddListener(map, &LevelMap::OpenVip);
    // A run that started at the boot scene has the shared settings panel; a scene loaded on its own builds
    // one.
    if (!SettingsManager::Instance) SettingsPanelBuilder().Build();
    HeartPanelBuilder().Build();
    // After the map, so that the offers' start (which hides them from a player with no-ads) runs after the
    // map's once-per-install opening of the permanent offer.
    NoAdsOfferBuilder().Build(canvas->transform());
    CoinShopBuilder(nullptr, nullptr, boosters_).Build();
}
