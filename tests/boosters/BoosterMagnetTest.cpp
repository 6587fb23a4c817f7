// BoosterMagnetTest.cpp -- the magnet booster: the swap of the first free piece, the grab of at most five
// pieces in the sphere (each counted, with the replaced one), pieces already leaving left alone, the rise and
// the pull of every fixed step on the physics world.
#include <glm/geometric.hpp>

#include "boosters/BoosterMagnet.h"
#include "common/BoosterFixture.h"
#include "level/GameManager.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Rigidbody.h"

using piecekit::Piece;

namespace {

// A 4 x 4 sheet of one-cell pieces, each leaving toward the camera (+z): every piece is free, and the first
// one has more than five neighbours within the magnet's reach.
std::vector<LevelPiece> Sheet() {
    std::vector<LevelPiece> pieces;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pieces.push_back(Piece({{x, y, 0}}, SlideDirection::PlusZ));
    return pieces;
}

BoosterMagnet* TheMagnet() {
    GameObject* magnet = GameObject::Find("magnetHookle");
    return magnet ? magnet->GetComponent<BoosterMagnet>() : nullptr;
}

}  // namespace

TEST_F(BoosterFixture, TheMagnetTakesTheFirstFreePiecesPlaceInItsSlot) {
    TutorialsDone();
    // Piece 0 is held in by piece 1, so piece 1 is the first free one in list order.
    Load({Piece({{0, 0, 0}}, SlideDirection::PlusX), Piece({{1, 0, 0}}, SlideDirection::PlusY),
          Piece({{9, 9, 0}}, SlideDirection::PlusY)});
    UProfil* replaced = Slot(1);
    const Ref<GameObject> replacedObject(replaced->gameObject());
    Transform* slot = replaced->transform().parent();
    const glm::vec3 at = replaced->transform().position();
    LevelManager::Instance->SpawnMagnet();
    GameObject* magnet = GameObject::Find("magnetHookle");
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(magnet->transform().parent(), slot);
    EXPECT_LT(glm::distance(magnet->transform().position(), at), 1e-4f);
    EXPECT_FALSE(replaced->gameObject()->activeSelf());
    const auto& list = LevelManager::Instance->levelObjects;
    EXPECT_EQ(std::find(list.begin(), list.end(), replaced), list.end());
    Frames(1);
    // Started: loose from the cluster, its own collider off, the piece it replaced gone.
    EXPECT_EQ(magnet->transform().parent(), nullptr);
    EXPECT_FALSE(magnet->GetComponent<Collider>()->enabled());
    EXPECT_FALSE(replacedObject) << "the piece the magnet replaced is destroyed";
    BoosterMagnet* behaviour = magnet->GetComponent<BoosterMagnet>();
    ASSERT_EQ(behaviour->caughtRigidbodies.size(), 1u);  // piece 0, within reach; piece 2 is far away
    EXPECT_EQ(PiecesLeft(), 1);
}

TEST_F(BoosterFixture, TheMagnetGrabsAtMostFiveAndCountsThemWithTheOneItReplaced) {
    TutorialsDone();
    Load(Sheet());
    ASSERT_EQ(PiecesLeft(), 16);
    ASSERT_TRUE(Click(1));
    Frames(1);
    BoosterMagnet* magnet = TheMagnet();
    ASSERT_NE(magnet, nullptr);
    ASSERT_EQ(magnet->caughtRigidbodies.size(), 5u);
    EXPECT_EQ(PiecesLeft(), 10);
    for (const Ref<Rigidbody>& body : magnet->caughtRigidbodies) {
        ASSERT_TRUE(body);
        UProfil* piece = body->gameObject()->GetComponent<UProfil>();
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->isFinished);
        EXPECT_TRUE(piece->isActive);
        EXPECT_FALSE(body->isKinematic());
        EXPECT_EQ(body->constraints(), kConstraintsNone);
        EXPECT_FALSE(piece->nonTriggercollider->enabled());
        EXPECT_EQ(body->transform().parent(), nullptr);
    }
    EXPECT_FALSE(magnet->particles.empty());
    for (GameObject* spark : magnet->particles) EXPECT_TRUE(spark->activeSelf());
}

TEST_F(BoosterFixture, APieceAlreadyLeavingIsNotGrabbed) {
    TutorialsDone();
    Load(Sheet());
    UProfil* leaving = Slot(1);  // the first piece's neighbour
    leaving->OnMouseDown();
    leaving->OnMouseUp();
    ASSERT_TRUE(leaving->isFinished);
    ASSERT_TRUE(Click(1));
    Frames(1);
    BoosterMagnet* magnet = TheMagnet();
    ASSERT_NE(magnet, nullptr);
    for (const Ref<Rigidbody>& body : magnet->caughtRigidbodies)
        EXPECT_NE(body->gameObject(), leaving->gameObject());
}

TEST_F(BoosterFixture, AMagnetThatClearsTheLastPiecesWinsTheLevel) {
    TutorialsDone();
    Load({Piece({{0, 0, 0}}, SlideDirection::PlusZ), Piece({{1, 0, 0}}, SlideDirection::PlusZ),
          Piece({{0, 1, 0}}, SlideDirection::PlusZ)});
    ASSERT_TRUE(Click(1));
    Frames(1);
    EXPECT_LE(PiecesLeft(), 0);
    EXPECT_GE(GameManager::instance->endGameCalls(), 1);
    EXPECT_FALSE(UIManager::instance->isPlay);
}

TEST_F(BoosterFixture, WithNoFreePieceTheMagnetChangesNothingAndTheUseIsSpent) {
    TutorialsDone();
    Load({Piece({{0, 0, 0}}, SlideDirection::PlusX), Piece({{1, 0, 0}}, SlideDirection::MinusX)});
    ASSERT_TRUE(Click(1));
    Frames(2);
    EXPECT_EQ(TheMagnet(), nullptr);
    EXPECT_EQ(PiecesLeft(), 2);
    EXPECT_TRUE(Shown(Slot(0)->gameObject()));
    EXPECT_TRUE(Shown(Slot(1)->gameObject()));
    EXPECT_EQ(Prefs::GetInt("MagnetStartCount"), 1);
    EXPECT_TRUE(manager->IsWorking(1));
}

TEST_F(BoosterFixture, TheMagnetRisesAlongItsUpAxisAndPullsItsPiecesAfterIt) {
    TutorialsDone();
    Load(Sheet());
    UProfil* first = Slot(0);
    const glm::vec3 start = first->transform().position();
    const glm::vec3 up = first->transform().up();
    ASSERT_TRUE(Click(1));
    Frames(1);
    BoosterMagnet* magnet = TheMagnet();
    ASSERT_NE(magnet, nullptr);
    ASSERT_TRUE(magnet->canPull);
    // Every fixed step the caught bodies are set moving toward the magnet.
    FixedSteps(1);
    for (const Ref<Rigidbody>& body : magnet->caughtRigidbodies) {
        const glm::vec3 toMagnet = magnet->transform().position() - body->transform().position();
        EXPECT_GT(glm::dot(body->velocity(), toMagnet), 0.0f);
    }
    // The rise: 5 cells along the up axis in 0.75 s.
    Frames(50);
    EXPECT_NEAR(glm::dot(magnet->transform().position() - start, up), BoosterMagnet::kRiseDistance, 0.05f);
    // Then the launch and the stronger pull: the magnet flies off and the pieces follow it.
    std::vector<float> before;
    for (const Ref<Rigidbody>& body : magnet->caughtRigidbodies)
        before.push_back(glm::dot(body->transform().position() - start, up));
    Frames(120);
    EXPECT_FLOAT_EQ(magnet->magnetForce, BoosterMagnet::kFlightForce);
    EXPECT_GT(glm::dot(magnet->transform().position() - start, up), 20.0f);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_GT(glm::dot(magnet->caughtRigidbodies[i]->transform().position() - start, up),
                  before[i] + 5.0f);
}

TEST_F(BoosterFixture, APieceCaughtMidBounceFollowsTheMagnetAndStaysCaught) {
    TutorialsDone();
    // Piece 0 is held in by piece 1, a cell away (which leaves toward the camera): tapped, it sets off
    // toward it; piece 1 is the first free piece, so the magnet takes its place and catches piece 0 on the
    // way.
    Load({Piece({{0, 0, 0}}, SlideDirection::PlusX), Piece({{2, 0, 0}}, SlideDirection::PlusZ),
          Piece({{9, 9, 0}}, SlideDirection::PlusY)});
    UProfil* bouncing = Slot(0);
    const glm::vec3 home = bouncing->transform().position();
    bouncing->OnMouseDown();
    bouncing->OnMouseUp();
    Frames(3);
    ASSERT_TRUE(bouncing->RayControl());
    ASSERT_TRUE(Click(1));
    Frames(90);
    ASSERT_NE(TheMagnet(), nullptr);
    ASSERT_EQ(TheMagnet()->caughtRigidbodies.size(), 1u);
    // No bounce brings it back and marks it at rest: it is pulled off toward the camera with the magnet.
    EXPECT_TRUE(bouncing->isActive);
    Rigidbody* body = TheMagnet()->caughtRigidbodies[0].get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->gameObject(), bouncing->gameObject());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_GT(bouncing->transform().position().z - home.z, 5.0f);
}
