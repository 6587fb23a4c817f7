// PopUpController.cpp -- when the pop-ups open, the icons' countdowns, and what a purchase from one changes.
#include "screens/PopUpController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "data/SavedKeys.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweens.h"
#include "screens/ListEntry.h"
#include "screens/PopUp.h"
#include "screens/UIManager.h"

namespace {

// Adds up play time while UIManager reports the game on, and in the same frame opens the pop-ups
// that are due and runs the countdowns already started. Saved flags carry the state from one level
// screen to the next: opening, closing and buying set them, and Start() rebuilds the icons and
// second offers from them. A purchase arrives through PopUp::SetScalePopUpComplete() or
// NoAdsPurchased(), and both end in SetPositionIcon(). Loops that index several parallel lists are
// bounded by Count().
constexpr float kIconMoveTime = 1.0f;
// The icons whose purchase moves the next one up, and the one that moves.
constexpr int kThirdIcon = 2, kFourthIcon = 3;

bool Saved(const std::string& key) {
    return SavedKeys::PopUpFlag(key).Has();
}

}  // namespace

// Each unit is floored from what the larger ones leave: 3725.9 s gives 1 h, then 2 min of the
// remaining 125.9 s, then 5 s, so "01:02:05".
std::string PopUpController::CountdownText(double t) {
    // The negated test also turns a NaN into zero, which `t <= 0.0` would let through.
    if (!(t > 0.0)) t = 0.0;
    const double h = std::floor(t / 3600.0);
    const double m = std::floor((t - 3600.0 * h) / 60.0);
    const double s = std::floor(t - 3600.0 * h - 60.0 * m);
    return fmt::format("{:02.0f}:{:02.0f}:{:02.0f}", h, m, s);
}

void PopUpController::Awake() {
    Instance = this;
}

void PopUpController::Start() {
    RestoreIcons();
}

void PopUpController::Update() {
    UIManager* screen = UIManager::instance;
    if (!screen || !screen->gameOn) return;
    playtime += Time::deltaTime();
    OpenDuePopUps();
    RunCountdowns();
}

size_t PopUpController::Count() {
    const size_t n =
        std::min({popUpName.size(), popUpIconName.size(), popUp.size(), popUpIcon.size(),
                  buttonTimeBool.size(), buttonTime.size(), buttonTimeText.size(), tPI.time.size()});
    const bool parallel = n == popUp.size() && n == popUpName.size() && n == popUpIconName.size() &&
                          n == popUpIcon.size() && n == buttonTimeBool.size() && n == buttonTime.size() &&
                          n == buttonTimeText.size() && n == tPI.time.size();
    // Reported once per controller, because Count() runs twice in each frame of play.
    if (!parallel && !mismatchReported_) {
        mismatchReported_ = true;
        Log::Error(fmt::format("The pop-up lists differ in length; only the first {} pop-ups run", n));
    }
    return n;
}

void PopUpController::OpenDuePopUps() {
    const size_t n = Count();
    for (size_t i = 0; i < n; ++i) {
        // With 10 minutes, pop-up 0 is due at 600 s, pop-up 1 at 1200 s and pop-up 2 at 1800 s.
        // One that has already opened is skipped without bringing the later ones forward.
        if (Saved(popUpName[i]) || playtime < startPopUpMinutes * 60.0 * static_cast<double>(i + 1)) continue;
        // Set even when the panel is null, so a missing panel is not tried again every frame.
        SavedKeys::PopUpFlag(popUpName[i]).Set(1);
        PopUp* panel = popUp[i];
        if (panel) panel->gameObject()->SetActive(true);
        // Starts this icon's countdown; RunCountdowns() follows in the same Update(), so its label
        // is written this frame.
        SavedKeys::PopUpFlag(buttonTimeBool[i]).Set(1);
        if (panel) panel->SetScalePopUp(popUpIcon[i] ? popUpIcon[i]->gameObject() : nullptr);
    }
}

void PopUpController::RunCountdowns() {
    const size_t n = Count();
    for (size_t i = 0; i < n; ++i) {
        if (!Saved(buttonTimeBool[i])) continue;
        buttonTime[i] -= Time::deltaTime();
        if (buttonTimeText[i]) buttonTimeText[i]->SetText(CountdownText(buttonTime[i]));
        // Refilled after the label is written, so "00:00:00" shows until the next frame; any time
        // below zero is dropped, not taken off the next round.
        if (buttonTime[i] <= 0.0) buttonTime[i] = tPI.time[i];
    }
}

void PopUpController::SetPositionIcon(int iconIndex) {
    const std::string* bought = ListEntry(popUpIconName, iconIndex, "PopUpController.popUpIconName");
    if (!bought) return;
    SavedKeys::PopUpFlag(*bought).Set(1);
    // Buying the first offer only saves its flag: no panel switches to its second offer and no
    // icon is hidden.
    if (iconIndex == 0) return;
    for (PopUp* panel : popUp)
        if (panel) panel->AssignSecondImage();
    if (Button** icon = ListEntry(popUpIcon, iconIndex, "PopUpController.popUpIcon"); icon && *icon)
        (*icon)->gameObject()->SetActive(false);
    // The third icon is inactive by now, but its position still marks the place the fourth slides
    // into.
    if (iconIndex == kThirdIcon) MoveIconInto(kFourthIcon, kThirdIcon, kIconMoveTime);
}

// Only icon 1 is hidden at once; the later icons, now saved as bought, stay hidden when
// RestoreIcons() next runs.
void PopUpController::NoAdsPurchased() {
    for (const std::string& key : popUpIconName) SavedKeys::PopUpFlag(key).Set(1);
    SetPositionIcon(1);
}

void PopUpController::OpenPopUp(int popUpIndex) {
    if (PopUp** panel = ListEntry(popUp, popUpIndex, "PopUpController.popUp"); panel && *panel)
        (*panel)->SetScalePopUpOne();
}

void PopUpController::MoveIconInto(int from, int to, float duration) {
    Button** moving = ListEntry(popUpIcon, from, "PopUpController.popUpIcon");
    Button** place = ListEntry(popUpIcon, to, "PopUpController.popUpIcon");
    if (!moving || !place || !*moving || !*place) return;
    RectTransform* rect = (*moving)->GetComponent<RectTransform>();
    const RectTransform* target = (*place)->GetComponent<RectTransform>();
    if (!rect || !target) return;
    const glm::vec2 at = target->canvasPosition();
    if (duration <= 0.0f) {
        rect->SetCanvasPosition(at);
        return;
    }
    Tweens::To<glm::vec2>(
        rect, [rect] { return rect->canvasPosition(); },
        [rect](const glm::vec2& p) { rect->SetCanvasPosition(p); }, at, duration);
}

void PopUpController::RestoreIcons() {
    const size_t n = Count();
    bool switched = false;
    for (size_t i = 0; i < n; ++i) {
        const bool bought = Saved(popUpIconName[i]);
        // Index 0 is left out here and in the icon test below to match SetPositionIcon(), where
        // the first purchase neither switches offers nor hides its icon.
        if (i > 0 && bought) switched = true;
        const bool closedInto = popUp[i] && Saved(popUp[i]->ExitKey());
        if (popUpIcon[i]) popUpIcon[i]->gameObject()->SetActive(closedInto && (i == 0 || !bought));
        if (buttonTimeText[i] && Saved(buttonTimeBool[i]))
            buttonTimeText[i]->SetText(CountdownText(buttonTime[i]));
    }
    if (!switched) return;
    for (size_t i = 0; i < n; ++i)
        if (popUp[i]) popUp[i]->AssignSecondImage();
    // Needs at least four pop-ups; the size test comes first so that a shorter list is neither
    // read past its end nor reported as an error by MoveIconInto(). Zero duration puts the icon in
    // place without a slide.
    if (n > static_cast<size_t>(kFourthIcon) && Saved(popUpIconName[kThirdIcon]))
        MoveIconInto(kFourthIcon, kThirdIcon, 0.0f);
}

void PopUpController::VisitReferences(SceneRefVisitor& v) {
    // The number of saved names sets how many panels, icons and labels are looked up.
    const size_t n = popUpName.size();
    v.List("popUp", popUp, SceneRefs::Numbered("popUp{}", n));
    v.List("popUpIcon", popUpIcon, SceneRefs::Numbered("popUpIcon{}", n));
    v.List("buttonTimeText", buttonTimeText, SceneRefs::Numbered("buttonTimeText{}", n));
}
