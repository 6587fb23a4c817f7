// BoosterFixture.h -- a level scene built by the game's own level builder from a cluster given in the test,
// with the shared booster record the test sets, the local platform services (analytics, transactions) and
// helpers that click the booster buttons and tap pieces the way the player does.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boosters/Booster.h"
#include "boosters/BoosterManager.h"
#include "boosters/BoosterUI.h"
#include "common/PieceKit.h"
#include "level/LevelFile.h"
#include "level/LevelManager.h"
#include "level/MoveControl.h"
#include "level/TimeData.h"
#include "level/UProfil.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "scenes/LevelSceneBuilder.h"
#include "screens/UIManager.h"

class BoosterFixture : public ::testing::Test {
protected:
    static constexpr int kLevelScene = 3;
    static constexpr float kFrame = 1.0f / 60.0f;

    // Freeze 1 s, magnet 0.5 s, ghost 0.4 s of cooldown; every booster unlocked from level 1.
    static Booster TestRecord() {
        return Booster{
            {{"Freeze", 200, 1.0f, 1, 2}, {"Magnet", 300, 0.5f, 1, 2}, {"Ghost", 450, 0.4f, 1, 1}}};
    }
    // Marks every booster's tutorial done, so that a test starts with the boosters ready.
    static void TutorialsDone() {
        for (const char* name : {"Freeze", "Magnet", "Ghost"})
            Prefs::SetInt(std::string(name) + "_Tutorial", 1);
    }

    // Builds and loads a level scene of `pieces` with the shared `record`.
    void Load(std::vector<LevelPiece> pieces) {
        level_.pieces = std::move(pieces);
        engine.scenes().Register(kLevelScene, "Level",
                                 [this] { LevelSceneBuilder(level_, times_, 1, record).Build(); });
        engine.LoadSceneNow(kLevelScene);
        manager = BoosterManager::Instance;
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(UIManager::instance, nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // One frame of exactly one fixed step.
    void FixedSteps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(Time::fixedDeltaTime());
    }

    BoosterUI* Button(int i) const { return UIManager::instance->boosters.at(static_cast<size_t>(i)); }
    // Clicks booster button `i` as a player can; false when it is hidden or switched off.
    bool Click(int i) {
        std::string why;
        return Button(i)->boosterBtn->TryClick(why);
    }
    float Fill(int i) const { return Button(i)->boosterTimer->fillAmount(); }
    static bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }
    UProfil* Slot(int slot) const {
        Transform& root = LevelManager::Instance->levelObjectParent->transform();
        Transform* s = root.children().at(static_cast<size_t>(slot));
        return s->children().empty() ? nullptr : s->children().front()->gameObject()->GetComponent<UProfil>();
    }
    int Moves() const { return MoveControl::Instance->moveCount; }
    int PiecesLeft() const { return LevelManager::Instance->objectCount; }
    // Analytics events named `name` (the publisher's and the funnel's own).
    size_t Events(const std::string& name) { return services.Analytics().FindEvents(name).size(); }
    size_t Transactions(std::int64_t amount, const char* source) {
        return services.Analytics().FindTransactions(amount, source).size();
    }

    Engine engine;
    PlatformServices services{engine.mainThread(), AppSettings{}};
    std::shared_ptr<Booster> record = std::make_shared<Booster>(TestRecord());
    BoosterManager* manager = nullptr;

private:
    LevelFile level_;
    TimeData times_{{1, 1}, {60.0f, 60.0f}};
};

namespace boosterkit {
using piecekit::Piece;
// Two pieces side by side, each leaving away from the other: both free.
inline std::vector<LevelPiece> TwoFree() {
    return {Piece({{0, 0, 0}}, SlideDirection::MinusX), Piece({{1, 0, 0}}, SlideDirection::PlusX)};
}
// Piece 0 leaves +x into piece 1, which leaves +y: piece 0 is blocked until piece 1 is gone.
inline std::vector<LevelPiece> OneBlocked() {
    return {Piece({{0, 0, 0}}, SlideDirection::PlusX), Piece({{1, 0, 0}}, SlideDirection::PlusY),
            Piece({{5, 5, 0}}, SlideDirection::PlusY)};
}
}  // namespace boosterkit
