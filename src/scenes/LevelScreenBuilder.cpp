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
// The side of a control a finger can hit: 44 points of a 375-point-wide phone on the 1080-wide canvas.
constexpr float kControlSide = 130.0f;
// Dark ink for text on the white cards.
const Color kInk(0.17f, 0.18f, 0.27f);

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
    // The hints point at the cluster: drawn over it, under every panel that stops play.
    BuildHints(screen);
    // The booster tutorial stops play too, and the end-of-level panels come over it.
    BuildBoosterTutorial(*ui);
    BuildWinPanel(*ui);
    BuildFailPanel(*ui);
    BuildNotices(*ui);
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
                                         {-80, -75}, {kControlSide, kControlSide});
    ui.settingImage = ui.settingsBtn->gameObject()->GetComponent<Image>();
    Image* moves =
        UIFactory::ImageAt("movesPanel", bar, "moves_panel", Anchor::kTopRight, {-120, -190}, {200, 90});
    screen.movesLabel =
        UIFactory::Label("movesText", moves->transform(), "0", 52, Anchor::kCentre, {0, 0}, {180, 80});
    Button* restart = UIFactory::ButtonAt("restartBtn", bar, "restart_button", "", Anchor::kTopLeft,
                                          {85, -190}, {kControlSide, kControlSide});
    Bind(restart, ui, &UIManager::ResetLevel);
    Button* skip =
        UIFactory::ButtonAt("Level", bar, "skip_button", "Skip", Anchor::kTopLeft, {250, -190}, {160, 90});
    Bind(skip, ui, &UIManager::LevelUps);
    ui.Level = Hidden(skip->gameObject());
    ui.specialEditor = Hidden(
        UIFactory::Rect("specialEditor", root, Anchor::kTopLeft, {60, -300}, {100, 100})->gameObject());
    // Hard-challenge clock and progress, and the way out of a challenge.
    ui.challengeTimerText =
        UIFactory::Label("challengeTimerText", bar, "00:00", 48, Anchor::kCentre, {0, -110}, {240, 60});
    Hidden(ui.challengeTimerText->gameObject());
    Button* exit = UIFactory::ButtonAt("exit", bar, "exit_button", "", Anchor::kTopLeft, {85, -330},
                                       {kControlSide, kControlSide});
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
    // The gain reads "+46" beside a coin: the sign and the coin lead, the amount follows them.
    constexpr float kGainY = -20, kGainSplit = 25;
    UIFactory::ImageAt("gainCoin", card, "coin_icon", Anchor::kCentre, {kGainSplit - 105, kGainY},
                       {120, 120});
    UIFactory::Label("gainSign", card, "+", 72, Anchor::kCentre, {kGainSplit - 30, kGainY}, {60, 100}, kInk)
        ->SetAlignment(TextAnchor::MiddleRight);
    ui.gainTxt = UIFactory::Label("gainTxt", card, "0", 72, Anchor::kCentre, {kGainSplit + 150, kGainY},
                                  {300, 100}, kInk);
    ui.gainTxt->SetAlignment(TextAnchor::MiddleLeft);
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
    ui.x2ValueText = UIFactory::IconLabel("x2ValueText", x2->transform(), {340, 130}, "0", 52, 0, 110);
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
        UIFactory::Label("title", v->transform(), title, 52, Anchor::kTop, {0, -500}, {700, 80}, kInk);
        return v;
    };
    ui.timerLast = variant("timerLast", "Out of time!");
    ui.moveLast = variant("moveLast", "Out of moves!");
    BuildTimeOffer(ui, *ui.timerLast);
    BuildMoveOffer(ui, *ui.moveLast);
    BuildRetryChoices(ui, card);
}

// The layout both continue offers share, in the offer's rect (900 x 560, its bottom 50 above the card's):
// the two offers side by side, the special pack and its countdown under them, the decline at the bottom,
// and the close control in the card's top right corner.
namespace {

constexpr glm::vec2 kOfferArea{900, 560};
constexpr float kOfferAreaBottom = 330;  // the offer rect's centre above the card's bottom
constexpr float kCardHeight = 1200;
constexpr glm::vec2 kOfferButton{400, 140};
constexpr float kOfferRow = 185, kOfferColumn = 205;
constexpr int kOfferFont = 44;

GameObject* OfferArea(const char* name, GameObject& variant) {
    return UIFactory::Rect(name, variant.transform(), Anchor::kBottom, {0, kOfferAreaBottom}, kOfferArea)
        ->gameObject();
}

// The offer for coins: its caption over its price, right of the coin.
Button* CoinOffer(const char* name, Transform& offer, const char* caption, const char* priceName,
                  const char* price, Text*& priceLabel) {
    Button* buy = UIFactory::ButtonAt(name, offer, "button_coins", "", Anchor::kCentre,
                                      {-kOfferColumn, kOfferRow}, kOfferButton);
    UIFactory::IconLabel("text", buy->transform(), kOfferButton, caption, kOfferFont, 24, 64);
    priceLabel = UIFactory::IconLabel(priceName, buy->transform(), kOfferButton, price, 40, -32, 50);
    return buy;
}

Button* VideoOffer(const char* name, Transform& offer, const char* caption) {
    return UIFactory::IconButtonAt(name, offer, "button_video", caption, Anchor::kCentre,
                                   {kOfferColumn, kOfferRow}, kOfferButton, kOfferFont);
}

// The special pack over its countdown bar, which empties from the right.
void SpecialPack(const char* name, const char* barName, const char* buyName, Transform& offer,
                 GameObject*& pack, Image*& bar, Button*& buy) {
    pack = UIFactory::Rect(name, offer, Anchor::kCentre, {0, -10}, {800, 200})->gameObject();
    bar = UIFactory::ImageAt(barName, pack->transform(), "special_bar", Anchor::kBottom, {0, 20}, {760, 30});
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    buy = UIFactory::ButtonAt(buyName, pack->transform(), "button_special", "Special pack", Anchor::kCentre,
                              {0, 30}, {600, kControlSide});
}

Button* Decline(const char* name, Transform& offer) {
    return UIFactory::ButtonAt(name, offer, "button_plain", "No thanks", Anchor::kBottom, {0, 80},
                               {400, kControlSide});
}

// In the card's top right corner, though it belongs to the offer (it leaves with it).
Button* CloseOffer(Transform& offer) {
    const float aboveOffer = kCardHeight - kOfferAreaBottom - 0.5f * kOfferArea.y;
    return UIFactory::ButtonAt("closeBtn", offer, "button_close", "", Anchor::kTopRight,
                               {-60, aboveOffer - 60}, {kControlSide, kControlSide});
}

}  // namespace

void LevelScreenBuilder::BuildTimeOffer(UIManager& ui, GameObject& variant) const {
    ui.failTime = OfferArea("failTime", variant);
    Transform& offer = ui.failTime->transform();
    Text* price = nullptr;
    ui.continueBtn = CoinOffer("continueBtn", offer, "+20 s", "continueText", "900", price);
    ui.continueText = price;
    Bind(VideoOffer("timeAdBtn", offer, "+20 s"), ui, &UIManager::TimeButton);
    SpecialPack("special", "sliderSpecial", "specialGoldBtn", offer, ui.special, ui.sliderSpecial,
                ui.specialGoldBtn);
    // Declining the time offer leads to the retry choice, as the close control does.
    Bind(Decline("noThanksTimeBtn", offer), ui, &UIManager::ShowFailPanel);
    Bind(CloseOffer(offer), ui, &UIManager::ShowFailPanel);
}

void LevelScreenBuilder::BuildMoveOffer(UIManager& ui, GameObject& variant) const {
    ui.failMove = OfferArea("failMove", variant);
    Transform& offer = ui.failMove->transform();
    Bind(CoinOffer("keepPlayingMoveBtn", offer, "+20 moves", "moveCountText", "500", ui.moveCountText), ui,
         &UIManager::KeepPlayingMove);
    Bind(VideoOffer("moveAdBtn", offer, "+20 moves"), ui, &UIManager::MoveCountButton);
    SpecialPack("special2", "sliderSpecial2", "specialGoldBtn2", offer, ui.special2, ui.sliderSpecial2,
                ui.specialGoldBtn2);
    Bind(Decline("noThanksBtn", offer), ui, &UIManager::NoThanksMoveCount);
    Bind(CloseOffer(offer), ui, &UIManager::ShowFailMovePanel);
}

void LevelScreenBuilder::BuildRetryChoices(UIManager& ui, GameObject& card) const {
    auto choice = [&card](const char* name, const char* retry, const char* giveUp, Button*& retryBtn,
                          Button*& giveUpBtn) {
        GameObject* panel = Hidden(OfferArea(name, card));
        retryBtn = UIFactory::IconButtonAt(retry, panel->transform(), "button_heart", "Try again",
                                           Anchor::kCentre, {0, 100}, {520, 140}, 56);
        giveUpBtn = UIFactory::ButtonAt(giveUp, panel->transform(), "button_plain", "Give up",
                                        Anchor::kCentre, {0, -90}, {400, kControlSide});
        return panel;
    };
    ui.failNormal = choice("failNormal", "rtBtn", "rtBtn2", ui.rtBtn, ui.rtBtn2);
    ui.failHard = choice("failHard", "rtBtnHard", "rtBtnHard2", ui.rtBtnHard, ui.rtBtnHard2);
    ui.failVeryHard =
        choice("failVeryHard", "rtBtnVeryHard", "rtBtnVeryHard2", ui.rtBtnVeryHard, ui.rtBtnVeryHard2);
}

void LevelScreenBuilder::BuildNotices(UIManager& ui) const {
    Transform& root = ui.transform();
    BuildNoAdsOffer(ui);
    ui.NoAdsHookle = {"hookle_noadsnew", "noads_hookle", "noads_199_hookle", "noads_299_hookle",
                      "noads_399_hookle"};
    ui.content = UIFactory::Rect("content", root, Anchor::kTop, {0, 0}, {0, 4100});
    Hidden(ui.content->gameObject());
    ui.bannerOfferPanel = UIFactory::Panel("bannerOfferPanel", root, "banner_offer_card", {900, 700});
    // The notice grows to twice its size when shown, so it is laid out at half the size it is read at.
    Image* notice =
        UIFactory::ImageAt("adsNotReady", root, "ads_notice", Anchor::kCentre, {0, -620}, {480, 60});
    notice->SetRaycastTarget(false);
    UIFactory::Label("text", notice->transform(), "No video available right now", 24, Anchor::kCentre, {0, 0},
                     {460, 60});
    ui.adsNotReady = Hidden(notice->gameObject());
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

// The offer shown after scheduled interstitials: one picture per step of the offer sequence, from the
// eighth step on the last one. The steps share one picture until the art differs by step.
void LevelScreenBuilder::BuildNoAdsOffer(UIManager& ui) const {
    constexpr int kOfferSteps = 8;
    ui.noAdsSprites.assign(kOfferSteps, "no_ads_offer");
    ui.noAdsIconSprites.assign(kOfferSteps, "no_ads_icon");
    ui.noAdsPanel = UIFactory::Panel("noAdsPanel", ui.transform(), "no_ads_card", {900, 1000});
    Transform& card = GameObject::FindIncludingInactive("noAdsPanel/card")->transform();
    UIFactory::Label("title", card, "Play without ads", 64, Anchor::kTop, {0, -110}, {800, 100},
                     Color(0.17f, 0.18f, 0.27f));
    ui.noAdsSpritesButton = UIFactory::ImageAt("noAdsSpritesButton", card, ui.noAdsSprites[0],
                                               Anchor::kCentre, {0, 50}, {800, 500});
    UIFactory::Label("details", card, "No banner, no videos between levels", 40, Anchor::kCentre, {0, -260},
                     {800, 60}, Color(0.17f, 0.18f, 0.27f));
    // Buying comes with the store; until then the panel offers only the way out.
    Button* close = UIFactory::ButtonAt("closeBtn", card, "button_secondary", "No thanks", Anchor::kBottom,
                                        {0, 100}, {400, 130});
    GameObject* panel = ui.noAdsPanel;
    close->onClick.AddListener(&ui, [panel] { panel->SetActive(false); });
    Button* noAds = UIFactory::ButtonAt("noAdsBtn", ui.transform(), ui.noAdsIconSprites[0], "",
                                        Anchor::kTopLeft, {80, -420}, {120, 120});
    ui.noAdsBtn = Hidden(noAds->gameObject());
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

// The booster tutorial panel, drawn over the level's own hints (its dimmer stops play).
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
