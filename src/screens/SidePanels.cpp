// SidePanels.cpp -- the level screen's smaller panels beside play: the hard-challenge progress (the saved
// "HardLock", shown as a filled bar and "h/3") and the challenge entry's attention badge.
#include <fmt/format.h>

#include <algorithm>

#include "data/SavedKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "screens/ScreenRefs.h"
#include "screens/UIManager.h"

using screen::Show;
using screen::Write;

namespace {
constexpr int kHardLockDone = 3;  // the first three challenges completed: the progress is over

// The saved progress, held to 0..3: a garbled value must neither overfill the bar nor keep it at 3 forever.
int SavedHardLock() {
    const int h = SavedKeys::HardLock.Get();
    if (h >= 0 && h <= kHardLockDone) return h;
    const int held = std::clamp(h, 0, kHardLockDone);
    Log::Error(fmt::format("Saved \"HardLock\" {} is outside 0..{}; read as {}", h, kHardLockDone, held));
    return held;
}
}  // namespace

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
