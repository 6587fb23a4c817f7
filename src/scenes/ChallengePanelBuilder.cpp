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
#include "scenes/UIFactory.h"
#include "screens/UIManager.h"

namespace {

// The list is a grid of three columns.
constexpr int kColumns = 3;
constexpr glm::vec2 kCell{280, 290};
constexpr glm::vec2 kButtonSize{240, 240};
// Challenge 1 opens at level 5, once the cluster turns; each later one three levels on; hard five after.
constexpr int kFirstReach = 5, kReachStep = 3, kHardDelay = 5;

GameObject* View(const char* name, Transform& parent, const char* sprite) {
    GameObject* view =
        UIFactory::ImageAt(name, parent, sprite, Anchor::kCentre, {0, 0}, kButtonSize)->gameObject();
    view->SetActive(false);
    return view;
}

// A state view's challenge number.
void Number(GameObject* view) {
    UIFactory::Label("levelID", view->transform(), "", 70, Anchor::kTop, {0, -60}, {200, 90});
}

void BuildTab(ChallengeManager* manager, Transform& card, const char* name, const char* caption, int value,
              float x) {
    Button* tab = UIFactory::ButtonAt(name, card, "challenge_tab", "", Anchor::kTop, {x, -120}, {360, 110});
    UIFactory::Label(value == 1 ? "normalText" : "hardText", tab->transform(), caption, 48, Anchor::kCentre,
                     {0, 0}, {360, 110}, value == 1 ? Color::White() : Color::Black());
    tab->onClick.AddListener(manager, [manager, value] { manager->SelectList(value); });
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
    RectTransform* canvas = UIFactory::RootCanvas("ChallengePanel", 10);
    ChallengeManager* manager = canvas->gameObject()->AddComponent<ChallengeManager>();
    manager->challengeLevels = Challenges();
    manager->challengeLevelData = settings_;
    manager->button = &ChallengePanelBuilder::MakeButton;

    GameObject* panel =
        UIFactory::Panel("challengePanel", canvas->transform(), "challenge_card", {960, 1500});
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
    Button* close = UIFactory::ButtonAt("challengeCloseBtn", card, "button_close", "", Anchor::kTopRight,
                                        {-40, 40}, {100, 100});
    close->onClick.AddListener(panel, [panel] { panel->SetActive(false); });
    BuildTab(manager, card, "normalTab", "Normal", 1, -190);
    BuildTab(manager, card, "hardTab", "Hard", 0, 190);
    const glm::vec2 listSize{kColumns * kCell.x, 1200};
    UIFactory::Rect("normalView", card, Anchor::kBottom, {0, 660}, listSize);
    UIFactory::Rect("hardView", card, Anchor::kBottom, {0, 660}, listSize)->gameObject()->SetActive(false);

    GameObject* heartPanel =
        UIFactory::Panel("challengeHeartPanel", canvas->transform(), "win_card", {800, 600});
    Button* heartClose = UIFactory::ButtonAt("challengeHeartCloseBtn", *heartPanel->transform().Find("card"),
                                             "button_close", "", Anchor::kTopRight, {-40, 40}, {100, 100});
    heartClose->onClick.AddListener(heartPanel, [heartPanel] { heartPanel->SetActive(false); });
    SceneRefs::Wire(*manager);
    // The level screen colours the tabs it selects: they are its tab labels, wired now that they exist.
    if (screen)
        if (UIManager* ui = screen->GetComponent<UIManager>())
            SceneRefs::Wire(*ui, {"normalText", "hardText"});
    return manager;
}

ChallengeButton* ChallengePanelBuilder::MakeButton(Transform& parent) {
    const int k = static_cast<int>(parent.childCount());  // buttons already in this list
    const glm::vec2 at{((k % kColumns) - 1) * kCell.x, -kCell.y / 2 - (k / kColumns) * kCell.y};
    RectTransform* root =
        UIFactory::Rect(fmt::format("challenge{}", k + 1), parent, Anchor::kTop, at, kButtonSize);
    ChallengeButton* button = root->gameObject()->AddComponent<ChallengeButton>();
    Transform& self = root->transform();

    GameObject* locked = View("locked", self, "challenge_locked");
    Number(locked);
    UIFactory::Label("reachText", locked->transform(), "", 44, Anchor::kBottom, {0, 50}, {220, 60});

    Button* play =
        UIFactory::ButtonAt("open", self, "challenge_open", "", Anchor::kCentre, {0, 0}, kButtonSize);
    play->gameObject()->SetActive(false);
    play->onClick.AddListener(button, &ChallengeButton::Play);
    Number(play->gameObject());
    UIFactory::Label("rewardText", play->transform(), "", 44, Anchor::kBottom, {0, 50}, {220, 60});

    GameObject* failed = View("failed", self, "challenge_failed");
    Number(failed);
    UIFactory::Label("rewardTextFail", failed->transform(), "", 44, Anchor::kCentre, {0, -10}, {220, 60});
    UIFactory::ButtonAt("adBtn", failed->transform(), "challenge_ad", "", Anchor::kBottom, {-60, 45},
                        {100, 70})
        ->onClick.AddListener(button, &ChallengeButton::RewardPlayAgain);
    UIFactory::ButtonAt("heartBtn", failed->transform(), "challenge_heart", "", Anchor::kBottom, {60, 45},
                        {100, 70})
        ->onClick.AddListener(button, &ChallengeButton::PlayAgainWithHeart);

    Number(View("done", self, "challenge_done"));
    SceneRefs::Wire(*button);
    return button;
}
