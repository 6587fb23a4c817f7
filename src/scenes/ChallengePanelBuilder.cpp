// ChallengePanelBuilder.cpp -- layout of the challenge panel in reference pixels (portrait 1080 x 1920).
#include "scenes/ChallengePanelBuilder.h"

#include <fmt/format.h>

#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Text.h"
#include "progression/ChallengeButton.h"
#include "progression/ChallengeManager.h"
#include "progression/HeartSystem.h"
#include "scenes/UIFactory.h"
#include "screens/UIManager.h"

namespace {

// The card: a title row with the close control in its corner, the tab row, then the list, a grid of three
// columns of tiles. Every control is at least kControlSide square (44 points on a 375-point-wide phone).
constexpr float kControlSide = 128;
constexpr glm::vec2 kCard{1000, 1650};
constexpr float kTitleRow = 85, kTabRow = 245,
                kListTop = 340;  // row centres and the list's top, from the top
constexpr glm::vec2 kTab{380, kControlSide};
constexpr float kTabX = 200;
constexpr int kColumns = 3;
constexpr glm::vec2 kCell{310, 320};
// A tile's rows, from its top: the challenge's number, its glyph, then its figure (the reward or the
// unlocking level); a failed tile has the reward in the glyph's row and its two replays at the bottom.
constexpr glm::vec2 kTile{290, 300};
constexpr float kNumberRow = 48, kGlyphRow = 148, kFigureRow = 252, kFailedRewardRow = 125;
constexpr float kGlyphSide = 120, kCoinSide = 64;
// Challenge 1 opens at level 5, once the cluster turns; each later one three levels on; hard five after.
constexpr int kFirstReach = 5, kReachStep = 3, kHardDelay = 5;

// A point `fromTop` below the top edge of a rect `height` tall, as an offset from its centre.
glm::vec2 Row(float height, float fromTop, float x = 0) {
    return {x, 0.5f * height - fromTop};
}

GameObject* View(const char* name, Transform& parent, const char* sprite) {
    GameObject* view = UIFactory::ImageAt(name, parent, sprite, Anchor::kCentre, {0, 0}, kTile)->gameObject();
    view->SetActive(false);
    return view;
}

// A state view's challenge number, in the tile's top row.
void Number(GameObject* view) {
    UIFactory::Label("levelID", view->transform(), "", 60, Anchor::kCentre, Row(kTile.y, kNumberRow),
                     {kTile.x - 40, 80});
}

void Glyph(GameObject* view, const char* sprite) {
    UIFactory::ImageAt("glyph", view->transform(), sprite, Anchor::kCentre, Row(kTile.y, kGlyphRow),
                       {kGlyphSide, kGlyphSide});
}

// A figure on its own: centred in the tile's bottom row.
void Figure(const char* name, GameObject* view) {
    UIFactory::Label(name, view->transform(), "", 44, Anchor::kCentre, Row(kTile.y, kFigureRow),
                     {kTile.x - 40, 60});
}

// A reward: the coin, then the figure left-aligned after it, the pair centred for three digits.
void Reward(const char* name, GameObject* view, float fromTop) {
    constexpr float kFigureWidth = 110, kGap = 8;
    constexpr float kLeft = -0.5f * (kCoinSide + kGap + kFigureWidth);
    UIFactory::ImageAt("coin", view->transform(), "coin_icon", Anchor::kCentre,
                       Row(kTile.y, fromTop, kLeft + 0.5f * kCoinSide), {kCoinSide, kCoinSide});
    UIFactory::Label(name, view->transform(), "", 44, Anchor::kCentre,
                     Row(kTile.y, fromTop, kLeft + kCoinSide + kGap + 0.5f * kFigureWidth),
                     {kFigureWidth, 60})
        ->SetAlignment(TextAnchor::MiddleLeft);
}

void BuildTab(ChallengeManager* manager, Transform& card, const char* name, const char* caption, int value,
              float x) {
    const bool selected = value == 1;  // the normal list is selected first
    Button* tab = UIFactory::ButtonAt(
        name, card, selected ? ChallengeManager::kTabSelected : ChallengeManager::kTabUnselected, "",
        Anchor::kTop, {x, -kTabRow}, kTab);
    UIFactory::Label(selected ? "normalText" : "hardText", tab->transform(), caption, 48, Anchor::kCentre,
                     {0, 0}, kTab, selected ? Color::White() : Color::Black());
    tab->onClick.AddListener(manager, [manager, value] { manager->SelectList(value); });
}

// A close control in the top right corner of `card`, hiding `panel`.
Button* CloseControl(const char* name, Transform& card, GameObject* panel) {
    Button* close = UIFactory::ButtonAt(name, card, "button_close", "", Anchor::kTopRight,
                                        {-kTitleRow, -kTitleRow}, {kControlSide, kControlSide});
    close->onClick.AddListener(panel, [panel] { panel->SetActive(false); });
    return close;
}

// The level screen's companions of the challenge entry, built hidden with the screen: the hard-challenge
// progress beside the entry (its own start hides it for good once complete) and the attention badge on the
// entry's corner, which closing the panel puts away.
void ShowEntryCompanions(UIManager& ui, Button& open, Button& close) {
    if (ui.hardSliderPanel) ui.hardSliderPanel->SetActive(true);
    if (GameObject* badge = ui.imporIcon) {
        badge->transform().SetParent(&open.transform(), false);
        if (auto* rect = badge->GetComponent<RectTransform>()) rect->SetAnchoredPosition({-15, -15});
        badge->SetActive(true);
    }
    close.onClick.AddListener(&ui, &UIManager::CloseChallenge);
}

// Shown when a replay for a heart is asked for with none left: says so, and leads to the heart panel,
// which the heart keeper draws above this one.
void BuildHeartPanel(Transform& canvas) {
    constexpr glm::vec2 kHeartCard{820, 820};
    GameObject* panel = UIFactory::Panel("challengeHeartPanel", canvas, "win_card", kHeartCard);
    Transform& card = *panel->transform().Find("card");
    CloseControl("challengeHeartCloseBtn", card, panel);
    UIFactory::Label("noHeartTitle", card, "No hearts left", 60, Anchor::kTop, {0, -kTitleRow}, {520, 90});
    UIFactory::ImageAt("noHeartIcon", card, "heart_badge", Anchor::kTop, {0, -270}, {160, 160});
    UIFactory::Label("noHeartText", card, "A replay costs a heart.", 44, Anchor::kTop, {0, -420}, {720, 64});
    UIFactory::Label("noHeartText2", card, "Get one now, or wait for the next.", 44, Anchor::kTop, {0, -485},
                     {720, 64});
    Button* more = UIFactory::ButtonAt("getHeartsBtn", card, "button_green", "Get hearts", Anchor::kBottom,
                                       {0, 140}, {500, 140});
    more->onClick.AddListener(panel, [panel] {
        panel->SetActive(false);
        if (HeartSystem::instance) HeartSystem::instance->TogglePanel();
    });
}

}  // namespace

std::string ChallengePanelBuilder::StateKey(int n, bool hard) {
    return fmt::format("Challenge_{}_{}", n, hard ? "Hard" : "Normal");
}

int ChallengePanelBuilder::ReachLevel(int n, bool hard) {
    return kFirstReach + (n - 1) * kReachStep + (hard ? kHardDelay : 0);
}

std::vector<ChallengeData> ChallengePanelBuilder::Challenges() const {
    std::vector<ChallengeData> challenges(kChallenges);
    for (int i = 0; i < kChallenges; ++i) {
        ChallengeData& c = challenges[static_cast<size_t>(i)];
        c.levelID = i + 1;
        c.buttonNormalID = StateKey(i + 1, false);
        c.buttonHardID = StateKey(i + 1, true);
        c.reachLevel = {ReachLevel(i + 1, false), ReachLevel(i + 1, true)};
    }
    ChallengeManager::CopySettings(settings_, challenges, true);
    return challenges;
}

ChallengeManager* ChallengePanelBuilder::BuildManager() const {
    ChallengeManager* manager = GameObject::Create("ChallengeManager")->AddComponent<ChallengeManager>();
    manager->challengeLevels = Challenges();
    manager->challengeLevelData = settings_;
    return manager;
}

// The level screen's canvas, built before the panel (named after the component it holds).
constexpr const char* kLevelScreenCanvas = "UIManager";

ChallengeManager* ChallengePanelBuilder::BuildPanel() const {
    RectTransform* canvas = UIFactory::RootCanvas("ChallengePanel", kSortingOrder);
    ChallengeManager* manager = canvas->gameObject()->AddComponent<ChallengeManager>();
    manager->challengeLevels = Challenges();
    manager->challengeLevelData = settings_;
    manager->button = &ChallengePanelBuilder::MakeButton;

    GameObject* panel = UIFactory::Panel("challengePanel", canvas->transform(), "challenge_card", kCard);
    // The opener is part of the level screen, under its win, fail and notice panels (it must not stay
    // tappable over them); the panel it opens comes above everything. Built alone, it sits on the panel's
    // canvas.
    GameObject* screen = GameObject::Find(kLevelScreenCanvas);
    Transform& openerParent = screen ? screen->transform() : canvas->transform();
    Button* open = UIFactory::ButtonAt("challengeBtn", openerParent, "challenge_icon", "", Anchor::kTopLeft,
                                       {110, -520}, {160, 160});
    if (screen) open->transform().SetAsFirstSibling();
    open->onClick.AddListener(panel, [panel] { panel->SetActive(true); });
    Transform& card = *panel->transform().Find("card");
    UIFactory::Label("title", card, "Challenges", 64, Anchor::kTop, {0, -kTitleRow}, {600, 90});
    Button* close = CloseControl("challengeCloseBtn", card, panel);
    UIManager* ui = screen ? screen->GetComponent<UIManager>() : nullptr;
    if (ui) ShowEntryCompanions(*ui, *open, *close);
    BuildTab(manager, card, "normalTab", "Normal", 1, -kTabX);
    BuildTab(manager, card, "hardTab", "Hard", 0, kTabX);
    const glm::vec2 listSize{kColumns * kCell.x, kCard.y - kListTop};
    const glm::vec2 listAt{0, -kListTop - 0.5f * listSize.y};
    UIFactory::Rect("normalView", card, Anchor::kTop, listAt, listSize);
    UIFactory::Rect("hardView", card, Anchor::kTop, listAt, listSize)->gameObject()->SetActive(false);

    BuildHeartPanel(canvas->transform());
    SceneRefs::Wire(*manager);
    // The level screen colours the tabs it selects: they are its tab labels, wired now that they exist.
    if (ui) SceneRefs::Wire(*ui, {"normalText", "hardText"});
    return manager;
}

ChallengeButton* ChallengePanelBuilder::MakeButton(Transform& parent) {
    const int k = static_cast<int>(parent.childCount());  // buttons already in this list
    const glm::vec2 at{((k % kColumns) - 1) * kCell.x, -kCell.y / 2 - (k / kColumns) * kCell.y};
    RectTransform* root = UIFactory::Rect(fmt::format("challenge{}", k + 1), parent, Anchor::kTop, at, kTile);
    ChallengeButton* button = root->gameObject()->AddComponent<ChallengeButton>();
    Transform& self = root->transform();

    GameObject* locked = View("locked", self, "challenge_locked");
    Number(locked);
    Glyph(locked, "challenge_glyph_locked");
    Figure("reachText", locked);

    Button* play = UIFactory::ButtonAt("open", self, "challenge_open", "", Anchor::kCentre, {0, 0}, kTile);
    play->gameObject()->SetActive(false);
    play->onClick.AddListener(button, &ChallengeButton::Play);
    Number(play->gameObject());
    Glyph(play->gameObject(), "challenge_glyph_open");
    Reward("rewardText", play->gameObject(), kFigureRow);

    GameObject* failed = View("failed", self, "challenge_failed");
    Number(failed);
    Reward("rewardTextFail", failed, kFailedRewardRow);
    // The two replays side by side along the bottom, each a full control's side.
    const float replayX = 0.5f * (kTile.x - kControlSide) - 8;
    const glm::vec2 replay{kControlSide, kControlSide};
    UIFactory::ButtonAt("adBtn", failed->transform(), "challenge_ad", "", Anchor::kBottom,
                        {-replayX, 0.5f * kControlSide + 8}, replay)
        ->onClick.AddListener(button, &ChallengeButton::RewardPlayAgain);
    UIFactory::ButtonAt("heartBtn", failed->transform(), "challenge_heart", "", Anchor::kBottom,
                        {replayX, 0.5f * kControlSide + 8}, replay)
        ->onClick.AddListener(button, &ChallengeButton::PlayAgainWithHeart);

    GameObject* done = View("done", self, "challenge_done");
    Number(done);
    Glyph(done, "challenge_glyph_done");
    SceneRefs::Wire(*button);
    return button;
}
