// SidePanels.cpp -- the level screen's smaller panels beside play: the hard-challenge progress (the saved
// "HardLock", shown as a filled bar and "h/3"), the challenge entry's attention badge, the booster tutorial
// panel, whose button runs the close action the booster manager hands it, and the tutorial hand pointing at
// one booster button.
#include <fmt/format.h>
#include <glm/vec2.hpp>

#include <algorithm>

#include "boosters/BoosterUI.h"
#include "data/SavedKeys.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "screens/ListEntry.h"
#include "screens/ScreenRefs.h"
#include "screens/UIManager.h"

using screen::Show;
using screen::Write;

namespace {
constexpr int kHardLockDone = 3;  // the first three challenges completed: the progress is over

// The hand's finger points up from the top of its picture: the picture hangs below the button, a little to
// the right, with the fingertip just inside the button's lower edge.
constexpr glm::vec2 kHandBelowIcon{40.0f, -120.0f};

// The saved progress, held to 0..3: a garbled value must neither overfill the bar nor keep it at 3 forever.
int SavedHardLock() {
    const int h = SavedKeys::HardLock.Get();
    if (h >= 0 && h <= kHardLockDone) return h;
    const int held = std::clamp(h, 0, kHardLockDone);
    Log::Error(fmt::format("Saved \"HardLock\" {} is outside 0..{}; read as {}", h, kHardLockDone, held));
    return held;
}
}  // namespace

// ---- Hard-challenge progress and the challenge entry -----------------------------------------------------

void UIManager::InitHardSlider() {
    const int h = SavedHardLock();
    if (hardSlider) hardSlider->SetFillAmount(static_cast<float>(h) / kHardLockDone);
    Write(hardSliderText, fmt::format("{}/{}", h, kHardLockDone));
    if (h == kHardLockDone) Show(hardSliderPanel, false);
}

int UIManager::NextHardLock(int h, int n) {
    // Only the next challenge of the first three moves the progress on; any other pair leaves it.
    if (h >= 0 && h < kHardLockDone && n == h + 1) return h + 1;
    return h;
}

void UIManager::ControlHardSlider() {
    const int h = SavedKeys::HardLock.Get();
    const int next = NextHardLock(h, SavedKeys::ChallengeButton.Get());
    if (next != h) SavedKeys::HardLock.Set(next);
}

void UIManager::CloseChallenge() {
    Show(imporIcon, false);
}

// ---- Booster tutorial
// --------------------------------------------------------------------------------------

void UIManager::ToggleBoosterTutoPanel(bool v, std::function<void()> closeTutorial,
                                       const std::string& sprite) {
    if (!boosterTutoPanelBtn) return;
    if (v) {
        // Added on every showing and never removed: the booster manager shows the panel once per scene.
        if (closeTutorial) boosterTutoPanelBtn->onClick.AddListener(this, std::move(closeTutorial));
        if (boosterTutoImg) boosterTutoImg->SetSprite(sprite);
    }
    boosterTutoPanelBtn->gameObject()->SetActive(v);
}

void UIManager::ToggleBoosterHand(bool v, int id) {
    if (!boosterHandImg) return;
    if (v) {
        BoosterUI* const* button = ListEntry(boosters, id, "the level screen's booster buttons");
        const Image* icon = button && *button ? (*button)->boosterIcon : nullptr;
        const RectTransform* at = icon ? icon->gameObject()->GetComponent<RectTransform>() : nullptr;
        RectTransform* hand = boosterHandImg->gameObject()->GetComponent<RectTransform>();
        if (at && hand) hand->SetCanvasPosition(at->canvasPosition() + kHandBelowIcon);
    }
    boosterHandImg->gameObject()->SetActive(v);
}
