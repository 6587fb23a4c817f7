// The level manager: counting the slots at start, the win at every decrement at or below zero, the
// restart's deletion of the level's saved counters, and the challenge timer flag.
#include "level/LevelManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/LevelPlayFixture.h"
#include "data/SavedKeys.h"
#include "platform/engine/Log.h"

namespace {

// `n` two-cell bars side by side, every one free.
std::vector<LevelPiece> Bars(int n) {
    std::vector<LevelPiece> out;
    // Bars stand three cells apart on x and slide along z, so none lies in another's path.
    for (int i = 0; i < n; ++i)
        out.push_back(piecekit::Piece({{3 * i, 0, 0}, {3 * i, 1, 0}}, SlideDirection::PlusZ));
    return out;
}

class LevelManagerTest : public LevelPlayFixture {};

// Eleven decrements from 12 leave one piece and no win; the twelfth brings the count to 0 and ends
// the game.
TEST_F(LevelManagerTest, TwelveSlotsStartTwelvePiecesAndTheTwelfthToLeaveWins) {
    LoadLevel(Bars(12));
    EXPECT_EQ(levelManager->objectCount, 12);
    EXPECT_EQ(SavedKeys::ObjectCount.Get(), 12);
    EXPECT_EQ(levelManager->levelObjects.size(), 12u);
    for (int i = 0; i < 11; ++i) levelManager->SetObjectCount();
    EXPECT_EQ(gameManager->endGameCalls(), 0);
    levelManager->SetObjectCount();
    EXPECT_EQ(gameManager->endGameCalls(), 1);
}

// Starting from 1, three calls take the count to 0, -1 and -2. The check is "at or below zero",
// not "exactly zero", and nothing remembers an earlier win, so the end call count rises each time.
TEST_F(LevelManagerTest, EveryDecrementAtOrBelowZeroStartsTheWinAgain) {
    LoadLevel(Bars(1));
    std::vector<int> calls;
    for (int i = 0; i < 3; ++i) {
        levelManager->SetObjectCount();
        calls.push_back(gameManager->endGameCalls());
    }
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(levelManager->objectCount, -2);
}

TEST_F(LevelManagerTest, AChallengeLevelDoesNotSaveItsPieceCount) {
    // The flag has to be saved before the level loads, since the loaded manager is expected to
    // hold it already and to skip saving its count.
    SavedKeys::Challenge.Set(1);
    LoadLevel(Bars(3));
    EXPECT_EQ(levelManager->challange, 1);
    EXPECT_EQ(levelManager->objectCount, 3);
    EXPECT_FALSE(SavedKeys::ObjectCount.Has());
}

TEST_F(LevelManagerTest, WithoutAGameManagerTheCountStillGoesDown) {
    auto* manager = GameObject::Create("alone")->AddComponent<LevelManager>();
    // The count is set by hand and no frame runs before the decrement, so the 0 below comes from
    // SetObjectCount alone.
    manager->objectCount = 1;
    manager->SetObjectCount();
    EXPECT_EQ(manager->objectCount, 0);
}

TEST_F(LevelManagerTest, WithoutALevelRootTheLevelCountsNoPiecesWithOneErrorLine) {
    LogCapture log;
    auto* manager = GameObject::Create("alone")->AddComponent<LevelManager>();
    Frames(1);
    EXPECT_EQ(manager->objectCount, 0);
    EXPECT_EQ(log.Count("no level root"), 1u);
}

TEST_F(LevelManagerTest, DeletePrefRemovesTheLevelsElevenHundredAndOneKeysAndNothingElse) {
    // The saved level picks which LevelObject keys are deleted, so it must match the 12 used in
    // the keys below.
    SavedKeys::LEVEL.Set(12);
    LoadLevel(Bars(2));
    for (int i = 0; i < 100; ++i) SavedKeys::MoveCount(i).Set(0);
    for (int i = 0; i < 1000; ++i) SavedKeys::LevelObject(12, i).Set(1);
    // These three keys sit just past the deleted ranges: move index 100 after 0 to 99, level 13
    // after 12, and object index 1000 after 0 to 999. Widening a loop or dropping the level from
    // the key would remove one of them.
    SavedKeys::MoveCount(100).Set(5);
    SavedKeys::LevelObject(13, 0).Set(1);
    SavedKeys::LevelObject(12, 1000).Set(1);

    levelManager->DeletePref();

    EXPECT_FALSE(SavedKeys::ObjectCount.Has());
    // Each Has() adds 0 or 1, so `left` counts the survivors among 1100 keys; ObjectCount, checked
    // above, is the one that makes 1101.
    int left = 0;
    for (int i = 0; i < 100; ++i) left += SavedKeys::MoveCount(i).Has();
    for (int i = 0; i < 1000; ++i) left += SavedKeys::LevelObject(12, i).Has();
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(SavedKeys::MoveCount(100).Has()) << "outside the range";
    EXPECT_TRUE(SavedKeys::LevelObject(13, 0).Has()) << "another level's key";
    EXPECT_TRUE(SavedKeys::LevelObject(12, 1000).Has()) << "outside the range";
    EXPECT_EQ(SavedKeys::LEVEL.Get(), 12);
}

TEST_F(LevelManagerTest, TheChallengeTimerFlagIsSetOnlyWhilePiecesRemain) {
    LoadLevel(Bars(1));
    // Zero is tried first, while the flag is still down; after the call with one piece left, a
    // raised flag would say nothing about the zero case.
    levelManager->objectCount = 0;
    levelManager->InvokeMethodTimer();
    EXPECT_FALSE(levelManager->onAd);
    levelManager->objectCount = 1;
    levelManager->InvokeMethodTimer();
    EXPECT_TRUE(levelManager->onAd);
}

}  // namespace
