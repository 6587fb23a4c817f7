// Pointer events on colliders: press, drag, exit and release routing, and presses kept off by the UI.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PointerRouter.h"
#include "platform/engine/Rigidbody.h"

namespace {

// Drives a PointerRouter with simulated pointer positions and held states, runs engine frames, and
// compares the pointer events that reach objects with an expected sequence. One global list
// collects events from all logging components, so the order is visible across objects; it outlives
// the tests and has to be cleared before each use. The fixture projects object positions through
// the main camera to aim the pointer. The lifetime tests at the end do without the fixture,
// because they create and destroy routers themselves.
std::vector<std::string> g_events;

// Records "<object>.<Event>" for every pointer event its object receives.
class PointerLog : public Component {
public:
    void OnMouseDown() override { Record("Down"); }
    void OnMouseDrag() override { Record("Drag"); }
    void OnMouseUp() override { Record("Up"); }
    void OnMouseExit() override { Record("Exit"); }

private:
    void Record(const char* what) { g_events.push_back(gameObject()->name + "." + what); }
};

class PointerRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        // The screen size is static state, so TearDown puts the reference size back for whatever
        // runs next.
        Screen::SetSize(1080, 1920);
        // The camera must exist before any pointer position is computed, since On projects through
        // Camera::main().
        GameObject::Create("Main Camera")->AddComponent<Camera>()->transform().SetPosition({0, 0, -10});
        a = Piece("a", {0, 0, 0});
        // Three units above "a", so the unit boxes do not overlap on screen and a pointer is over
        // one at most.
        b = Piece("b", {0, 3, 0});
    }
    void TearDown() override { Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight); }
    GameObject* Piece(const std::string& name, glm::vec3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>();
        go->AddComponent<PointerLog>();
        return go;
    }
    glm::vec2 On(GameObject* go) {
        return glm::vec2(Camera::main()->WorldToScreenPoint(go->transform().position()));
    }
    // Near a corner of the 1080 x 1920 screen, away from both pieces.
    const glm::vec2 empty{100, 100};

    // One frame with the pointer at `at`, held or not.
    void Frame(glm::vec2 at, bool held) {
        // The input is set before the frame runs, so that this frame already sees it.
        engine.input().SetPointer(at, held);
        engine.Frame(1.0f / 60.0f);
    }
    Engine engine;
    // Declared after the engine it is given, so it is built later and destroyed first, while the
    // engine still exists.
    PointerRouter router{engine};
    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

TEST_F(PointerRouterTest, GesturesGoToTheObjectThePressBeganOn) {
    struct Case {
        const char* name;
        std::vector<std::pair<char, bool>> frames;  // pointer over 'a', 'b' or '-' (nothing), held
        std::vector<std::string> expected;
    } cases[] = {
        {"tap", {{'a', true}, {'a', false}}, {"a.Down", "a.Up"}},
        {"hold and drag on it",
         {{'a', true}, {'a', true}, {'a', true}, {'a', false}},
         {"a.Down", "a.Drag", "a.Drag", "a.Up"}},
        {"drag off and release outside",
         {{'a', true}, {'-', true}, {'-', false}},
         {"a.Down", "a.Drag", "a.Exit", "a.Up"}},
        {"drag onto another object",
         {{'a', true}, {'b', true}, {'b', false}},
         {"a.Down", "a.Drag", "a.Exit", "a.Up"}},
        {"leave and come back",
         {{'a', true}, {'-', true}, {'a', true}, {'-', false}},
         {"a.Down", "a.Drag", "a.Exit", "a.Drag", "a.Exit", "a.Up"}},
        {"press on nothing, then drag over an object", {{'-', true}, {'a', true}, {'a', false}}, {}},
        {"move without pressing", {{'a', false}, {'b', false}}, {}},
    };
    // All gestures share one engine and router. Every sequence ends with the pointer up, and the
    // check for no pressed object makes sure that no gesture leaks into the next. In the cases,
    // the frame of a press sends no Drag, and a frame that leaves the object while held sends Drag
    // before Exit. If the pointer leaves and is released in the same frame, the object gets Exit
    // and then Up without a Drag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_events.clear();
        for (auto [where, held] : c.frames) Frame(where == 'a' ? On(a) : where == 'b' ? On(b) : empty, held);
        EXPECT_EQ(g_events, c.expected);
        EXPECT_EQ(router.pressedObject(), nullptr);
    }
}

TEST_F(PointerRouterTest, APressAndReleaseBetweenTwoFramesIsStillATap) {
    engine.input().SetPointer(On(a), true);
    // The pointer is already up when the frame runs, so a router that looked only at the current
    // held state would miss the tap. Both events must come from this single frame.
    engine.input().SetPointerHeld(false);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Down", "a.Up"}));
}

TEST_F(PointerRouterTest, APressOverTheUiReachesNoCollider) {
    // Blocks only the point over "a". The press on "b" afterwards shows that a blocked gesture
    // does not stop later ones.
    router.uiBlocks = [this](glm::vec2 p) { return p == On(a); };
    Frame(On(a), true);
    Frame(On(a), false);
    Frame(On(b), true);
    Frame(On(b), false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"b.Down", "b.Up"}));
}

TEST_F(PointerRouterTest, ChildCollidersOfABodySpeakForTheBodyObject) {
    GameObject* piece = GameObject::Create("piece");
    piece->transform().SetPosition({3, 0, 0});
    piece->AddComponent<Rigidbody>()->SetKinematic(true);
    piece->AddComponent<PointerLog>();
    GameObject* part = GameObject::Create("part", &piece->transform());
    part->AddComponent<BoxCollider>();
    // The child logs as well, so the expected list proves that pointer events go to the body's
    // object alone. Trigger events differ: they reach both objects.
    part->AddComponent<PointerLog>();
    Frame(On(piece), true);
    Frame(On(piece), false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"piece.Down", "piece.Up"}));
}

TEST_F(PointerRouterTest, DisabledCollidersAndComponentsGetNothing) {
    a->GetComponent<Collider>()->SetEnabled(false);
    Frame(On(a), true);
    Frame(On(a), false);
    // Restored so that the second half tests the disabled component by itself: the collider can be
    // hit again, but its listener is off.
    a->GetComponent<Collider>()->SetEnabled(true);
    a->GetComponent<PointerLog>()->SetEnabled(false);
    Frame(On(a), true);
    Frame(On(a), false);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(PointerRouterTest, AnObjectDestroyedMidGestureEndsItQuietly) {
    // Taken while "a" exists, because the last frame still needs the position after the object is
    // gone.
    const glm::vec2 at = On(a);
    Frame(at, true);
    Object::Destroy(a);
    Frame(at, true);  // destroyed at the end of this frame
    // The release finds its object gone, so no Up is sent and the router no longer holds a pressed
    // object.
    Frame(at, false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Down", "a.Drag"}));
    EXPECT_EQ(router.pressedObject(), nullptr);
}

TEST(PointerRouterLifetimeTest, ARouterThatIsGoneRoutesNothing) {
    g_events.clear();
    Engine engine;
    GameObject::Create("Main Camera")->AddComponent<Camera>()->transform().SetPosition({0, 0, -10});
    GameObject::Create("a")->AddComponent<BoxCollider>()->gameObject()->AddComponent<PointerLog>();
    { PointerRouter router(engine); }
    // The camera looks along +z from (0, 0, -10), so the middle of the screen lies over "a" at the
    // origin.
    engine.input().SetPointer(glm::vec2(Screen::width() / 2.0f, Screen::height() / 2.0f), true);
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(g_events.empty());
    // Created while the pointer is still held. It must not take that as a press of its own, so the
    // release sends no Up, and only the next press gives a Down.
    PointerRouter router(engine);
    engine.input().SetPointerHeld(false);
    engine.Frame(1.0f / 60.0f);  // the release of a press no router saw
    engine.input().SetPointerHeld(true);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(g_events, std::vector<std::string>{"a.Down"});
}

// The engine has one router: a newer one takes over, and an older one going later leaves it in place.
TEST(PointerRouterLifetimeTest, ANewerRouterTakesOverAndOutlivesTheOlderOne) {
    g_events.clear();
    Engine engine;
    GameObject::Create("Main Camera")->AddComponent<Camera>()->transform().SetPosition({0, 0, -10});
    GameObject::Create("a")->AddComponent<BoxCollider>()->gameObject()->AddComponent<PointerLog>();
    // Held on the heap so that it can be destroyed before the newer one, the reverse of the usual
    // scope order.
    auto older = std::make_unique<PointerRouter>(engine);
    PointerRouter newer(engine);
    EXPECT_EQ(engine.pointerRouter(), &newer);
    // The older router must not clear the engine's pointer on its way out, since that now refers
    // to the newer one.
    older.reset();
    EXPECT_EQ(engine.pointerRouter(), &newer);
    engine.input().SetPointer(glm::vec2(Screen::width() / 2.0f, Screen::height() / 2.0f), true);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(g_events, std::vector<std::string>{"a.Down"}) << "one press, sent once";
    // The pointer has not been released, so the newer router still holds the press.
    EXPECT_EQ(newer.pressedObject(), GameObject::Find("a"));
}

}  // namespace
