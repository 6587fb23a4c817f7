// Ray casts, sphere overlaps, trigger events and rigid bodies through the engine's physics world.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/CompoundCollider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/Rigidbody.h"

namespace {

// Checks physics queries and simulation through a live Engine: tests build objects from box
// helpers, advance the engine by a fixed frame time, then compare ray hits, sphere overlaps,
// logged trigger events or body poses with values worked out by hand. Queries go straight to the
// static Physics calls and see transform and collider edits without a step, whereas trigger events
// and motion appear only after frames have run. Events are logged as lists of object names, so
// both order and repeats count in a comparison. The fixture gives each test its own engine; the
// pile test makes two of its own to compare runs.
constexpr int kPieceLayer = 6;
// Frame time in seconds. The expected positions below are computed from it as velocity * kStep *
// steps, so they hold only while one frame runs exactly one physics step of this length.
constexpr float kStep = 0.02f;

// Records the trigger events its object receives, by the other collider's object name.
class TriggerLog : public Component {
public:
    void OnTriggerEnter(Collider* other) override { enters.push_back(other->gameObject()->name); }
    void OnTriggerExit(Collider* other) override { exits.push_back(other->gameObject()->name); }
    std::vector<std::string> enters, exits;
};

class PhysicsTest : public ::testing::Test {
protected:
    // An L-shaped piece of five unit boxes: three up the local y axis, two along x at the bottom, on the
    // pieces' layer with a kinematic body.
    GameObject* Piece(const std::string& name, glm::vec3 at, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->layer = kPieceLayer;
        go->transform().SetPosition(at);
        auto* shape = go->AddComponent<CompoundCollider>();
        // Column with centres at y = 0, 1 and 2, so it covers x from -0.5 to 0.5 and y from -0.5
        // to 2.5 around the pivot.
        for (int i = 0; i < 3; ++i) shape->AddBox({0.0f, float(i), 0.0f}, glm::vec3(1.0f));
        // Starts at 1 because the column already supplies the corner box. The arm reaches x = 2.5
        // at the height of the lowest box, which leaves the area around (2, 2) empty.
        for (int i = 1; i < 3; ++i) shape->AddBox({float(i), 0.0f, 0.0f}, glm::vec3(1.0f));
        shape->SetTrigger(trigger);
        go->AddComponent<Rigidbody>()->SetKinematic(true);
        return go;
    }
    // Adds a collider but no Rigidbody, so the result is static until a test adds a body itself.
    // The trigger tests depend on that difference.
    GameObject* Box(const std::string& name, glm::vec3 at, glm::vec3 size = glm::vec3(1.0f), int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    std::string HitName(glm::vec3 origin, glm::vec3 dir, float length = Physics::kInfinity,
                        int mask = Physics::kAllLayers) {
        // A miss comes back as an empty string, so expecting "" means that the ray found nothing
        // at all.
        auto hit = Physics::Raycast(origin, dir, length, mask);
        return hit ? hit->gameObject()->name : "";
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);  // one fixed step per frame
    }
    // A fixture member, and GoogleTest builds a new fixture for each test, so no objects or
    // contacts carry over from one test to the next.
    Engine engine;
};

// ---- rays ------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, RayFromInsideAPieceHitsTheNextPieceOnlyOnTheMaskedLayer) {
    // Faces along the ray: the column of "own" ends at y = 2.5, "decor" starts at 3.0 and "next"
    // at 4.5.
    Piece("own", {0, 0, 0});
    Piece("next", {0, 5, 0});
    Box("decor", {0, 3.5f, 0});  // between them, on the default layer
    struct Case {
        int mask;
        float length;
        const char* expected;
        // World y of the face that should be hit, not the length of the ray. The ray starts at y =
        // 0.2, so the expected hit distance is this value less 0.2, for example 4.5 - 0.2 = 4.3
        // for "next". That is also why a length of 4 falls short.
        float distance;
    } cases[] = {
        {Layers::MaskOf(kPieceLayer), 100.0f, "next", 4.5f},  // the piece's own boxes are left behind
        {Physics::kAllLayers, 100.0f, "decor", 3.0f},
        {Layers::MaskOf(kPieceLayer), 4.0f, "", 0.0f},  // too short to reach
        {Layers::MaskOf(3), 100.0f, "", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The origin lies inside the lowest box of "own", and the ray then crosses the two boxes
        // above it. Neither may count as a hit, or "own" would be reported ahead of the others.
        auto hit = Physics::Raycast({0, 0.2f, 0}, {0, 1, 0}, c.length, c.mask);
        ASSERT_EQ(hit.has_value(), *c.expected != '\0');
        if (!hit) continue;
        EXPECT_EQ(hit->gameObject()->name, c.expected);
        EXPECT_NEAR(hit->distance, c.distance - 0.2f, 1e-5f);
        EXPECT_NEAR(hit->point.y, c.distance, 1e-5f);
        // The normal must point back against the upward ray, so its dot product with straight down
        // is 1.
        EXPECT_NEAR(glm::dot(hit->normal, glm::vec3(0, -1, 0)), 1.0f, 1e-6f);
    }
}

TEST_F(PhysicsTest, RayTreatsTheBoxesOfACompoundAsOneSolid) {
    Piece("piece", {0, 0, 0});
    GameObject* pair = GameObject::Create("pair");  // two boxes with a gap between them
    // Set off along z so that the rays cast at z = 0 cannot meet it.
    pair->transform().SetPosition({0, 0, 10});
    auto* shape = pair->AddComponent<CompoundCollider>();
    shape->AddBox({0, 0, 0}, glm::vec3(1.0f));
    // The boxes cover x from -0.5 to 0.5 and from 2.5 to 3.5. A ray from the centre of the first
    // leaves it, crosses two units of empty space and enters the second at distance 2.5. In the
    // L-shaped piece the boxes touch, so a ray starting inside passes from one to the next without
    // a hit.
    shape->AddBox({3, 0, 0}, glm::vec3(1.0f));
    struct Case {
        const char* name;
        glm::vec3 origin, dir;
        const char* expected;
        float distance;
    } cases[] = {
        {"from outside", {0, -5, 0}, {0, 1, 0}, "piece", 4.5f},
        {"along the seam of two boxes", {-5, 0.5f, 0}, {1, 0, 0}, "piece", 4.5f},
        {"out through the adjoining boxes", {0, 0, 0}, {1, 0, 0}, "", 0.0f},
        {"out through the column", {0, 0.2f, 0}, {0, 1, 0}, "", 0.0f},
        {"across a gap into its other box", {0, 0, 10}, {1, 0, 0}, "pair", 2.5f},
    };
    // The seam case runs at y = 0.5, exactly where the two lowest column boxes meet. It must hit
    // the outer face at x = -0.5, 4.5 units from the start, and not slip between the boxes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = Physics::Raycast(c.origin, c.dir);
        ASSERT_EQ(hit.has_value(), *c.expected != '\0');
        if (!hit) continue;
        EXPECT_EQ(hit->gameObject()->name, c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
    }
}

TEST_F(PhysicsTest, RayFillsTheHitRecordOnlyWhenItHits) {
    Box("target", {0, 0, 4});
    RaycastHit hit;
    // The near face is at z = 3.5 and the distance is in world units. Measured in multiples of the
    // given direction, which has length 2, it would come out as 1.75.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));  // the direction need not be unit length
    EXPECT_EQ(hit.gameObject()->name, "target");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    // Reuses the filled record on purpose, so that the next check can tell whether a miss
    // overwrites it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "target") << "a miss leaves the record as it was";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "a zero direction finds nothing";
}

TEST_F(PhysicsTest, SwitchedOffCollidersAndInactiveObjectsAreNeverHitOrOverlapped) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> off, on;
    } cases[] = {
        {"collider disabled", [](GameObject* g) { g->GetComponent<Collider>()->SetEnabled(false); },
         [](GameObject* g) { g->GetComponent<Collider>()->SetEnabled(true); }},
        {"object inactive", [](GameObject* g) { g->SetActive(false); },
         [](GameObject* g) { g->SetActive(true); }},
        {"parent inactive", [](GameObject* g) { g->transform().parent()->gameObject()->SetActive(false); },
         [](GameObject* g) { g->transform().parent()->gameObject()->SetActive(true); }},
    };
    GameObject* parent = GameObject::Create("parent");
    GameObject* target = Box("target", {0, 0, 5});
    // The third case switches off the parent through the target's transform, so the target needs
    // one.
    target->transform().SetParent(&parent->transform());
    // Stands on the same ray beyond the target. Hitting it proves that the ray passed through the
    // switched-off target and did not simply fail.
    Box("behind", {0, 0, 9});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.off(target);
        EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "behind");
        // The sphere sits at the target's centre and is far too small to reach "behind", whose
        // near face is at z = 8.5, so an empty result is about the target alone.
        EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 0.5f, 10).empty());
        c.on(target);
        EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "target");
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 0.5f, 10).size(), 1u);
    }
    Object::Destroy(target);
    // Destruction is deferred, so a frame has to run before the ray can be expected to pass.
    Steps(1);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "behind");
}

TEST_F(PhysicsTest, TriggersAreHitByRays) {
    Piece("sensor", {0, 0, 3}, /*trigger=*/true);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "sensor");
}

TEST_F(PhysicsTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    GameObject* cluster = GameObject::Create("cluster");
    GameObject* piece = Piece("piece", {0, 0, 0});
    piece->transform().SetParent(&cluster->transform());
    EXPECT_EQ(HitName({0, 0, -5}, {0, 0, 1}), "piece");

    // Moved by its parent, with no physics step in between.
    cluster->transform().SetPosition({10, 0, 0});
    // The piece now covers x from 9.5 to 12.5, so its old place must be empty and the new one
    // filled. The two rays together rule out a stale pose as well as a duplicate.
    EXPECT_EQ(HitName({0, 0, -5}, {0, 0, 1}), "");
    EXPECT_EQ(HitName({10, 0, -5}, {0, 0, 1}), "piece");

    // Turned a quarter about z: the bottom arm now runs along +y from the pivot.
    cluster->transform().SetEulerAngles({0, 0, 90});
    // The turn takes local +x to +y and local +y to -x, so the arm's last box moves from (12, 0)
    // to (10, 2) and the column lies towards x = 8. The second ray checks that the arm's former
    // end is vacant.
    EXPECT_EQ(HitName({10, 2, -5}, {0, 0, 1}), "piece");
    EXPECT_EQ(HitName({12, 0, -5}, {0, 0, 1}), "");

    // Scaled: the lossy scale reaches the box sizes.
    cluster->transform().SetEulerAngles({0, 0, 0});
    cluster->transform().SetLocalScale({1, 1, 4});
    auto hit = Physics::Raycast({10, 0, -5}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // A box one unit deep scaled by 4 reaches from z = -2 to 2, so the ray from z = -5 travels 3
    // units. Without the scale it would travel 4.5.
    EXPECT_NEAR(hit->distance, 3.0f, 1e-5f);
}

TEST_F(PhysicsTest, RayHitsTheExactFaceOfATurnedBox) {
    // Four units long, so that its axis-aligned bounds differ clearly from its true shape once
    // turned: the bounds would be met at about 8.23, the real face at about 9.29.
    GameObject* box = Box("box", {0, 0, 0}, {4, 1, 1});
    box->transform().SetEulerAngles({0, 0, 45});
    auto hit = Physics::Raycast({-10, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    // The long face meets the x axis where its plane, half a unit from the centre, does.
    EXPECT_NEAR(hit->distance, 10.0f - 0.5f * std::sqrt(2.0f), 1e-4f);
    // The face hit is the one whose local normal is +y. Turned by 45 degrees, that normal becomes
    // (-0.707, 0.707).
    EXPECT_NEAR(hit->normal.x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(hit->normal.y, std::sqrt(0.5f), 1e-5f);
}

TEST_F(PhysicsTest, ColliderEditsReachQueries) {
    GameObject* go = Box("box", {0, 0, 5});
    auto* box = go->GetComponent<BoxCollider>();
    box->SetCenter({0, 0, -2});
    // With the object at z = 5 and the local centre at -2, the box is centred on z = 3 and spans z
    // from 2 to 4. The ray and the bounds must both agree with that.
    box->SetSize({1, 1, 2});
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.0f, 1e-5f);
    EXPECT_NEAR(box->bounds().min().z, 2.0f, 1e-5f);
    EXPECT_NEAR(box->bounds().max().z, 4.0f, 1e-5f);
}

// Queries with nothing moved between them share one sync: an edit that moves no transform still reaches
// the next query.
TEST_F(PhysicsTest, EditsThatMoveNoTransformReachTheNextQuery) {
    GameObject* go = Box("box", {0, 0, 5});
    auto* box = go->GetComponent<BoxCollider>();
    auto distance = [] {
        auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
        // -1 stands for a miss, which no real hit distance can equal.
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(distance(), 4.5f, 1e-5f);
    box->SetSize({1, 1, 3});
    // Each edit moves the near face by a known amount. Depth 3 about z = 5 puts it at 3.5;
    // shifting the centre by 1 then puts it at 4.5.
    EXPECT_NEAR(distance(), 3.5f, 1e-5f);
    box->SetCenter({0, 0, 1});
    EXPECT_NEAR(distance(), 4.5f, 1e-5f);
    box->SetEnabled(false);
    EXPECT_EQ(distance(), -1.0f);
    box->SetEnabled(true);
    EXPECT_NEAR(distance(), 4.5f, 1e-5f);

    // A trigger flag and a body's kind are read at the sync as well.
    auto* log = Piece("sensor", {0, -2, 5})->AddComponent<TriggerLog>();  // its top box overlaps the box
    // Both objects now have bodies and overlap, so the missing trigger flag is the only reason
    // that no event is reported.
    go->AddComponent<Rigidbody>()->SetKinematic(true);
    Steps(2);
    EXPECT_TRUE(log->enters.empty()) << "two solids report nothing";
    // Only the flag changes here and nothing moves, yet the contact that already exists must be
    // reported as an enter on the next step.
    box->SetTrigger(true);
    Steps(1);
    EXPECT_EQ(log->enters, std::vector<std::string>{"box"});
}

// ---- sphere overlaps -------------------------------------------------------------------------------

TEST_F(PhysicsTest, OverlapSphereFindsTouchingCollidersUpToItsMaximum) {
    // Unit boxes whose near faces are 1.5, 2.5, 3.5 and 4.5 from the origin; the third is a trigger.
    for (int i = 0; i < 4; ++i) Box(fmt::format("b{}", i), {float(i) + 2.0f, 0, 0});
    // Appears in the expected lists below, so triggers count as overlaps. The layer change after
    // it is made on a finished object and must still be honoured by the mask.
    GameObject::Find("b2")->GetComponent<Collider>()->SetTrigger(true);
    GameObject::Find("b3")->layer = kPieceLayer;
    struct Case {
        float radius;
        int max;
        int mask;
        std::vector<std::string> expected;
    } cases[] = {
        {1.4f, 50, Physics::kAllLayers, {}},
        {1.5f, 50, Physics::kAllLayers, {"b0"}},  // touching counts
        {3.6f, 50, Physics::kAllLayers, {"b0", "b1", "b2"}},
        {9.0f, 50, Physics::kAllLayers, {"b0", "b1", "b2", "b3"}},
        {9.0f, 2, Physics::kAllLayers, {"b0", "b1"}},
        {9.0f, 0, Physics::kAllLayers, {}},
        {9.0f, 50, Layers::MaskOf(kPieceLayer), {"b3"}},
        {-1.0f, 50, Physics::kAllLayers, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " max " << c.max);
        std::vector<std::string> names;
        // The names are compared as an ordered list, so the test also fixes which colliders
        // survive a limit: with a maximum of 2 these are b0 and b1. A maximum of 0 or a negative
        // radius yields nothing.
        for (Collider* col : Physics::OverlapSphere({0, 0, 0}, c.radius, c.max, c.mask))
            names.push_back(col->gameObject()->name);
        EXPECT_EQ(names, c.expected);
    }
}

TEST_F(PhysicsTest, OverlapSphereTestsEachBoxOfACompound) {
    Piece("piece", {0, 0, 0});
    // Inside the L's bounds but away from every box: the empty corner at (2, 2).
    EXPECT_TRUE(Physics::OverlapSphere({2, 2, 0}, 1.4f, 10).empty());
    // The arm's top face and the column's side face are each 1.5 from the centre, so radius 1.4
    // misses both and 1.6 reaches both. The piece is still listed once, because results are
    // colliders and not their boxes.
    EXPECT_EQ(Physics::OverlapSphere({2, 2, 0}, 1.6f, 10).size(), 1u);
}

// ---- trigger events --------------------------------------------------------------------------------

// Moves its object one step per frame along +x (a tween would do the same).
class Mover : public Component {
public:
    // A fixed distance per frame whatever the frame time, so n frames move the object by 0.1 * n.
    // Trigger tests choose their step counts from this.
    void Update() override { transform().Translate({0.1f, 0, 0}, Space::World); }
};

// One pairing of a moving and a resting box, saying for each whether it is a trigger and whether
// it has a kinematic body.
struct TriggerCase {
    // Becomes part of the generated test's name, so it may hold only letters, digits and
    // underscores and must be unique in the suite.
    const char* name;
    bool moverTrigger, moverBody, targetTrigger, targetBody;
    int expectedEnters;  // on each side
};

class TriggerEvents : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerEvents, AMovedBoxEntersAndLeavesAnotherOnce) {
    const TriggerCase& c = GetParam();
    // Unit boxes overlap while their centres are less than 1 apart. Starting from -2, the mover
    // touches the target after about 10 frames and parts from it after about 30, so the two blocks
    // of 25 frames end inside and outside the overlap.
    GameObject* mover = Box("mover", {-2, 0, 0});
    mover->GetComponent<Collider>()->SetTrigger(c.moverTrigger);
    if (c.moverBody) mover->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* moverLog = mover->AddComponent<TriggerLog>();
    mover->AddComponent<Mover>();
    GameObject* target = Box("target", {0, 0, 0});
    target->GetComponent<Collider>()->SetTrigger(c.targetTrigger);
    if (c.targetBody) target->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* targetLog = target->AddComponent<TriggerLog>();

    Steps(25);  // the mover reaches x = 0.5, well inside
    // Builds a list of the name repeated expectedEnters times. A count of 0 gives empty lists, so
    // the same checks serve the pairs that must stay silent.
    const std::vector<std::string> toTarget(c.expectedEnters, "target"), toMover(c.expectedEnters, "mover");
    EXPECT_EQ(moverLog->enters, toTarget);
    EXPECT_EQ(targetLog->enters, toMover);
    EXPECT_TRUE(moverLog->exits.empty());

    Steps(25);  // and out the other side at x = 3
    EXPECT_EQ(moverLog->enters, toTarget) << "no second enter while passing through";
    EXPECT_EQ(moverLog->exits, toTarget);
    EXPECT_EQ(targetLog->exits, toMover);
}

// Taken together, the rows say that a pair reports only if at least one side is a trigger and at
// least one side has a body. Both objects then get the event, whichever of them is the trigger.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerEvents,
    ::testing::Values(TriggerCase{"KinematicTriggerIntoStaticSolid", true, true, false, false, 1},
                      TriggerCase{"KinematicSolidIntoStaticTrigger", false, true, true, false, 1},
                      TriggerCase{"TwoKinematicTriggers", true, true, true, true, 1},
                      TriggerCase{"StaticTriggerAndStaticSolidWithoutBodies", true, false, false, false, 0},
                      TriggerCase{"TwoSolidsReportNothing", false, true, false, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, PiecesSlidingIntoEachOtherEnterOnceOnEachSide) {
    // The arm's tip starts at x = -1.5 and meets the resting column at -0.5 after about 10 steps.
    // From then on different box pairs of the two compounds come into contact and part, yet the
    // events count colliders, so each side must log a single enter.
    GameObject* mover = Piece("mover", {-4, 0, 0}, /*trigger=*/true);
    mover->AddComponent<Mover>();
    auto* moverLog = mover->AddComponent<TriggerLog>();
    auto* restLog = Piece("resting", {0, 0, 0}, /*trigger=*/true)->AddComponent<TriggerLog>();
    Steps(40);  // the mover's arm slides through the resting piece's column and beyond
    EXPECT_EQ(moverLog->enters, std::vector<std::string>{"resting"});
    EXPECT_EQ(restLog->enters, std::vector<std::string>{"mover"});
}

// Colliders that rest for many steps keep their contacts, still meet a mover, and reach queries and events
// at once when they move again.
TEST_F(PhysicsTest, LongRestingCollidersKeepTheirContactsAndMeetMoversAfterwards) {
    GameObject* sensor = Piece("sensor", {0, 0, 0}, /*trigger=*/true);
    auto* sensorLog = sensor->AddComponent<TriggerLog>();
    GameObject* block = Box("block", {0, 1, 0});  // inside the sensor's column from the start
    // Long enough for resting colliders to be treated differently from moving ones. The contact
    // must neither be dropped nor be reported again in that time.
    Steps(200);
    EXPECT_EQ(sensorLog->enters, std::vector<std::string>{"block"});
    EXPECT_TRUE(sensorLog->exits.empty()) << "a contact at rest is kept";
    EXPECT_EQ(HitName({2, 0, -5}, {0, 0, 1}), "sensor");

    // Moved out of the sensor without a body or a velocity. The ray sees the new place at once,
    // but the exit is delivered by the following step.
    block->transform().SetPosition({0, 1, 10});
    EXPECT_EQ(HitName({0, 1, 5}, {0, 0, 1}), "block");
    Steps(1);
    EXPECT_EQ(sensorLog->exits, std::vector<std::string>{"block"});

    // Travels at y = 2, where only the top box of the column lies, since the arm reaches no higher
    // than 0.5. Sixty frames take it from x = -3 to 3.
    GameObject* mover = Box("mover", {-3, 2, 0});
    mover->AddComponent<Mover>();
    Steps(60);  // through the top of the sensor's column and out at x = 3
    EXPECT_EQ(sensorLog->enters, (std::vector<std::string>{"block", "mover"}));
    EXPECT_EQ(sensorLog->exits, (std::vector<std::string>{"block", "mover"}));
}

TEST_F(PhysicsTest, ADynamicBodyFallingThroughAStaticTriggerEntersIt) {
    GameObject* zone = Box("zone", {0, 0, 0}, {4, 1, 4});
    zone->GetComponent<Collider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<TriggerLog>();
    GameObject* ball = Box("ball", {0, 3, 0}, glm::vec3(0.5f));
    // The ball's dynamic body is the only body of the pair; the zone stays static.
    ball->AddComponent<Rigidbody>();
    // One second of fall is about 5 units, which takes the ball from y = 3 to about -2, clear of
    // the zone's lower face at -0.5. Both the enter and the exit have therefore happened.
    Steps(50);
    EXPECT_LT(ball->transform().position().y, -1.0f) << "a trigger does not hold it up";
    EXPECT_EQ(zoneLog->enters, std::vector<std::string>{"ball"});
    EXPECT_EQ(zoneLog->exits, std::vector<std::string>{"ball"});
}

// The world's contact pools are sized for the levels' pairs, not Bullet's defaults; a crowd of touching
// colliders beyond them still reports every pair.
TEST_F(PhysicsTest, MoreTouchingPairsThanThePoolsHoldAllReportTheirEnter) {
    constexpr int kCount = 50;  // 1225 touching pairs, past the pools' 1024
    std::vector<TriggerLog*> logs;
    for (int i = 0; i < kCount; ++i) {
        // Neighbours are 0.01 apart, so the first and last centres differ by 0.49 and every unit
        // box overlaps every other one: 50 * 49 / 2 = 1225 pairs.
        GameObject* box = Box(fmt::format("box{}", i), {0.01f * float(i), 0, 0});
        box->GetComponent<Collider>()->SetTrigger(true);
        box->AddComponent<Rigidbody>()->SetKinematic(true);
        logs.push_back(box->AddComponent<TriggerLog>());
    }
    Steps(2);
    // Each box has 49 partners. A pair dropped for lack of room would leave two of the logs short.
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(logs[i]->enters.size(), size_t(kCount - 1)) << i;
}

TEST_F(PhysicsTest, CollidersOfOneBodyNeverTriggerEachOther) {
    GameObject* piece = Piece("piece", {0, 0, 0}, /*trigger=*/true);
    piece->AddComponent<BoxCollider>();  // a solid box inside the piece's own trigger boxes
    auto* log = piece->AddComponent<TriggerLog>();
    Steps(3);
    EXPECT_TRUE(log->enters.empty());
}

TEST_F(PhysicsTest, TriggerEventsReachTheBodyObjectOfAChildCollider) {
    GameObject* piece = GameObject::Create("piece");
    piece->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* pieceLog = piece->AddComponent<TriggerLog>();
    GameObject* part = Box("part", {0, 0, 0});
    // Puts the collider on a child while the body is on the parent, so the object that owns the
    // collider and the one that owns the body differ. Both are expected to hear of the wall.
    part->transform().SetParent(&piece->transform());
    part->GetComponent<Collider>()->SetTrigger(true);
    auto* partLog = part->AddComponent<TriggerLog>();
    Box("wall", {0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(pieceLog->enters, std::vector<std::string>{"wall"});
    EXPECT_EQ(partLog->enters, std::vector<std::string>{"wall"});
}

// Switches the other collider off from inside its enter event.
class SwitchOffOther : public Component {
public:
    void OnTriggerEnter(Collider* other) override {
        ++enters;
        // Changes the collider's state while events are being delivered, so the delivery has to
        // cope with a pair whose member has just been switched off.
        other->SetEnabled(false);
    }
    int enters = 0;
};

TEST_F(PhysicsTest, ACollidersSwitchedOffInsideAnEventEntersAgainWhenSwitchedBackOn) {
    GameObject* sensor = Piece("sensor", {0, 0, 0}, /*trigger=*/true);
    auto* probe = sensor->AddComponent<SwitchOffOther>();
    GameObject* block = Box("block", {0, 1, 0});
    // The second step shows that the disabled block raises no further enter.
    Steps(2);
    EXPECT_EQ(probe->enters, 1);
    EXPECT_FALSE(block->GetComponent<Collider>()->enabled());
    // Being switched off ended the contact, so switching the block on again counts as a new one
    // although nothing has moved. The probe then disables it once more.
    block->GetComponent<Collider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(probe->enters, 2);
}

// ---- rigid bodies ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, DynamicBodyIntegratesItsVelocityAndWritesItsPoseBack) {
    GameObject* ball = Box("ball", {0, 10, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    // Drag would slow the spin at each step, while the check below expects the full 1 radian,
    // about 57.3 degrees, after one second.
    rb->SetAngularDrag(0.0f);
    rb->SetVelocity({2, 0, 0});
    rb->SetAngularVelocity({0, 0, 1});
    const int n = 50;
    Steps(n);
    // Semi-implicit Euler: the velocity gains g dt each step before the position moves by v dt.
    const float g = -9.81f;
    EXPECT_NEAR(ball->transform().position().x, 2.0f * kStep * n, 1e-4f);
    // After step k the speed is k * g * dt, so the drop is g * dt² times the sum of 1 to n, which
    // is n(n + 1) / 2. For 50 steps that is about 5.003 units; the continuous formula gives 4.905,
    // a difference well outside the tolerance.
    EXPECT_NEAR(ball->transform().position().y, 10.0f + g * kStep * kStep * n * (n + 1) / 2.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, g * kStep * n, 1e-3f);
    EXPECT_NEAR(ball->transform().eulerAngles().z, glm::degrees(1.0f * kStep * n), 0.05f);
    // The collider follows the body.
    EXPECT_NEAR(ball->GetComponent<Collider>()->bounds().center.x, 2.0f * kStep * n, 1e-4f);
    EXPECT_EQ(HitName({2.0f * kStep * n, 100, 0}, {0, -1, 0}), "ball");
}

TEST_F(PhysicsTest, DragSlowsADynamicBody) {
    GameObject* ball = Box("ball", {0, 0, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetDrag(1.0f);
    rb->SetVelocity({1, 0, 0});
    Steps(10);
    // Each step divides the velocity by 1 + drag * dt, giving 1 / 1.02^10, about 0.8203. The
    // tolerance is tight enough to tell this from exponential decay, which gives about 0.8187.
    EXPECT_NEAR(rb->velocity().x, std::pow(1.0f / (1.0f + kStep), 10.0f), 1e-4f);
}

TEST_F(PhysicsTest, ConstraintsFreezeTheirAxes) {
    struct Case {
        const char* name;
        uint32_t constraints;
        glm::bvec3 positionMoves;
        bool turns;
    } cases[] = {
        {"none", kConstraintsNone, {true, true, true}, true},
        {"freeze y", kFreezePositionY, {true, false, true}, true},
        {"freeze position", kFreezePosition, {false, false, false}, true},
        {"freeze rotation", kFreezeRotation, {true, true, true}, false},
        {"freeze all", kFreezeAll, {false, false, false}, false},
    };
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Ten units apart, so that the bodies cannot touch while they move. In 0.4 seconds a free
        // one travels only 0.4 along x.
        GameObject* go = Box(cases[i].name, {10.0f * i, 0, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetConstraints(cases[i].constraints);
        bodies.push_back(rb);
    }
    for (int frame = 0; frame < 20; ++frame) {
        for (Rigidbody* rb : bodies) {  // set every frame, as a pull does
            // Gives a velocity to frozen axes too, so the constraint has to hold against a fresh
            // push in each frame and not merely start from rest.
            rb->SetVelocity({1, 5, 1});
            rb->SetAngularVelocity({0, 3, 0});
        }
        Steps(1);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const glm::vec3 moved = bodies[i]->transform().position() - glm::vec3(10.0f * i, 0, 0);
        for (int axis = 0; axis < 3; ++axis) {
            if (cases[i].positionMoves[axis]) {
                EXPECT_GT(std::fabs(moved[axis]), 0.1f) << "axis " << axis;
            } else {
                // Exact on purpose: a frozen axis may not drift even by a rounding error.
                EXPECT_EQ(moved[axis], 0.0f) << "axis " << axis;
            }
        }
        const float turned = std::fabs(bodies[i]->transform().eulerAngles().y);
        if (cases[i].turns) {
            EXPECT_GT(turned, 1.0f);
        } else {
            EXPECT_EQ(turned, 0.0f);
        }
    }
}

TEST_F(PhysicsTest, ABodyMadeDynamicLeavesTheClusterAndTeleportsWithItsTransform) {
    GameObject* cluster = GameObject::Create("cluster");
    cluster->transform().SetPosition({0, 0, 5});
    GameObject* piece = Piece("piece", {0, 0, 5});
    piece->transform().SetParent(&cluster->transform());
    auto* rb = piece->GetComponent<Rigidbody>();
    Steps(5);
    EXPECT_EQ(piece->transform().position(), glm::vec3(0, 0, 5)) << "kinematic bodies stay put";

    // The second argument keeps the world position, so the piece leaves its parent but stays at
    // (0, 0, 5).
    piece->transform().SetParent(nullptr, true);
    rb->SetKinematic(false);
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 1, 0});
    Steps(10);
    EXPECT_NEAR(piece->transform().position().y, 10 * kStep, 1e-5f);

    piece->transform().SetPosition({3, 0, 0});  // a tween moving a dynamic body
    // The teleport keeps the body's velocity of 1 along y, so one step after being placed at y = 0
    // the piece is at y = 0.02. A step that wrote the body's old pose back would undo the move.
    Steps(1);
    EXPECT_NEAR(piece->transform().position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(piece->transform().position().y, kStep, 1e-5f);
    EXPECT_EQ(HitName({3, 0.5f, -5}, {0, 0, 1}), "piece");
}

TEST_F(PhysicsTest, CenterOfMassIsWhereTheBodyTurnsAbout) {
    GameObject* bar = Box("bar", {0, 0, 0}, {4, 1, 1});
    auto* rb = bar->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0.0f);
    // Places the centre of mass at the bar's right end, two units from its origin.
    rb->SetCenterOfMass({2, 0, 0});
    rb->SetAngularVelocity({0, 0, glm::pi<float>() / (25 * kStep)});  // a half turn in 25 steps
    Steps(25);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2.0f, 1e-3f);
    // The origin starts 2 to the left of the centre of mass at x = 2, and half a turn carries it 2
    // to the right, to x = 4. Turning about the origin would have left it at 0.
    EXPECT_NEAR(bar->transform().position().x, 4.0f, 1e-2f) << "the origin swung round the centre of mass";
}

// Drops boxes on a floor and onto each other; returns every final pose as raw bytes.
std::vector<float> DropPile() {
    // A local engine gives each call a fresh world, so a second run cannot inherit anything from
    // the first and the two can be compared exactly.
    Engine engine;
    GameObject* floor = GameObject::Create("floor");
    floor->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 6; ++i) {
        GameObject* go = GameObject::Create("b");
        // The growing sideways offsets and tilts make the boxes strike each other unevenly, so the
        // comparison covers contact solving as well as free fall. The first box has neither and
        // lands flat.
        go->transform().SetPosition({0.3f * i, 2.0f + 1.1f * i, 0.1f * i});
        go->transform().SetEulerAngles({7.0f * i, 3.0f * i, 0});
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>();
        boxes.push_back(go);
    }
    for (int i = 0; i < 150; ++i) engine.Frame(kStep);
    std::vector<float> state;
    for (GameObject* go : boxes) {
        const glm::vec3 p = go->transform().position();
        const glm::quat q = go->transform().rotation();
        // Seven floats per box, position and then rotation. The caller relies on this layout: y is
        // at index 1 and at every seventh index after it.
        state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return state;
}

TEST(PhysicsWorldTest, DynamicBodiesRestOnSolidCollidersAndRepeatExactly) {
    const std::vector<float> first = DropPile();
    const std::vector<float> second = DropPile();
    ASSERT_EQ(first.size(), second.size());
    // Compares the bits rather than the values within a tolerance, because the same start and
    // steps must lead to an identical result.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_NEAR(first[1], 1.0f, 0.05f) << "the lowest box rests on the floor's top face";
    // The floor's top face is at y = 0.5 and a unit box's centre is at least 0.5 from its surface,
    // so no box on or above the floor should lie below 1.0. The limit leaves a little room for
    // penetration.
    for (size_t i = 1; i < first.size(); i += 7) EXPECT_GT(first[i], 0.9f) << "nothing falls through";
}

TEST_F(PhysicsTest, BadMassIsRefusedWithAWarning) {
    auto* rb = GameObject::Create("b")->AddComponent<Rigidbody>();
    rb->SetMass(2.0f);
    // NaN is listed separately because it compares false with everything, so a plain "mass <= 0"
    // test would let it through.
    for (float bad : {0.0f, -1.0f, NAN}) rb->SetMass(bad);
    EXPECT_EQ(rb->mass(), 2.0f);
}

}  // namespace
