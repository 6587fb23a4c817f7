// The piece: the two-pass path test, the slide-out, the blocked bounce, the fast return and the nudge on
// contact, the tap rules that can run without the turning and the camera gate, and list membership.
#include "level/UProfil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/LevelPlayFixture.h"
#include "common/UIFixture.h"
#include "level/BlockFlash.h"
#include "level/LevelGeometry.h"
#include "level/UITest.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Image.h"
#include "platform/engine/PieceLook.h"
#include "platform/engine/PointerRouter.h"

namespace {

using SD = SlideDirection;
using piecekit::Piece;

// A two-cell bar sliding up; its two ray origins look up from x = 0 and x = 1.
const LevelPiece kMover = Piece({{0, 0, 0}, {1, 0, 0}}, SD::PlusY);
// Over the mover's first origin, pivot 6 away.
const LevelPiece kFarBlocker = Piece({{0, 6, 0}, {0, 7, 0}}, SD::PlusZ);
// Over the mover's second origin (its arm at y = 5), pivot right beside the mover, 2 away.
const LevelPiece kNearBlocker =
    Piece({{2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {2, 3, 0}, {2, 4, 0}, {2, 5, 0}, {1, 5, 0}}, SD::PlusZ);
// A hook sliding up whose origin at x = 1 looks into its own arm at y = 2.
const LevelPiece kHook = Piece(
    {{0, 0, 0}, {0, -1, 0}, {1, -1, 0}, {2, -1, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}, SD::PlusY);
const LevelPiece kOverHook = Piece({{0, 4, 0}, {0, 5, 0}}, SD::PlusZ);

constexpr float kNoCheck = std::numeric_limits<float>::quiet_NaN();
constexpr float kTol = 1e-3f;

// ---- path test -----------------------------------------------------------------------------------------

struct RayCase {
    const char* name = "";
    std::vector<LevelPiece> layout{};  // piece 0 is tested
    std::vector<int> finished{};       // pieces marked finished with their colliders still on (caught)
    bool wallAhead = false;            // a plain box on the pieces' layer at (0, 3, 0), no piece on it
    bool noPoints = false;
    bool blocked = false;
    float distance = kNoCheck;
    float lastDistance = kNoCheck;
};

void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class RayControlTest : public LevelPlayFixture, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayControlTest, FindsTheBlockAndTheSmallestNonzeroPivotDistance) {
    const RayCase& c = GetParam();
    LoadLevel(c.layout);
    for (int i : c.finished) pieces[i]->isFinished = true;
    if (c.wallAhead) {
        GameObject* wall = GameObject::Create("wall");
        wall->layer = UProfil::kPieceLayer;
        wall->transform().SetPosition({0, 3, 0});
        wall->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.9f));
    }
    UProfil* piece = pieces[0];
    if (c.noPoints) piece->points.clear();

    EXPECT_EQ(piece->RayControl(), c.blocked);
    if (!std::isnan(c.distance)) {
        EXPECT_NEAR(piece->distanceOther, c.distance, kTol);
    }
    if (!std::isnan(c.lastDistance)) {
        EXPECT_NEAR(piece->distanceTempOther, c.lastDistance, kTol);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RayControlTest,
    ::testing::Values(
        RayCase{.name = "NothingAhead", .layout = {kMover, Piece({{5, 0, 0}, {5, 1, 0}}, SD::PlusY)}},
        RayCase{.name = "OnlyAFinishedPieceAhead", .layout = {kMover, kFarBlocker}, .finished = {1}},
        // The far blocker ends the first pass; the near one, seen by the other origin, sets the distance,
        // pivot to pivot (2), not the gap to its arm (4.1).
        RayCase{.name = "SmallestNonzeroPivotDistance",
                .layout = {kMover, kFarBlocker, kNearBlocker},
                .blocked = true,
                .distance = 2.0f,
                .lastDistance = 2.0f},
        RayCase{.name = "FirstPassLooksPastAFinishedPiece",
                .layout = {kMover, kFarBlocker, kNearBlocker},
                .finished = {1},
                .blocked = true,
                .distance = 2.0f},
        RayCase{.name = "SecondPassCountsFinishedPieces",
                .layout = {kMover, kFarBlocker, kNearBlocker},
                .finished = {2},
                .blocked = true,
                .distance = 2.0f},
        RayCase{.name = "OwnArmIsNoBlock", .layout = {kHook}},
        // The hook's own arm measures 0, the last distance taken, and is passed over for the smallest.
        RayCase{.name = "OwnArmGivesNoZeroDistance",
                .layout = {kHook, kOverHook},
                .blocked = true,
                .distance = 4.0f,
                .lastDistance = 0.0f},
        RayCase{.name = "NoPointsIsNeverBlocked", .layout = {kMover, kFarBlocker}, .noPoints = true},
        RayCase{.name = "AnObjectWithoutAPieceOnTheLayerBlocks",
                .layout = {kMover},
                .wallAhead = true,
                .blocked = true,
                .distance = 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- slide-out -----------------------------------------------------------------------------------------

class SlideOutTest : public LevelPlayFixture, public ::testing::WithParamInterface<SD> {};

TEST_P(SlideOutTest, AFreePieceSlidesTwentyUnitsAlongItsDirectionInOneSecondAndIsGone) {
    const SD direction = GetParam();
    LoadLevel({Piece({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}, direction),
               Piece({{10, 10, 10}, {11, 10, 10}}, SD::PlusY)});
    UProfil* piece = pieces[0];
    const glm::vec3 start = piece->transform().position();
    const glm::vec3 dir = LevelGeometry::Unit(direction);
    const int moves = moveControl->moveCount;

    TapPiece(piece);
    // At once: out of the list, counted down, one move charged, finished, detached and untouchable.
    EXPECT_FALSE(InPlay(piece));
    EXPECT_EQ(levelManager->objectCount, 1);
    EXPECT_EQ(moveControl->moveCount, moves - 1);
    EXPECT_TRUE(piece->isFinished);
    EXPECT_TRUE(piece->isActive);
    EXPECT_EQ(piece->transform().parent(), nullptr);
    for (Collider* c : piece->colliders) EXPECT_FALSE(c->enabled());
    EXPECT_EQ(Haptics("HeavyImpact"), 1u);

    Seconds(0.5f);
    EXPECT_LT(glm::distance(piece->transform().position(), start + 10.0f * dir), 0.01f) << "linear";
    EXPECT_TRUE(piece->gameObject()->activeSelf());
    Seconds(0.5f);
    Frames(1);
    EXPECT_LT(glm::distance(piece->transform().position(), start + 20.0f * dir), kTol);
    EXPECT_FALSE(piece->gameObject()->activeSelf());
    EXPECT_FALSE(piece->isActive);
    EXPECT_EQ(piece->speed, 0.0f);
    EXPECT_TRUE(piece->isFinished);
}

INSTANTIATE_TEST_SUITE_P(Directions, SlideOutTest,
                         ::testing::Values(SD::PlusX, SD::MinusX, SD::PlusY, SD::MinusY, SD::PlusZ,
                                           SD::MinusZ));

class PieceTest : public LevelPlayFixture {};

TEST_F(PieceTest, TheLastPieceEndsTheLevelAtOnceWhileItIsStillSliding) {
    LoadLevel({kMover});
    TapPiece(pieces[0]);
    EXPECT_EQ(levelManager->objectCount, 0);
    EXPECT_EQ(gameManager->endGameCalls(), 1);
    EXPECT_TRUE(pieces[0]->gameObject()->activeSelf());
    EXPECT_EQ(engine.routines().RunningOn(moveControl), 0u) << "the clearing move wins: no move-out";
}

TEST_F(PieceTest, APieceBehindAPieceThatLeftIsFreeOnTheNextTap) {
    LoadLevel({kMover, kFarBlocker, kNearBlocker});
    TapPiece(pieces[1]);
    TapPiece(pieces[2]);
    EXPECT_FALSE(pieces[0]->RayControl());
    TapPiece(pieces[0]);
    EXPECT_TRUE(pieces[0]->isFinished);
    EXPECT_EQ(levelManager->objectCount, 0);
}

TEST_F(PieceTest, APieceWithoutRayOriginsSlidesOutWhateverIsAhead) {
    LoadLevel({kMover, kFarBlocker});
    pieces[0]->points.clear();
    TapPiece(pieces[0]);
    EXPECT_TRUE(pieces[0]->isFinished);
    EXPECT_EQ(pieces[0]->speed, 0.0f);
    EXPECT_EQ(levelManager->objectCount, 1);
}

// ---- bounce, return and nudge --------------------------------------------------------------------------

TEST_F(PieceTest, ABlockedPieceTravelsItsDistanceAtFiveUnitsPerSecondAndComesBack) {
    LoadLevel({kMover, kFarBlocker, kNearBlocker});
    UProfil* piece = pieces[0];
    const int moves = moveControl->moveCount;
    const glm::vec3 others[] = {pieces[1]->transform().position(), pieces[2]->transform().position()};

    TapPiece(piece);
    EXPECT_EQ(piece->speed, 1.0f);
    EXPECT_EQ(moveControl->moveCount, moves - 1) << "a blocked tap costs a move";
    EXPECT_TRUE(InPlay(piece));
    EXPECT_EQ(levelManager->objectCount, 3);

    float highest = 0.0f, reachedAt = -1.0f;
    const float back = RunUntil(
        [&] {
            const float y = piece->transform().localPosition().y;
            if (y > highest + 1e-6f) highest = y, reachedAt = static_cast<float>(engine.time());
            return piece->speed == 0.0f && !piece->isActive;
        },
        2.0f);
    EXPECT_NEAR(highest, 2.0f, kTol) << "the smallest pivot distance, not the gap ahead";
    EXPECT_NEAR(reachedAt, 0.4f, kFrame + 1e-4f);
    EXPECT_NEAR(back, 0.8f, 2 * kFrame + 1e-4f);
    EXPECT_LT(glm::distance(piece->transform().localPosition(), piece->startPos), kTol);
    EXPECT_TRUE(piece->isActiveFalse);
    EXPECT_EQ(pieces[1]->transform().position(), others[0]) << "nothing was touched";
    EXPECT_EQ(pieces[2]->transform().position(), others[1]);
}

// The first piece in the way lights up for the flash and then rests; the bounce keeps its rule and timings
// (above). A tap that clears flashes nothing.
TEST_F(PieceTest, ABlockedTapFlashesTheFirstPieceInTheWay) {
    LoadLevel({kMover, kFarBlocker, kNearBlocker});
    for (UProfil* piece : pieces) piece->gameObject()->AddComponent<PieceLook>();
    UProfil* mover = pieces[0];
    TapPiece(mover);
    const GameObject* blocker = mover->hit.gameObject();
    ASSERT_NE(blocker, nullptr);
    const BlockFlash* flash = blocker->GetComponent<BlockFlash>();
    ASSERT_NE(flash, nullptr) << "the blocker flashes";
    EXPECT_EQ(mover->GetComponent<BlockFlash>(), nullptr) << "the tapped piece does not";
    const PieceLook* look = blocker->GetComponent<PieceLook>();
    float brightest = 0.0f, lookBrightest = 0.0f;
    RunUntil(
        [&] {
            brightest = std::max(brightest, flash->amount());
            lookBrightest = std::max(lookBrightest, look->flash);
            return false;
        },
        BlockFlash::kSeconds + 2 * kFrame);
    EXPECT_GT(brightest, 0.9f);
    EXPECT_NEAR(lookBrightest, BlockFlash::kStrength * brightest, 1e-5f) << "the look shows the flash";
    EXPECT_EQ(look->flash, 0.0f) << "the look is back in its colour";
    EXPECT_EQ(mover->GetComponent<PieceLook>()->flash, 0.0f);
    EXPECT_EQ(flash->amount(), 0.0f) << "over after " << BlockFlash::kSeconds << " s";

    // The far blocker is out of the way once the near one has gone: the mover clears and nothing flashes.
    TapPiece(pieces[2]);
    RunUntil([] { return false; }, 1.2f);
    const size_t flashesBefore = std::count_if(
        pieces.begin(), pieces.end(), [](UProfil* p) { return p->GetComponent<BlockFlash>() != nullptr; });
    TapPiece(pieces[1]);
    const size_t flashesAfter = std::count_if(
        pieces.begin(), pieces.end(), [](UProfil* p) { return p->GetComponent<BlockFlash>() != nullptr; });
    EXPECT_EQ(flashesAfter, flashesBefore);
}

TEST_F(PieceTest, ContactSendsTheTravellerBackAtTwiceTheSpeedAndNudgesTheRestingPiece) {
    // The blocker's pivot is 2 away, its cell 1.1 ahead of the mover's face: they touch on the way.
    LoadLevel({Piece({{0, 0, 0}, {0, -1, 0}}, SD::PlusY), Piece({{0, 2, 0}, {1, 2, 0}}, SD::PlusX)});
    UProfil* mover = pieces[0];
    UProfil* rest = pieces[1];
    const glm::vec3 restStart = rest->transform().position();

    TapPiece(mover);
    const float contact = RunUntil([&] { return mover->speed == 0.0f; }, 1.0f);
    ASSERT_GT(contact, 0.0f);
    EXPECT_NEAR(mover->transform().localPosition().y, 1.1f, 0.2f) << "touched when the gap closed";
    EXPECT_TRUE(mover->isActive);
    EXPECT_FALSE(mover->isActiveFalse);
    EXPECT_FALSE(rest->isActiveFalse);
    EXPECT_EQ(Haptics("MediumImpact"), 1u);

    float pushed = 0.0f;
    const float restBack = RunUntil(
        [&] {
            pushed = std::max(pushed, rest->transform().position().y - restStart.y);
            return rest->isActiveFalse;
        },
        1.0f);
    EXPECT_NEAR(pushed, 0.25f, kTol) << "along the traveller's up axis";
    EXPECT_NEAR(restBack, 0.1f, 2 * kFrame + 1e-4f) << "0.05 s out, 0.05 s back";
    EXPECT_LT(glm::distance(rest->transform().position(), restStart), kTol);

    const float moverBack = RunUntil([&] { return !mover->isActive; }, 1.0f) + restBack;
    EXPECT_NEAR(moverBack, 0.2f, 2 * kFrame + 1e-4f) << "distance 2 at 10 units per second";
    EXPECT_LT(glm::distance(mover->transform().localPosition(), mover->startPos), kTol);
    EXPECT_TRUE(mover->isActiveFalse);
}

TEST_F(PieceTest, APieceOnItsWayBackIsNotNudged) {
    LoadLevel({kMover, kFarBlocker});
    UProfil* piece = pieces[0];
    piece->isActive = true;
    piece->isActiveFalse = true;
    const glm::vec3 start = piece->transform().position();
    piece->distanceOther = 0.25f;
    piece->MoveUProfilFalse(pieces[1]->colliders[0]);
    Seconds(0.2f);
    EXPECT_EQ(piece->transform().position(), start);
    EXPECT_EQ(Haptics("MediumImpact"), 0u);
}

// ---- tap rules -----------------------------------------------------------------------------------------

TEST_F(PieceTest, AReleaseWhileThePieceIsMovingIsNoTap) {
    LoadLevel({kMover, kFarBlocker});
    const int moves = moveControl->moveCount;
    pieces[0]->isActive = true;
    TapPiece(pieces[0]);
    EXPECT_EQ(moveControl->moveCount, moves);
    EXPECT_FALSE(pieces[0]->isFinished);
    EXPECT_EQ(pieces[0]->speed, 0.0f);
}

TEST_F(PieceTest, APressDraggedOffAndReleasedElsewhereIsStillATapOnThePiece) {
    LoadLevel({kMover, kFarBlocker});
    const int moves = moveControl->moveCount;
    UProfil* piece = pieces[1];
    piece->OnMouseDown();
    EXPECT_TRUE(piece->oluroyle);
    piece->OnMouseExit();
    EXPECT_FALSE(piece->oluroyle);
    piece->OnMouseUp();
    EXPECT_TRUE(piece->isFinished);
    EXPECT_EQ(moveControl->moveCount, moves - 1);
}

TEST_F(PieceTest, APieceRegistersAtStartAndLeavesTheListWhenDestroyed) {
    LoadLevel({kMover, kFarBlocker});
    EXPECT_EQ(levelManager->levelObjects, (std::vector<UProfil*>{pieces[0], pieces[1]}));
    EXPECT_EQ(pieces[1]->startPos, pieces[1]->transform().localPosition());
    EXPECT_EQ(pieces[0]->points.size(), 2u) << "every direct child is a ray origin";
    Object::Destroy(pieces[0]->gameObject());
    Frames(1);
    EXPECT_EQ(levelManager->levelObjects, std::vector<UProfil*>{pieces[1]});
}

// A release over a UI element is no tap: the level screen with the UI test in front of the cluster.
class PieceUnderUITest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        GameObject::Create("uiTest")->AddComponent<UITest>();
        GameObject* managers = GameObject::Create("managers");
        levelManager = managers->AddComponent<LevelManager>();
        moveControl = managers->AddComponent<MoveControl>();
        levelManager->levelObjectParent = piecekit::BuildCluster({kMover}, &pieces);
        MakeImage("button", root(), 0, 0, 200, 200);
        engine.Frame(1.0f / 60.0f);  // starts: the UI layer is looked up, the moves are counted
    }
    LevelManager* levelManager = nullptr;
    MoveControl* moveControl = nullptr;
    std::vector<UProfil*> pieces;
};

TEST_F(PieceUnderUITest, AReleaseOverTheUIIsIgnoredAndOneBesideItIsATap) {
    const int moves = moveControl->moveCount;
    Frame({100, 100}, false);
    TapPiece(pieces[0]);
    EXPECT_FALSE(pieces[0]->isFinished);
    EXPECT_EQ(moveControl->moveCount, moves);

    Frame({500, 500}, false);
    TapPiece(pieces[0]);
    EXPECT_TRUE(pieces[0]->isFinished);
    EXPECT_EQ(moveControl->moveCount, moves - 1);
}

// The pointer router hands a press on any of the piece's colliders to the piece object, which owns the body.
TEST_F(PieceUnderUITest, APointerTapOnThePieceReachesItThroughTheRouter) {
    PointerRouter router(engine);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({0.5f, 0, 20});
    cam->transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));  // looks along -z
    const glm::vec3 onScreen = Camera::main()->WorldToScreenPoint({1, 0, 0});
    const int moves = moveControl->moveCount;
    Tap({onScreen.x, onScreen.y});
    EXPECT_TRUE(pieces[0]->isFinished);
    EXPECT_EQ(moveControl->moveCount, moves - 1);
}

}  // namespace
