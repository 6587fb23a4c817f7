// LevelScreenBuilder.cpp -- layout of the level screen in reference pixels (portrait 1080 x 1920).
// Canvases with a negative sorting order are drawn behind the 3D cluster, the others over it.
#include "scenes/LevelScreenBuilder.h"

#include <fmt/format.h>

#include "boosters/BoosterUI.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "scenes/UIFactory.h"
#include "screens/UIManager.h"

namespace {

constexpr int kRotationLevel = 4;  // the first level whose cluster turns

GameObject* Hidden(GameObject* object) {
    object->SetActive(false);
    return object;
}

// Binds a control of the scene to a UIManager operation, weakly, as the editor's bindings would.
void Bind(Button* button, UIManager& ui, void (UIManager::*operation)()) {
    UIManager* target = &ui;
    button->onClick.AddListener(target, [target, operation] { (target->*operation)(); });
}

}  // namespace

LevelScreen LevelScreenBuilder::Build() const {
    LevelScreen screen;
    RectTransform* canvas = UIFactory::RootCanvas("UIManager", 0);
    UIManager* ui = canvas->gameObject()->AddComponent<UIManager>();
    screen.ui = ui;
    BuildBackground(*ui);
    BuildTopBar(*ui, screen);
    BuildBoosterRow(*ui);
    BuildEffects(*ui);
    BuildWinPanel(*ui);
    BuildFailPanel(*ui);
    BuildNotices(*ui);
    BuildHints(screen);
    BuildBoosterTutorial(*ui);
    return screen;
}

void LevelScreenBuilder::BuildBackground(UIManager& ui) const {
    RectTransform* back = UIFactory::RootCanvas("background", -100);
    ui.backGrounds = {"background_normal", "background_hard", "background_very_hard"};
    ui.backGroundImage =
        UIFactory::Fill("backGroundImage", back->transform())->gameObject()->AddComponent<Image>();
    ui.backGroundImage2 = UIFactory::ImageAt("backGroundImage2", back->transform(), ui.backGrounds[0],
                                             Anchor::kBottom, {0, 300}, {1080, 600});
    ui.backGroundImage->SetSprite(ui.backGrounds[0]);
    // The backdrop is scenery: presses go through it to the cluster.
    ui.backGroundImage->SetRaycastTarget(false);
    ui.backGroundImage2->SetRaycastTarget(false);
}

void LevelScreenBuilder::BuildTopBar(UIManager& ui, LevelScreen& screen) const {
    Transform& root = ui.transform();
    ui.upPanels = {"top_bar_normal", "top_bar_hard", "top_bar_very_hard"};
    ui.settings = {"settings_normal", "settings_hard", "settings_very_hard"};
    ui.timePanels = {"time_panel_normal", "time_panel_hard", "time_panel_very_hard"};
    ui.upPanelImage =
        UIFactory::ImageAt("upPanelImage", root, ui.upPanels[0], Anchor::kTop, {0, -120}, {1080, 240});
    Transform& bar = ui.upPanelImage->transform();
    ui.levelCountText =
        UIFactory::Label("levelCountText", bar, "Level 1", 56, Anchor::kTop, {0, -60}, {400, 70});
    ui.timePanelImage =
        UIFactory::ImageAt("timePanelImage", bar, ui.timePanels[0], Anchor::kCentre, {0, -40}, {300, 100});
    ui.timerText = UIFactory::Label("timerText", ui.timePanelImage->transform(), "00:00", 64, Anchor::kCentre,
                                    {0, 0}, {280, 90});
    ui.coinPanelButton = UIFactory::ButtonAt("coinPanelButton", bar, "coin_panel", "", Anchor::kTopLeft,
                                             {170, -70}, {300, 90});
    ui.inGameMoneyTxt = UIFactory::Label("inGameMoneyTxt", ui.coinPanelButton->transform(), "0", 48,
                                         Anchor::kCentre, {30, 0}, {220, 80});
    ui.settingsBtn = UIFactory::ButtonAt("settingsBtn", bar, ui.settings[0], "", Anchor::kTopRight,
                                         {-80, -70}, {110, 110});
    ui.settingImage = ui.settingsBtn->gameObject()->GetComponent<Image>();
    Image* moves =
        UIFactory::ImageAt("movesPanel", bar, "moves_panel", Anchor::kTopRight, {-120, -190}, {200, 90});
    screen.movesLabel =
        UIFactory::Label("movesText", moves->transform(), "0", 52, Anchor::kCentre, {0, 0}, {180, 80});
    Button* restart = UIFactory::ButtonAt("restartBtn", bar, "restart_button", "", Anchor::kTopLeft,
                                          {80, -190}, {100, 100});
    Bind(restart, ui, &UIManager::ResetLevel);
    Button* skip =
        UIFactory::ButtonAt("Level", bar, "skip_button", "Skip", Anchor::kTopLeft, {220, -190}, {160, 90});
    Bind(skip, ui, &UIManager::LevelUps);
    ui.Level = Hidden(skip->gameObject());
    ui.specialEditor = Hidden(
        UIFactory::Rect("specialEditor", root, Anchor::kTopLeft, {60, -300}, {100, 100})->gameObject());
    // Hard-challenge clock and progress, and the way out of a challenge.
    ui.challengeTimerText =
        UIFactory::Label("challengeTimerText", bar, "00:00", 48, Anchor::kCentre, {0, -110}, {240, 60});
    Hidden(ui.challengeTimerText->gameObject());
    Button* exit =
        UIFactory::ButtonAt("exit", bar, "exit_button", "", Anchor::kTopLeft, {80, -300}, {100, 100});
    Bind(exit, ui, &UIManager::ExitChallenge);
    ui.exit = exit->gameObject();
    ui.hardSliderPanel =
        UIFactory::Rect("hardSliderPanel", root, Anchor::kTop, {0, -330}, {600, 60})->gameObject();
    ui.hardSlider = ui.hardSliderPanel->AddComponent<Slider>();
    ui.hardSliderText = UIFactory::Label("hardSliderText", ui.hardSliderPanel->transform(), "", 36,
                                         Anchor::kCentre, {0, 0}, {600, 60});
    Hidden(ui.hardSliderPanel);
    ui.imporIcon = Hidden(
        UIFactory::ImageAt("imporIcon", root, "challenge_icon", Anchor::kTopRight, {-80, -330}, {90, 90})
            ->gameObject());
}

void LevelScreenBuilder::BuildEffects(UIManager& ui) const {
    Transform& root = ui.transform();
    auto overlay = [&root](const char* name, const char* sprite) {
        Image* image = UIFactory::Fill(name, root)->gameObject()->AddComponent<Image>();
        image->SetSprite(sprite);
        image->SetColor({1, 1, 1, 0});
        image->SetRaycastTarget(false);
        return image;
    };
    ui.freezeBG = overlay("freezeBG", "freeze_overlay");
    // The icy frame tints the top bar under its labels: the held clock stays readable through the freeze.
    ui.freeze = UIFactory::ImageAt("freeze", ui.upPanelImage->transform(), "freeze_frame", Anchor::kCentre,
                                   {0, 0}, {1080, 240});
    ui.freeze->transform().SetAsFirstSibling();
    ui.freeze->SetColor({1, 1, 1, 0});
    ui.freeze->SetRaycastTarget(false);
    ui.redAlert = overlay("redAlert", "red_alert");
    ui.hardLevel =
        Hidden(UIFactory::ImageAt("hardLevel", root, "banner_hard", Anchor::kCentre, {0, 300}, {800, 200})
                   ->gameObject());
    ui.veryHardLevel = Hidden(
        UIFactory::ImageAt("veryHardLevel", root, "banner_very_hard", Anchor::kCentre, {0, 300}, {800, 200})
            ->gameObject());
}

void LevelScreenBuilder::BuildWinPanel(UIManager& ui) const {
    ui.winPanel = UIFactory::Panel("winPanel", ui.transform(), "win_card", {900, 1100});
    Transform& card = GameObject::FindIncludingInactive("winPanel/card")->transform();
    ui.winTexts = {"win_text_great", "win_text_awesome", "win_text_perfect"};
    ui.emojis = {"emoji_happy", "emoji_star", "emoji_cool"};
    ui.shineImg =
        UIFactory::ImageAt("shineImg", card, "shine", Anchor::kCentre, {0, 170}, {700, 700})->gameObject();
    ui.winTxtImg = UIFactory::ImageAt("winTxtImg", card, ui.winTexts[0], Anchor::kTop, {0, -120}, {600, 140});
    ui.emojiImg = UIFactory::ImageAt("emojiImg", card, ui.emojis[0], Anchor::kCentre, {0, 170}, {300, 300});
    ui.gainTxt = UIFactory::Label("gainTxt", card, "0", 72, Anchor::kCentre, {0, -20}, {500, 100},
                                  Color(0.17f, 0.18f, 0.27f));
    ui.nextBtn =
        UIFactory::ButtonAt("nextBtn", card, "button_green", "Next", Anchor::kBottom, {-200, 150}, {340, 130})
            ->gameObject();
    ui.nextBtn2 =
        UIFactory::ButtonAt("nextBtn2", card, "button_green", "Next", Anchor::kBottom, {0, 150}, {400, 130})
            ->gameObject();
    Hidden(ui.nextBtn2);
    Button* x2 =
        UIFactory::ButtonAt("x2Value", card, "button_video", "", Anchor::kBottom, {200, 150}, {340, 130});
    ui.x2Value = x2->gameObject();
    ui.x2ValueText =
        UIFactory::Label("x2ValueText", x2->transform(), "0", 52, Anchor::kCentre, {30, 0}, {260, 110});
}

void LevelScreenBuilder::BuildFailPanel(UIManager& ui) const {
    ui.failPanel = UIFactory::Panel("failPanel", ui.transform(), "fail_card", {900, 1200});
    GameObject& card = *GameObject::FindIncludingInactive("failPanel/card");
    ui.failTextSprites = {"fail_text_time", "fail_text_moves"};
    ui.failImgSprites = {"fail_img_time", "fail_img_moves"};
    ui.failTxt = UIFactory::ImageAt("failTxt", card.transform(), ui.failTextSprites[0], Anchor::kTop,
                                    {0, -110}, {600, 130});
    ui.failImg = UIFactory::ImageAt("failImg", card.transform(), ui.failImgSprites[0], Anchor::kTop,
                                    {0, -330}, {260, 260});
    // The two variants of the panel: each holds its title and its continue offer.
    auto variant = [&card](const char* name, const char* title) {
        GameObject* v = Hidden(UIFactory::Fill(name, card.transform())->gameObject());
        UIFactory::Label("title", v->transform(), title, 52, Anchor::kTop, {0, -500}, {700, 80});
        return v;
    };
    ui.timerLast = variant("timerLast", "Out of time!");
    ui.moveLast = variant("moveLast", "Out of moves!");
    BuildTimeOffer(ui, *ui.timerLast);
    BuildMoveOffer(ui, *ui.moveLast);
    BuildRetryChoices(ui, card);
}

void LevelScreenBuilder::BuildTimeOffer(UIManager& ui, GameObject& variant) const {
    ui.failTime =
        UIFactory::Rect("failTime", variant.transform(), Anchor::kBottom, {0, 330}, {900, 560})->gameObject();
    Transform& offer = ui.failTime->transform();
    ui.continueBtn = UIFactory::ButtonAt("continueBtn", offer, "button_coins", "+20 s", Anchor::kCentre,
                                         {-180, 120}, {380, 140});
    ui.continueText = UIFactory::Label("continueText", ui.continueBtn->transform(), "900", 44,
                                       Anchor::kBottom, {0, 30}, {300, 50});
    Bind(UIFactory::ButtonAt("timeAdBtn", offer, "button_video", "+20 s", Anchor::kCentre, {180, 120},
                             {380, 140}),
         ui, &UIManager::TimeButton);
    Bind(UIFactory::ButtonAt("closeBtn", offer, "button_close", "", Anchor::kTopRight, {-60, -40}, {90, 90}),
         ui, &UIManager::ShowFailPanel);
    ui.special = UIFactory::Rect("special", offer, Anchor::kCentre, {0, -130}, {800, 200})->gameObject();
    ui.sliderSpecial = UIFactory::ImageAt("sliderSpecial", ui.special->transform(), "special_bar",
                                          Anchor::kBottom, {0, 20}, {760, 30});
    ui.sliderSpecial->SetType(ImageType::Filled);
    ui.sliderSpecial->SetFillMethod(FillMethod::Horizontal);
    ui.specialGoldBtn = UIFactory::ButtonAt("specialGoldBtn", ui.special->transform(), "button_special",
                                            "Special pack", Anchor::kCentre, {0, 30}, {600, 110});
}

void LevelScreenBuilder::BuildMoveOffer(UIManager& ui, GameObject& variant) const {
    ui.failMove =
        UIFactory::Rect("failMove", variant.transform(), Anchor::kBottom, {0, 330}, {900, 560})->gameObject();
    Transform& offer = ui.failMove->transform();
    Button* buy = UIFactory::ButtonAt("keepPlayingMoveBtn", offer, "button_coins", "+20 moves",
                                      Anchor::kCentre, {-180, 120}, {380, 140});
    Bind(buy, ui, &UIManager::KeepPlayingMove);
    ui.moveCountText =
        UIFactory::Label("moveCountText", buy->transform(), "500", 44, Anchor::kBottom, {0, 30}, {300, 50});
    Bind(UIFactory::ButtonAt("moveAdBtn", offer, "button_video", "+20 moves", Anchor::kCentre, {180, 120},
                             {380, 140}),
         ui, &UIManager::MoveCountButton);
    Bind(UIFactory::ButtonAt("noThanksBtn", offer, "button_plain", "No thanks", Anchor::kBottom, {0, 40},
                             {400, 90}),
         ui, &UIManager::NoThanksMoveCount);
    Bind(UIFactory::ButtonAt("closeBtn", offer, "button_close", "", Anchor::kTopRight, {-60, -40}, {90, 90}),
         ui, &UIManager::ShowFailMovePanel);
    ui.special2 = UIFactory::Rect("special2", offer, Anchor::kCentre, {0, -130}, {800, 200})->gameObject();
    ui.sliderSpecial2 = UIFactory::ImageAt("sliderSpecial2", ui.special2->transform(), "special_bar",
                                           Anchor::kBottom, {0, 20}, {760, 30});
    ui.sliderSpecial2->SetType(ImageType::Filled);
    ui.sliderSpecial2->SetFillMethod(FillMethod::Horizontal);
    ui.specialGoldBtn2 = UIFactory::ButtonAt("specialGoldBtn2", ui.special2->transform(), "button_special",
                                             "Special pack", Anchor::kCentre, {0, 30}, {600, 110});
}

void LevelScreenBuilder::BuildRetryChoices(UIManager& ui, GameObject& card) const {
    auto choice = [&card](const char* name, const char* retry, const char* giveUp, Button*& retryBtn,
                          Button*& giveUpBtn) {
        GameObject* panel = Hidden(
            UIFactory::Rect(name, card.transform(), Anchor::kBottom, {0, 330}, {900, 560})->gameObject());
        retryBtn = UIFactory::ButtonAt(retry, panel->transform(), "button_heart", "Try again",
                                       Anchor::kCentre, {0, 100}, {520, 140});
        giveUpBtn = UIFactory::ButtonAt(giveUp, panel->transform(), "button_plain", "Give up",
                                        Anchor::kCentre, {0, -80}, {400, 100});
        return panel;
    };
    ui.failNormal = choice("failNormal", "rtBtn", "rtBtn2", ui.rtBtn, ui.rtBtn2);
    ui.failHard = choice("failHard", "rtBtnHard", "rtBtnHard2", ui.rtBtnHard, ui.rtBtnHard2);
    ui.failVeryHard =
        choice("failVeryHard", "rtBtnVeryHard", "rtBtnVeryHard2", ui.rtBtnVeryHard, ui.rtBtnVeryHard2);
}

void LevelScreenBuilder::BuildNotices(UIManager& ui) const {
    Transform& root = ui.transform();
    ui.noAdsPanel = UIFactory::Panel("noAdsPanel", root, "no_ads_card", {900, 1000});
    ui.noAdsSprites = {"no_ads_offer", "no_ads_offer_daily"};
    ui.noAdsIconSprites = {"no_ads_icon", "no_ads_icon_daily"};
    Button* noAds = UIFactory::ButtonAt("noAdsBtn", root, ui.noAdsIconSprites[0], "", Anchor::kTopLeft,
                                        {80, -420}, {120, 120});
    ui.noAdsBtn = Hidden(noAds->gameObject());
    ui.noAdsSpritesButton = noAds->gameObject()->GetComponent<Image>();
    ui.NoAdsHookle = {"hookle_noadsnew", "noads_hookle", "noads_199_hookle", "noads_299_hookle",
                      "noads_399_hookle"};
    ui.content = UIFactory::Rect("content", root, Anchor::kTop, {0, 0}, {0, 4100});
    Hidden(ui.content->gameObject());
    ui.bannerOfferPanel = UIFactory::Panel("bannerOfferPanel", root, "banner_offer_card", {900, 700});
    ui.adsNotReady = Hidden(UIFactory::Label("adsNotReady", root, "No video available right now", 44,
                                             Anchor::kCentre, {0, -500}, {900, 90})
                                ->gameObject());
    GameObject* toggles =
        Hidden(UIFactory::Rect("levelSettings", root, Anchor::kCentre, {0, 0}, {600, 400})->gameObject());
    ui.soundToggle = UIFactory::Switch("soundToggle", toggles->transform(), Anchor::kCentre, {120, 80});
    ui.vibrationToggle =
        UIFactory::Switch("vibrationToggle", toggles->transform(), Anchor::kCentre, {120, -80});
    ui.soundBtn = UIFactory::ButtonAt("soundBtn", toggles->transform(), "button_plain", "Sound",
                                      Anchor::kCentre, {-150, 80}, {220, 90});
    ui.vibrationBtn = UIFactory::ButtonAt("vibrationBtn", toggles->transform(), "button_plain", "Vibration",
                                          Anchor::kCentre, {-150, -80}, {220, 90});
    ui.privacyBtn = UIFactory::ButtonAt("privacyBtn", toggles->transform(), "button_plain", "Privacy",
                                        Anchor::kCentre, {0, -180}, {300, 80});
}

void LevelScreenBuilder::BuildBoosterRow(UIManager& ui) const {
    // The booster row stays hidden until the booster manager takes it over.
    ui.boosterBG = UIFactory::ImageAt("boosterBG", ui.transform(), "booster_row", Anchor::kBottom, {0, 260},
                                      {1080, 220});
    Transform& row = ui.boosterBG->transform();
    const char* sprites[] = {"booster_freeze", "booster_magnet", "booster_ghost"};
    for (int i = 0; i < kBoosters; ++i) ui.boosters.push_back(BuildBooster(row, i, sprites[i]));
    // Drawn under the tutorial panel and kept apart from it: dimmed while the panel is up, it still points at
    // the booster once the panel is closed.
    ui.boosterHandImg =
        UIFactory::ImageAt("boosterHandImg", ui.transform(), "hand", Anchor::kBottom, {0, 140}, {160, 160});
    ui.boosterHandImg->SetRaycastTarget(false);
    Hidden(ui.boosterHandImg->gameObject());
    Hidden(ui.boosterBG->gameObject());
}

// The booster tutorial panel, drawn over the level's own hints (its dimmer stops play) and under nothing
// that can open while it is up.
void LevelScreenBuilder::BuildBoosterTutorial(UIManager& ui) const {
    // Over the whole screen: a tap anywhere runs the close action the booster manager gives it.
    ui.boosterTutoPanelBtn = UIFactory::ButtonAt("boosterTutoPanelBtn", ui.transform(), "dimmer", "",
                                                 Anchor::kCentre, {0, 0}, {1080, 1920});
    ui.boosterTutoPanelBtn->GetComponent<Image>()->SetColor({0, 0, 0, 0.6f});
    Image* card = UIFactory::ImageAt("card", ui.boosterTutoPanelBtn->transform(), "booster_tutorial",
                                     Anchor::kCentre, {0, 100}, {860, 860});
    card->SetRaycastTarget(false);
    Transform& inside = card->transform();
    const Color ink = Color::FromHex("#2b2f45").value_or(Color::Black());
    UIFactory::Label("title", inside, "New booster!", 72, Anchor::kTop, {0, -90}, {780, 100}, ink);
    ui.boosterTutoImg = UIFactory::ImageAt("boosterTutoImg", inside, "booster_tutorial", Anchor::kCentre,
                                           {0, 20}, {600, 400});
    ui.boosterTutoImg->SetRaycastTarget(false);
    UIFactory::Label("hint", inside, "Tap it below to try it", 52, Anchor::kBottom, {0, 110}, {780, 80}, ink);
    Hidden(ui.boosterTutoPanelBtn->gameObject());
}

// One booster button: its icon is the button's own image, the cooldown fill lies over it, the price or the
// level sits on its lower edge and the free-stock counter on its upper right corner.
BoosterUI* LevelScreenBuilder::BuildBooster(Transform& row, int index, const char* icon) const {
    Button* button = UIFactory::ButtonAt(fmt::format("booster{}", index), row, icon, "", Anchor::kCentre,
                                         {(index - 1) * 300.0f, 0}, {180, 180});
    BoosterUI* booster = button->gameObject()->AddComponent<BoosterUI>();
    Transform& at = button->transform();
    booster->boosterBtn = button;
    booster->boosterIcon = button->GetComponent<Image>();
    booster->boosterTimer =
        UIFactory::ImageAt("boosterTimer", at, "booster_cooldown", Anchor::kCentre, {0, 0}, {180, 180});
    booster->boosterTimer->SetType(ImageType::Filled);
    booster->boosterTimer->SetFillMethod(FillMethod::Radial360);
    booster->boosterTimer->SetFillOrigin(Image::kRadialTop);
    booster->boosterTimer->SetFillAmount(0.0f);
    booster->boosterTimer->SetRaycastTarget(false);

    Image* price =
        UIFactory::ImageAt("pricePanel", at, "booster_price", Anchor::kCentre, {0, -80}, {160, 56});
    price->SetRaycastTarget(false);
    booster->pricePanel = Hidden(price->gameObject());
    booster->boosterPrice = UIFactory::Label("boosterPrice", price->transform(), "0", 36, Anchor::kCentre,
                                             {22, 0}, {110, 50}, Color::Black());

    Image* counter =
        UIFactory::ImageAt("counterObj", at, "booster_counter", Anchor::kCentre, {72, 72}, {64, 64});
    counter->SetRaycastTarget(false);
    booster->counterObj = Hidden(counter->gameObject());
    booster->countText =
        UIFactory::Label("countText", counter->transform(), "0", 38, Anchor::kCentre, {0, 0}, {60, 56});

    Image* level = UIFactory::ImageAt("lvlObj", at, "booster_level", Anchor::kCentre, {0, -80}, {160, 56});
    level->SetRaycastTarget(false);
    booster->lvlObj = Hidden(level->gameObject());
    booster->lvlText =
        UIFactory::Label("lvlText", level->transform(), "", 36, Anchor::kCentre, {0, 0}, {150, 50});
    return booster;
}

// The hints point at the cluster; presses go through them to the pieces.
void LevelScreenBuilder::BuildHints(LevelScreen& screen) const {
    Transform& root = screen.ui->transform();
    auto hint = [&root](const char* name, const char* sprite, glm::vec2 anchor, glm::vec2 at,
                        glm::vec2 size) {
        Image* image = UIFactory::ImageAt(name, root, sprite, anchor, at, size);
        image->SetRaycastTarget(false);
        return image->gameObject();
    };
    screen.handDragAndDrop =
        Hidden(hint("handDragAndDrop", "hand", Anchor::kCentre, {120, -160}, {160, 160}));
    screen.handTap = Hidden(hint("handTap", "hand", Anchor::kCentre, {120, -160}, {160, 160}));
    if (levelNumber_ >= kRotationLevel && !level_.pieces.empty())
        screen.rotateHint = hint("rotateHint", "rotate_hint", Anchor::kBottom, {0, 520}, {700, 160});
}
