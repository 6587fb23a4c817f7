// LevelScreenBuilder.cpp -- layout of the level screen in reference pixels (portrait 1080 x 1920).
// Canvases with a negative sorting order are drawn behind the 3D cluster, the others over it.
#include "scenes/LevelScreenBuilder.h"

#include <fmt/format.h>

#include "boosters/BoosterUI.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneRefs.h"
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

// The layout both continue offers share, in the offer's rect (900 x 560, its bottom 50 above the card's):
// the two offers side by side, the special pack and its countdown under them, the decline at the bottom,
// and the close control in the card's top right corner.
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
                  const char* price) {
    Button* buy = UIFactory::ButtonAt(name, offer, "button_coins", "", Anchor::kCentre,
                                      {-kOfferColumn, kOfferRow}, kOfferButton);
    UIFactory::IconLabel("text", buy->transform(), kOfferButton, caption, kOfferFont, 24, 64);
    UIFactory::IconLabel(priceName, buy->transform(), kOfferButton, price, 40, -32, 50);
    return buy;
}

Button* VideoOffer(const char* name, Transform& offer, const char* caption) {
    return UIFactory::IconButtonAt(name, offer, "button_video", caption, Anchor::kCentre,
                                   {kOfferColumn, kOfferRow}, kOfferButton, kOfferFont);
}

// The special pack over its countdown bar, which empties from the right.
void SpecialPack(const char* name, const char* barName, const char* buyName, Transform& offer) {
    Transform& pack = UIFactory::Rect(name, offer, Anchor::kCentre, {0, -10}, {800, 200})->transform();
    Image* bar = UIFactory::ImageAt(barName, pack, "special_bar", Anchor::kBottom, {0, 20}, {760, 30});
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    UIFactory::ButtonAt(buyName, pack, "button_special", "Special pack", Anchor::kCentre, {0, 30},
                        {600, kControlSide});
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

// One continue offer of the fail panel: buy the gain for coins (its price below it), or watch a video for it,
// or decline or close it; under them the special-pack offer with its countdown bar. The time and the move
// offers are twins that differ in their names and operations only.
struct ContinueOffer {
    const char* name;
    const char* gain;  // the caption of both ways to get more
    const char* buyButton;
    void (UIManager::*buy)();  // null: the level screen binds its own buy control at start
    const char* priceLabel;
    const char* price;  // the first price, before the screen writes its own
    const char* adButton;
    void (UIManager::*watchAd)();
    const char* special;
    const char* specialBar;
    const char* specialBuy;
    const char* declineButton;
    void (UIManager::*decline)();
    void (UIManager::*close)();
};

// Declining the time offer leads to the retry choice, as its close control does.
constexpr ContinueOffer kTimeOffer{.name = "failTime",
                                   .gain = "+20 s",
                                   .buyButton = "continueBtn",
                                   .buy = nullptr,
                                   .priceLabel = "continueText",
                                   .price = "900",
                                   .adButton = "timeAdBtn",
                                   .watchAd = &UIManager::TimeButton,
                                   .special = "special",
                                   .specialBar = "sliderSpecial",
                                   .specialBuy = "specialGoldBtn",
                                   .declineButton = "noThanksTimeBtn",
                                   .decline = &UIManager::ShowFailPanel,
                                   .close = &UIManager::ShowFailPanel};
constexpr ContinueOffer kMoveOffer{.name = "failMove",
                                   .gain = "+20 moves",
                                   .buyButton = "keepPlayingMoveBtn",
                                   .buy = &UIManager::KeepPlayingMove,
                                   .priceLabel = "moveCountText",
                                   .price = "500",
                                   .adButton = "moveAdBtn",
                                   .watchAd = &UIManager::MoveCountButton,
                                   .special = "special2",
                                   .specialBar = "sliderSpecial2",
                                   .specialBuy = "specialGoldBtn2",
                                   .declineButton = "noThanksBtn",
                                   .decline = &UIManager::NoThanksMoveCount,
                                   .close = &UIManager::ShowFailMovePanel};

void BuildContinueOffer(UIManager& ui, GameObject& variant, const ContinueOffer& o) {
    Transform& offer = OfferArea(o.name, variant)->transform();
    Button* buy = CoinOffer(o.buyButton, offer, o.gain, o.priceLabel, o.price);
    if (o.buy) buy->onClick.AddListener(&ui, o.buy);
    VideoOffer(o.adButton, offer, o.gain)->onClick.AddListener(&ui, o.watchAd);
    SpecialPack(o.special, o.specialBar, o.specialBuy, offer);
    Decline(o.declineButton, offer)->onClick.AddListener(&ui, o.decline);
    CloseOffer(offer)->onClick.AddListener(&ui, o.close);
}

}  // namespace

LevelScreen LevelScreenBuilder::Build() const {
    LevelScreen screen;
    RectTransform* canvas = UIFactory::RootCanvas("UIManager", 0);
    UIManager* ui = canvas->gameObject()->AddComponent<UIManager>();
    screen.ui = ui;
    BuildBackground(*ui);
    BuildTopBar(*ui);
    BuildBoosterRow(*ui);
    BuildEffects(*ui);
    // The hints point at the cluster: drawn over it, under every panel that stops play.
    BuildHints(screen);
    // The booster tutorial stops play too, and the end-of-level panels come over it.
    BuildBoosterTutorial(*ui);
    BuildWinPanel(*ui);
    BuildFailPanel(*ui);
    BuildNotices(*ui);
    SceneRefs::Wire(*ui);
    return screen;
}

void LevelScreenBuilder::BuildBackground(UIManager& ui) const {
    RectTransform* back = UIFactory::RootCanvas("background", -100);
    ui.backGrounds = {"background_normal", "background_hard", "background_very_hard"};
    Image* backdrop =
        UIFactory::Fill("backGroundImage", back->transform())->gameObject()->AddComponent<Image>();
    Image* ground = UIFactory::ImageAt("backGroundImage2", back->transform(), ui.backGrounds[0],
                                       Anchor::kBottom, {0, 300}, {1080, 600});
    backdrop->SetSprite(ui.backGrounds[0]);
    // The backdrop is scenery: presses go through it to the cluster.
    backdrop->SetRaycastTarget(false);
    ground->SetRaycastTarget(false);
}

void LevelScreenBuilder::BuildTopBar(UIManager& ui) const {
    Transform& root = ui.transform();
    ui.upPanels = {"top_bar_normal", "top_bar_hard", "top_bar_very_hard"};
    ui.settings = {"settings_normal", "settings_hard", "settings_very_hard"};
    ui.timePanels = {"time_panel_normal", "time_panel_hard", "time_panel_very_hard"};
    Transform& bar =
        UIFactory::ImageAt("upPanelImage", root, ui.upPanels[0], Anchor::kTop, {0, -120}, {1080, 240})
            ->transform();
    UIFactory::Label("levelCountText", bar, "Level 1", 56, Anchor::kTop, {0, -60}, {400, 70});
    Image* timePanel =
        UIFactory::ImageAt("timePanelImage", bar, ui.timePanels[0], Anchor::kCentre, {0, -40}, {300, 100});
    UIFactory::Label("timerText", timePanel->transform(), "00:00", 64, Anchor::kCentre, {0, 0}, {280, 90});
    // The balance pill opens the coin shop: a finger tall, at the bar's top edge, over the restart control.
    Button* coins = UIFactory::ButtonAt("coinPanelButton", bar, "coin_panel", "", Anchor::kTopLeft,
                                        {170, -3 - 0.5f * kControlSide}, {300, kControlSide});
    UIFactory::Label("inGameMoneyTxt", coins->transform(), "0", 48, Anchor::kCentre, {30, 0}, {220, 80});
    UIFactory::ButtonAt("settingsBtn", bar, ui.settings[0], "", Anchor::kTopRight, {-80, -75},
                        {kControlSide, kControlSide});
    Image* moves =
        UIFactory::ImageAt("movesPanel", bar, "moves_panel", Anchor::kTopRight, {-120, -190}, {200, 90});
    UIFactory::Label("movesText", moves->transform(), "0", 52, Anchor::kCentre, {0, 0}, {180, 80});
    UIFactory::ButtonAt("restartBtn", bar, "restart_button", "", Anchor::kTopLeft, {85, -197},
                        {kControlSide, kControlSide})
        ->onClick.AddListener(&ui, &UIManager::ResetLevel);
    Button* skip =
        UIFactory::ButtonAt("Level", bar, "skip_button", "Skip", Anchor::kTopLeft, {250, -190}, {160, 90});
    skip->onClick.AddListener(&ui, &UIManager::LevelUps);
    Hidden(skip->gameObject());
    // The developer panel's holder, filled by its own builder and shown only while the remote switch is on.
    Hidden(UIFactory::Fill("specialEditor", root)->gameObject());
    // Hard-challenge clock and progress, and the way out of a challenge.
    Hidden(UIFactory::Label("challengeTimerText", bar, "00:00", 48, Anchor::kCentre, {0, -110}, {240, 60})
               ->gameObject());
    UIFactory::ButtonAt("exit", bar, "exit_button", "", Anchor::kTopLeft, {85, -330},
                        {kControlSide, kControlSide})
        ->onClick.AddListener(&ui, &UIManager::ExitChallenge);
    BuildHardProgress(ui);
}

// The hard-challenge progress and the challenge entry's badge belong to the challenge entry, which only the
// regular levels have: both are built hidden here and shown by the challenge panel that adds the entry.
void LevelScreenBuilder::BuildHardProgress(UIManager& ui) const {
    Transform& root = ui.transform();
    // Right of the challenge entry (its 160-pixel button at 110 from the left edge, 520 below the top).
    Image* panel = UIFactory::ImageAt("hardSliderPanel", root, "hard_progress_panel", Anchor::kTopLeft,
                                      {440, -520}, {440, 100});
    panel->SetRaycastTarget(false);
    Hidden(panel->gameObject());
    Transform& bar = panel->transform();
    UIFactory::Label("caption", bar, "Hard", 36, Anchor::kCentre, {-150, 0}, {110, 60});
    Image* track = UIFactory::ImageAt("hardSliderTrack", bar, "hard_progress_track", Anchor::kCentre, {20, 0},
                                      {160, 26});
    track->SetRaycastTarget(false);
    Image* fill = UIFactory::ImageAt("hardSlider", track->transform(), "hard_progress_fill", Anchor::kCentre,
                                     {0, 0}, {160, 26});
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    fill->SetRaycastTarget(false);
    UIFactory::Label("hardSliderText", bar, "0/3", 36, Anchor::kCentre, {155, 0}, {90, 60});
    Image* badge =
        UIFactory::ImageAt("imporIcon", root, "attention_badge", Anchor::kTopRight, {-80, -330}, {60, 60});
    badge->SetRaycastTarget(false);
    Hidden(badge->gameObject());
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
    overlay("freezeBG", "freeze_overlay");
    // The icy frame tints the top bar under its labels: the held clock stays readable through the freeze.
    Transform* bar = root.Find("upPanelImage");
    Image* freeze =
        UIFactory::ImageAt("freeze", bar ? *bar : root, "freeze_frame", Anchor::kCentre, {0, 0}, {1080, 240});
    freeze->transform().SetAsFirstSibling();
    freeze->SetColor({1, 1, 1, 0});
    freeze->SetRaycastTarget(false);
    overlay("redAlert", "red_alert");
    Hidden(UIFactory::ImageAt("hardLevel", root, "banner_hard", Anchor::kCentre, {0, 300}, {800, 200})
               ->gameObject());
    Hidden(
        UIFactory::ImageAt("veryHardLevel", root, "banner_very_hard", Anchor::kCentre, {0, 300}, {800, 200})
            ->gameObject());
}

void LevelScreenBuilder::BuildWinPanel(UIManager& ui) const {
    GameObject* panel = UIFactory::Panel("winPanel", ui.transform(), "win_card", {900, 1100});
    Transform& card = *panel->transform().Find("card");
    ui.winTexts = {"win_text_great", "win_text_awesome", "win_text_perfect"};
    ui.emojis = {"emoji_happy", "emoji_star", "emoji_cool"};
    UIFactory::ImageAt("shineImg", card, "shine", Anchor::kCentre, {0, 170}, {700, 700});
    UIFactory::ImageAt("winTxtImg", card, ui.winTexts[0], Anchor::kTop, {0, -120}, {600, 140});
    UIFactory::ImageAt("emojiImg", card, ui.emojis[0], Anchor::kCentre, {0, 170}, {300, 300});
    // The gain reads "+46" beside a coin: the sign and the coin lead, the amount follows them.
    constexpr float kGainY = -20, kGainSplit = 25;
    UIFactory::ImageAt("gainCoin", card, "coin_icon", Anchor::kCentre, {kGainSplit - 105, kGainY},
                       {120, 120});
    UIFactory::Label("gainSign", card, "+", 72, Anchor::kCentre, {kGainSplit - 30, kGainY}, {60, 100}, kInk)
        ->SetAlignment(TextAnchor::MiddleRight);
    UIFactory::Label("gainTxt", card, "0", 72, Anchor::kCentre, {kGainSplit + 150, kGainY}, {300, 100}, kInk)
        ->SetAlignment(TextAnchor::MiddleLeft);
    UIFactory::ButtonAt("nextBtn", card, "button_green", "Next", Anchor::kBottom, {-200, 150}, {340, 130});
    Hidden(
        UIFactory::ButtonAt("nextBtn2", card, "button_green", "Next", Anchor::kBottom, {0, 150}, {400, 130})
            ->gameObject());
    Button* x2 =
        UIFactory::ButtonAt("x2Value", card, "button_video", "", Anchor::kBottom, {200, 150}, {340, 130});
    UIFactory::IconLabel("x2ValueText", x2->transform(), {340, 130}, "0", 52, 0, 110);
}

void LevelScreenBuilder::BuildFailPanel(UIManager& ui) const {
    GameObject* panel = UIFactory::Panel("failPanel", ui.transform(), "fail_card", {900, 1200});
    GameObject& card = *panel->transform().Find("card")->gameObject();
    ui.failTextSprites = {"fail_text_time", "fail_text_moves"};
    ui.failImgSprites = {"fail_img_time", "fail_img_moves"};
    UIFactory::ImageAt("failTxt", card.transform(), ui.failTextSprites[0], Anchor::kTop, {0, -110},
                       {600, 130});
    // The heading and its picture are the panel's one title: the screen sets both for the way the level
    // was lost, so the variants below carry no title of their own.
    UIFactory::ImageAt("failImg", card.transform(), ui.failImgSprites[0], Anchor::kTop, {0, -360},
                       {260, 260});
    // The two variants of the panel: each holds its continue offer.
    auto variant = [&card](const char* name) {
        return Hidden(UIFactory::Fill(name, card.transform())->gameObject());
    };
    BuildContinueOffer(ui, *variant("timerLast"), kTimeOffer);
    BuildContinueOffer(ui, *variant("moveLast"), kMoveOffer);
    BuildRetryChoices(card);
}

void LevelScreenBuilder::BuildRetryChoices(GameObject& card) const {
    auto choice = [&card](const char* name, const char* retry, const char* giveUp) {
        GameObject* panel = Hidden(OfferArea(name, card));
        UIFactory::IconButtonAt(retry, panel->transform(), "button_heart", "Try again", Anchor::kCentre,
                                {0, 100}, {520, 140}, 56);
        UIFactory::ButtonAt(giveUp, panel->transform(), "button_plain", "Give up", Anchor::kCentre, {0, -90},
                            {400, kControlSide});
    };
    choice("failNormal", "rtBtn", "rtBtn2");
    choice("failHard", "rtBtnHard", "rtBtnHard2");
    choice("failVeryHard", "rtBtnVeryHard", "rtBtnVeryHard2");
}

void LevelScreenBuilder::BuildNotices(UIManager& ui) const {
    Transform& root = ui.transform();
    BuildNoAdsOffer(ui);
    ui.NoAdsHookle = {"hookle_noadsnew", "noads_hookle", "noads_199_hookle", "noads_299_hookle",
                      "noads_399_hookle"};
    Hidden(UIFactory::Rect("content", root, Anchor::kTop, {0, 0}, {0, 4100})->gameObject());
    UIFactory::Panel("bannerOfferPanel", root, "banner_offer_card", {900, 700});
    // The notice grows to twice its size when shown, so it is laid out at half the size it is read at.
    Image* notice =
        UIFactory::ImageAt("adsNotReady", root, "ads_notice", Anchor::kCentre, {0, -620}, {480, 60});
    notice->SetRaycastTarget(false);
    UIFactory::Label("text", notice->transform(), "No video available right now", 24, Anchor::kCentre, {0, 0},
                     {460, 60});
    Hidden(notice->gameObject());
    Transform& toggles =
        Hidden(UIFactory::Rect("levelSettings", root, Anchor::kCentre, {0, 0}, {600, 400})->gameObject())
            ->transform();
    UIFactory::Switch("soundToggle", toggles, Anchor::kCentre, {120, 80});
    UIFactory::Switch("vibrationToggle", toggles, Anchor::kCentre, {120, -80});
    UIFactory::ButtonAt("soundBtn", toggles, "button_plain", "Sound", Anchor::kCentre, {-150, 80}, {220, 90});
    UIFactory::ButtonAt("vibrationBtn", toggles, "button_plain", "Vibration", Anchor::kCentre, {-150, -80},
                        {220, 90});
    UIFactory::ButtonAt("privacyBtn", toggles, "button_plain", "Privacy", Anchor::kCentre, {0, -180},
                        {300, 80});
}

// The offer shown after scheduled interstitials: one picture per step of the offer sequence, from the
// eighth step on the last one. The steps share one picture until the art differs by step.
void LevelScreenBuilder::BuildNoAdsOffer(UIManager& ui) const {
    constexpr int kOfferSteps = 8;
    ui.noAdsSprites.assign(kOfferSteps, "no_ads_offer");
    ui.noAdsIconSprites.assign(kOfferSteps, "no_ads_icon");
    GameObject* panel = UIFactory::Panel("noAdsPanel", ui.transform(), "no_ads_card", {900, 1000});
    Transform& card = *panel->transform().Find("card");
    UIFactory::Label("title", card, "Play without ads", 64, Anchor::kTop, {0, -110}, {800, 100},
                     Color(0.17f, 0.18f, 0.27f));
    UIFactory::ImageAt("noAdsSpritesButton", card, ui.noAdsSprites[0], Anchor::kCentre, {0, 120}, {800, 360});
    UIFactory::Label("details", card, "No banner, no videos between levels", 40, Anchor::kCentre, {0, -120},
                     {800, 60}, Color(0.17f, 0.18f, 0.27f));
    // Buys the product of the offer sequence's current step.
    UIFactory::ButtonAt("buyBtn", card, "button_buy", "Remove ads", Anchor::kBottom, {0, 260}, {520, 140})
        ->onClick.AddListener(&ui, &UIManager::PurchaseOnClick);
    Button* close = UIFactory::ButtonAt("closeBtn", card, "button_secondary", "No thanks", Anchor::kBottom,
                                        {0, 100}, {400, 130});
    close->onClick.AddListener(&ui, [panel] { panel->SetActive(false); });
    Hidden(UIFactory::ButtonAt("noAdsBtn", ui.transform(), ui.noAdsIconSprites[0], "", Anchor::kTopLeft,
                               {80, -420}, {120, 120})
               ->gameObject());
}

void LevelScreenBuilder::BuildBoosterRow(UIManager& ui) const {
    // The booster row stays hidden until the booster manager takes it over. It stands clear of the banner
    // strip (a tenth of the screen high at the bottom edge), so that the strip hides none of its labels.
    Image* row = UIFactory::ImageAt("boosterBG", ui.transform(), "booster_row", Anchor::kBottom, {0, 310},
                                    {1080, 220});
    const char* sprites[UIManager::kBoosterSlots] = {"booster_freeze", "booster_magnet", "booster_ghost"};
    for (size_t i = 0; i < UIManager::kBoosterSlots; ++i) BuildBooster(row->transform(), i, sprites[i]);
    // Drawn under the tutorial panel and kept apart from it: dimmed while the panel is up, it still points at
    // the booster once the panel is closed.
    Image* hand =
        UIFactory::ImageAt("boosterHandImg", ui.transform(), "hand", Anchor::kBottom, {0, 140}, {160, 160});
    hand->SetRaycastTarget(false);
    Hidden(hand->gameObject());
    Hidden(row->gameObject());
}

// One booster button: its icon is the button's own image, the cooldown fill lies over it, the price or the
// level sits on its lower edge and the free-stock counter on its upper right corner.
void LevelScreenBuilder::BuildBooster(Transform& row, size_t index, const char* icon) const {
    Button* button = UIFactory::ButtonAt(fmt::format("booster{}", index), row, icon, "", Anchor::kCentre,
                                         {(static_cast<float>(index) - 1) * 300.0f, 0}, {180, 180});
    Transform& at = button->transform();
    Image* timer =
        UIFactory::ImageAt("boosterTimer", at, "booster_cooldown", Anchor::kCentre, {0, 0}, {180, 180});
    timer->SetType(ImageType::Filled);
    timer->SetFillMethod(FillMethod::Radial360);
    timer->SetFillOrigin(Image::kRadialTop);
    timer->SetFillAmount(0.0f);
    timer->SetRaycastTarget(false);

    Image* price =
        UIFactory::ImageAt("pricePanel", at, "booster_price", Anchor::kCentre, {0, -80}, {160, 56});
    price->SetRaycastTarget(false);
    UIFactory::Label("boosterPrice", price->transform(), "0", 36, Anchor::kCentre, {22, 0}, {110, 50},
                     Color::Black());
    Hidden(price->gameObject());

    Image* counter =
        UIFactory::ImageAt("counterObj", at, "booster_counter", Anchor::kCentre, {72, 72}, {64, 64});
    counter->SetRaycastTarget(false);
    UIFactory::Label("countText", counter->transform(), "0", 38, Anchor::kCentre, {0, 0}, {60, 56});
    Hidden(counter->gameObject());

    Image* level = UIFactory::ImageAt("lvlObj", at, "booster_level", Anchor::kCentre, {0, -80}, {160, 56});
    level->SetRaycastTarget(false);
    UIFactory::Label("lvlText", level->transform(), "", 36, Anchor::kCentre, {0, 0}, {150, 50});
    Hidden(level->gameObject());
    SceneRefs::Wire(*button->gameObject()->AddComponent<BoosterUI>());
}

// The booster tutorial panel, drawn over the level's own hints (its dimmer stops play).
void LevelScreenBuilder::BuildBoosterTutorial(UIManager& ui) const {
    // Over the whole screen: a tap anywhere runs the close action the booster manager gives it.
    Button* panel = UIFactory::ButtonAt("boosterTutoPanelBtn", ui.transform(), "dimmer", "", Anchor::kCentre,
                                        {0, 0}, {1080, 1920});
    panel->GetComponent<Image>()->SetColor({0, 0, 0, 0.6f});
    Image* card = UIFactory::ImageAt("card", panel->transform(), "booster_tutorial", Anchor::kCentre,
                                     {0, 100}, {860, 860});
    card->SetRaycastTarget(false);
    Transform& inside = card->transform();
    UIFactory::Label("title", inside, "New booster!", 72, Anchor::kTop, {0, -90}, {780, 100}, kInk);
    UIFactory::ImageAt("boosterTutoImg", inside, "booster_tutorial", Anchor::kCentre, {0, 20}, {600, 400})
        ->SetRaycastTarget(false);
    UIFactory::Label("hint", inside, "Tap it below to try it", 52, Anchor::kBottom, {0, 110}, {780, 80},
                     kInk);
    Hidden(panel->gameObject());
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
    Hidden(hint("handDragAndDrop", "hand", Anchor::kCentre, {120, -160}, {160, 160}));
    Hidden(hint("handTap", "hand", Anchor::kCentre, {120, -160}, {160, 160}));
    if (levelNumber_ >= kRotationLevel && !level_.pieces.empty())
        screen.rotateHint = hint("rotateHint", "rotate_hint", Anchor::kBottom, {0, 520}, {700, 160});
}
