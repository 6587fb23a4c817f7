// LevelWords.cpp -- tap, expect coins and the level screen's words.
#include "app/LevelWords.h"

#include <fmt/format.h>

#include <optional>

#include "app/ScenarioRunner.h"
#include "data/SavedKeys.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PieceLook.h"
#include "platform/engine/Tween.h"
#include "screens/ListEntry.h"
#include "screens/PopUpController.h"
#include "screens/UIManager.h"

// A screen point whose camera ray meets `piece` before anything else and that no UI element covers, as a
// finger would need: the centre of one of its cells, in cell order.
std::optional<glm::vec2> LevelWords::VisiblePoint(const Camera& camera, GameObject& piece) {
    const PieceLook* look = piece.GetComponent<PieceLook>();
    // A piece without a PieceLook has no cells to try, so PressOnPiece reports it as hidden.
    if (!look) return std::nullopt;
    // The first cell that passes both tests wins, so the same view gives the same point on each
    // run. A UI element over one cell does not end the search; the next cell may still be free.
    for (const glm::vec3& cell : look->cells)
        if (auto point = CellOnScreen(camera, piece, cell); point && !EventSystem::IsPointerOverUI(*point))
            return point;
    return std::nullopt;
}

std::optional<glm::vec2> LevelWords::CellOnScreen(const Camera& camera, GameObject& piece,
                                                  const glm::vec3& cell) {
    const glm::vec3 screen = camera.WorldToScreenPoint(piece.transform().TransformPoint(cell));
    // A depth of zero or less is at or behind the camera, where x and y can still look valid. The
    // range is half-open: on a screen 1080 wide, x = 1079.5 passes and x = 1080 does not.
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x >= Screen::width() ||
        screen.y >= Screen::height())
        return std::nullopt;
    const Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
    const auto hit = Physics::Raycast(ray.origin, ray.direction);
    // The comparison is by object, not by cell: when another cell of the same piece is in front,
    // the point still counts, since a finger there reaches this piece. Any other object hit first,
    // or no hit at all, rejects the cell.
    if (!hit || hit->gameObject() != &piece) return std::nullopt;
    return glm::vec2(screen);
}

GameObject* LevelWords::PieceInSlot(int slot, std::string& failure) {
    GameObject* root = LevelManager::Instance ? LevelManager::Instance->levelObjectParent : nullptr;
    // The comma expression sets `failure` and returns null in one statement; the word functions
    // below use the same form with false. `failure` is written only on the failing paths.
    if (!root) return failure = "no level root in this scene", nullptr;
    const auto& slots = root->transform().children();
    // The negative test must come first, since the cast would turn -1 into a huge index. With five
    // slots, 0 to 4 pass and 5 fails.
    if (slot < 0 || static_cast<size_t>(slot) >= slots.size())
        return failure = fmt::format("no slot {} (the level root has {})", slot, slots.size()), nullptr;
    const auto& inSlot = slots[slot]->children();
    if (inSlot.empty()) return failure = fmt::format("slot {} holds no piece", slot), nullptr;
    // The slot's first child is taken as the piece; further children are ignored.
    return inSlot.front()->gameObject();
}

namespace {

// Presses (one frame) on the piece in slot `slotWord` where the camera sees it.
bool PressOnPiece(ScenarioRunner& runner, const std::string& slotWord, std::string& failure) {
    int slot = 0;
    if (!ScenarioRunner::ParseWhole(slotWord, slot))
        return failure = "the slot must be a whole number", false;
    GameObject* piece = LevelWords::PieceInSlot(slot, failure);
    if (!piece) return false;
    // PieceInSlot also returns inactive objects, so a piece still in its slot but switched off is
    // told apart from an empty slot.
    if (!piece->activeInHierarchy()) return failure = fmt::format("piece {} is gone", slot), false;
    const Camera* camera = Camera::main();
    if (!camera) return failure = "no camera in this scene", false;
    const auto point = LevelWords::VisiblePoint(*camera, *piece);
    if (!point) return failure = fmt::format("piece {} is hidden from the camera", slot), false;
    // No frame runs between finding the point and pressing it, so the piece cannot have moved away
    // from it. The pointer is still held when this returns: Tap releases it, while PressOn leaves
    // that to a later word.
    runner.engine().input().SetPointer(*point, true);
    runner.Frames(1);
    return true;
}

bool Tap(ScenarioRunner& runner, const ScenarioRunner::Args& a, std::string& failure) {
    if (a.size() != 1) return failure = "usage: tap N", false;
    if (!PressOnPiece(runner, a[0], failure)) return false;
    // The press has had a frame of its own by now. Releasing before that frame would leave the
    // game no frame with the pointer down.
    runner.engine().input().SetPointerHeld(false);
    runner.Frames(1);
    return true;
}

bool PressOn(ScenarioRunner& runner, const ScenarioRunner::Args& a, std::string& failure) {
    if (a.size() != 1) return failure = "usage: press on N", false;
    return PressOnPiece(runner, a[0], failure);
}

bool ExpectCoins(const ScenarioRunner::Args& a, std::string& failure) {
    double expected = 0;
    if (a.size() != 1 || !ScenarioRunner::ParseNumber(a[0], expected))
        return failure = "usage: expect coins VALUE", false;
    // A live GameManager takes precedence over the saved balance, so inside a level the check sees
    // the level's own figure, whatever has been saved.
    const float coins = GameManager::instance ? GameManager::instance->money
                                              : SavedKeys::Player_Money.Get(SavedKeys::kStartingMoney);
    // The balance is a float and the expected value a double, so a plain == would fail for values
    // such as 0.1, which the two types round differently.
    if (!ScenarioRunner::NumbersMatch(coins, expected))
        return failure = fmt::format("expected coins {}, found {}", a[0], coins), false;
    return true;
}

bool ExpectPieces(const ScenarioRunner::Args& a, std::string& failure) {
    int expected = 0;
    if (a.size() != 1 || !ScenarioRunner::ParseWhole(a[0], expected))
        return failure = "usage: expect pieces N", false;
    if (!LevelManager::Instance) return failure = "no level manager in this scene", false;
    // This compares the manager's own counter, not the number of piece objects under the level
    // root, so the two may differ.
    if (LevelManager::Instance->objectCount != expected)
        return failure = fmt::format("expected {} pieces to clear, found {}", expected,
                                     LevelManager::Instance->objectCount),
               false;
    return true;
}

bool ExpectPulse(const ScenarioRunner::Args& a, std::string& failure) {
    if (a.size() != 1 || (a[0] != "running" && a[0] != "paused"))
        return failure = "usage: expect pulse running|paused", false;
    const UIManager* screen = UIManager::instance;
    if (!screen) return failure = "no level screen in this scene", false;
    const Tween* pulse = screen->timerTween.get();
    // A missing tween fails for both words; otherwise `expect pulse paused` would pass on a clock
    // that never had a pulse.
    if (!pulse) return failure = "the level clock has no pulse", false;
    // Both sides are booleans: "running" makes the right side true, "paused" makes it false. A
    // tween that is not playing for whatever reason therefore counts as paused.
    if (pulse->isPlaying() != (a[0] == "running"))
        return failure = fmt::format("expected the clock's pulse {}, found it {}", a[0],
                                     pulse->isPlaying() ? "running" : "paused"),
               false;
    return true;
}

// Starts pop-up icon I's countdown at S seconds, as a scene whose value it is would start it.
bool PopUpCountdown(const ScenarioRunner::Args& a, std::string& failure) {
    int index = 0;
    double seconds = 0;
    if (a.size() != 2 || !ScenarioRunner::ParseWhole(a[0], index) ||
        !ScenarioRunner::ParseNumber(a[1], seconds))
        return failure = "usage: popup countdown I SECONDS", false;
    PopUpController* popUps = PopUpController::Instance;
    if (!popUps) return failure = "no pop-ups in this scene", false;
    // The pointer leads to the entry in the controller's own list, so the assignment below changes
    // the countdown itself. An index without an entry gives null and ends as a failure of the
    // word.
    double* countdown = ListEntry(popUps->buttonTime, index, "PopUpController.buttonTime");
    if (!countdown) return failure = fmt::format("no pop-up countdown {}", index), false;
    *countdown = seconds;
    return true;
}

}  // namespace

void LevelWords::Register(ScenarioRunner& runner) {
    // Tap and PressOn need the runner to move the pointer and step frames, so their lambdas hold
    // it by reference and must not be called after it is gone. The words that only read or set
    // scene state are added as plain functions.
    runner.AddWord("tap",
                   [&runner](const ScenarioRunner::Args& a, std::string& f) { return Tap(runner, a, f); });
    runner.AddWord("press on", [&runner](const ScenarioRunner::Args& a, std::string& f) {
        return PressOn(runner, a, f);
    });
    runner.AddWord("expect coins", ExpectCoins);
    runner.AddWord("popup countdown", PopUpCountdown);
    runner.AddWord("expect pieces", ExpectPieces);
    runner.AddWord("expect pulse", ExpectPulse);
}
