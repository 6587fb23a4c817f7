// MoveControl.cpp -- the move limit from the piece count, one move per counted tap, the move label's colour
// by level mode, and the move-out sequence that opens the fail panel's move variant.
#include "level/MoveControl.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "data/RemoteSettings.h"
#include "data/SavedKeys.h"
#include "level/LevelManager.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Sound.h"
#include "platform/engine/Text.h"
#include "screens/UIManager.h"

namespace {

constexpr int kFirstLevelsMoves = 40;
constexpr int kLastLevelWithFixedMoves = 10;
constexpr float kMoveOutDelay = 1.0f;

// The label's colour per level mode: normal blue, hard purple, very hard red.
constexpr Color kModeColours[] = {
    {23 / 255.0f, 102 / 255.0f, 211 / 255.0f, 1.0f},
    {113 / 255.0f, 27 / 255.0f, 237 / 255.0f, 1.0f},
    {163 / 255.0f, 18 / 255.0f, 18 / 255.0f, 1.0f},
};

int PiecesLeft() {
    return LevelManager::Instance ? LevelManager::Instance->objectCount : 0;
}

}  // namespace

int MoveControl::MoveLimit(int objectCount, int offsetPercent, int level) {
    if (level <= kLastLevelWithFixedMoves) return kFirstLevelsMoves;
    // In 64 bits: the offset is a remote value, and a huge one must not overflow. Truncates toward zero.
    const int64_t moves = int64_t{objectCount} * (int64_t{offsetPercent} + 100) / 100;
    // At least one move: a limit of 0 would read as already spent, and no move-out would ever come.
    return static_cast<int>(std::clamp<int64_t>(moves, 1, INT_MAX));
}

void MoveControl::Awake() {
    Instance = this;
}

void MoveControl::Start() {
    offsetMoveCount = RemoteSettings::OffsetMoveCount.Get();
    // "LEVEL" is read without a default here: a store without it counts as an early level.
    moveCount = MoveLimit(PiecesLeft(), offsetMoveCount, SavedKeys::LEVEL.Get(0));
    RefreshLabel();
    const int mode = SavedKeys::LevelMode.Get();
    if (moveCountText && mode >= 0 && mode < static_cast<int>(std::size(kModeColours)))
        moveCountText->SetColor(kModeColours[mode]);
}

void MoveControl::RefreshLabel() {
    if (moveCountText) moveCountText->SetText(std::to_string(moveCount));
}

void MoveControl::DecreaseMoveCount() {
    // At zero the move-out sequence is already on its way: later taps are free and start no second one.
    if (moveCount == 0) return;
    moveCount -= 1;
    RefreshLabel();
    if (moveCount <= 0 && PiecesLeft() > 0) StartCoroutine(MoveOut());
}

Routine MoveControl::MoveOut() {
    co_await WaitForSeconds(kMoveOutDelay);
    // The level screen holds the fail panel and the level numbers of the report; without it there is
    // nothing to show.
    UIManager* screen = UIManager::instance;
    if (!screen) co_return;
    // Taps are free during the wait: one that cleared the last piece has won the level, and a clock that
    // ran out has failed it. Either way the level has its outcome and this one is not shown.
    if (PiecesLeft() <= 0 || (screen->failPanel && screen->failPanel->activeSelf())) co_return;
    if (PlatformServices::current)
        PlatformServices::current->Analytics().LevelFailed(screen->currentLevel, "MoveCountFail_Level",
                                                           {{"original_level_id", screen->currentLevelID}});
    screen->ShowFailHeading(UIManager::kFailMoves);
    if (screen->failPanel) screen->failPanel->SetActive(true);
    Sound::Play(SoundCue::Fail);
    if (screen->moveLast) screen->moveLast->SetActive(true);
    StartCoroutine(screen->SetSpecialPack2());
    screen->isPlay = false;
    // The coin price of the extra-moves offer.
    if (screen->moveCountText) screen->moveCountText->SetText(std::to_string(screen->counter2 * 1000 + 500));
}

void MoveControl::VisitReferences(SceneRefVisitor& v) {
    v.Ref("moveCountText", moveCountText, {.path = "movesText"});  // the top bar's move label
}
