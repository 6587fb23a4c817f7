// LevelPlayFixture.h -- a level scene as the level builder lays it out, for the level-play tests: the game
// manager and level manager, the move counter with its label, and a cluster of pieces under the level root
// (PieceKit), created in that order so that the starts run as in the game. Local platform services run, so
// haptics and reports are recorded and remote settings can be set. The level screen, the turning, the camera
// gate and the hints are absent: their instances stay null.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "common/PieceKit.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "level/MoveControl.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"

// A press and a release on `piece` in one go, as the pointer router delivers a tap.
inline void TapPiece(UProfil* piece) {
    piece->OnMouseDown();
    piece->OnMouseUp();
}

class LevelPlayFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kLevelScene = 3;

    // Builds and loads the level scene with `layout` as its pieces, in slot order.
    void LoadLevel(std::vector<LevelPiece> layout) {
        layout_ = std::move(layout);
        engine.scenes().Register(kLevelScene, "Level", [this] { Build(); });
        engine.LoadSceneNow(kLevelScene);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Runs whole frames covering `seconds` of game time.
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-3f))); }
    // Runs frames until `done` holds, at most `maxSeconds`; returns the game time it took (or -1).
    float RunUntil(const std::function<bool()>& done, float maxSeconds) {
        for (float t = 0.0f; t <= maxSeconds; t += kFrame) {
            if (done()) return t;
            engine.Frame(kFrame);
        }
        return -1.0f;
    }

    size_t Haptics(const char* preset) {
        size_t n = 0;
        for (const CallRecord& r : services.Recorder().Find("haptics", "play"))
            if (r.params["preset"] == preset) ++n;
        return n;
    }

    bool InPlay(const UProfil* piece) const {
        const auto& list = levelManager->levelObjects;
        return std::find(list.begin(), list.end(), piece) != list.end();
    }

    Engine engine;
    PlatformServices services{engine.mainThread(), AppSettings{}};
    GameManager* gameManager = nullptr;
    LevelManager* levelManager = nullptr;
    MoveControl* moveControl = nullptr;
    Text* moveText = nullptr;
    GameObject* root = nullptr;
    std::vector<UProfil*> pieces;

private:
    void Build() {
        GameObject* managers = GameObject::Create("managers");
        gameManager = managers->AddComponent<GameManager>();
        levelManager = managers->AddComponent<LevelManager>();
        moveText = RectTransform::Create("moveCountText")->gameObject()->AddComponent<Text>();
        moveControl = GameObject::Create("moveControl")->AddComponent<MoveControl>();
        moveControl->moveCountText = moveText;
        pieces.clear();
        root = piecekit::BuildCluster(layout_, &pieces);
        levelManager->levelObjectParent = root;
    }

    std::vector<LevelPiece> layout_;
};
