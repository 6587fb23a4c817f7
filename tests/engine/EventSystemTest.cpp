// UI ray casts (order, what is skipped, masks, layers) and pointer dispatch to buttons, sliders and
// toggles, scripted clicks and weakly bound listeners.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "common/UIFixture.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Mask.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/ToggleGroup.h"

namespace {

// Builds small canvases of images and checks two layers of UI input: which graphics a ray at a
// point meets, and what a pointer gesture does to the controls there. The ray tests turn hits into
// names, topmost first, and compare the whole list, so order and skipping are checked together.
// The pointer tests feed a position and a held flag to the engine's input and step frames; the
// EventSystem made in SetUp turns them into presses, drags and releases. Child positions count
// from the parent's corner, so expected hits follow from adding offsets.
std::vector<std::string> NamesUnder(glm::vec2 point) {
    std::vector<std::string> names;
    for (const EventSystem::RaycastResult& hit : EventSystem::RaycastAll(point))
        names.push_back(hit.gameObject->name);
    return names;
}

class EventSystemTest : public UIFixture {
public:
    void SetUp() override {
        UIFixture::SetUp();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    // A button with its own image covering (x, y, w, h), counting its clicks.
    Button* MakeButton(const std::string& name, Transform* parent, float x, float y, float w, float h) {
        Image* image = MakeImage(name, parent, x, y, w, h);
        Button* button = image->gameObject()->AddComponent<Button>();
        // Counts into the fixture's one counter, so with several buttons clicks is their sum, and
        // a test that must tell them apart adds its own listener.
        button->onClick.AddListener([this] { ++clicks; });
        return button;
    }
    EventSystem* events = nullptr;
    int clicks = 0;
};

// ---- ray casts -------------------------------------------------------------------------------------

TEST_F(EventSystemTest, RaycastListsTopmostFirstBySortOrderThenTreeOrder) {
    Transform* back = &MakeImage("back", root(), 0, 0, 500, 500)->transform();
    MakeImage("inner", back, 100, 100, 100, 100);
    // popup sits under back and so before front in the tree; only its overriding sort order of 10
    // lifts pop to the top. It has no image, so popupCanvas itself is not in the lists below.
    RectTransform* popup = MakeRect("popupCanvas", back, 0, 0, 500, 500);
    Canvas* popupCanvas = popup->gameObject()->AddComponent<Canvas>();
    popupCanvas->SetOverrideSorting(true);
    popupCanvas->SetSortingOrder(10);
    MakeImage("pop", &popup->transform(), 140, 140, 20, 20);
    Transform* front = &MakeImage("front", root(), 50, 50, 300, 300)->transform();
    Image* badge = MakeImage("badge", front, 0, 0, 300, 300);
    badge->gameObject()->AddComponent<Canvas>();  // nested, not overriding: draws inline
    MakeImage("overlay", &MakeCanvas("high", 5)->transform(), 0, 0, 200, 200);
    MakeImage("tie", &MakeCanvas("tieCanvas", 5)->transform(), 0, 0, 200, 200);  // equal order: later on top
    MakeImage("under", &MakeCanvas("low", -1)->transform(), 0, 0, 1080, 1920);

    // The orders run 10, 5, 5, then the root canvas, then -1. Within the root canvas children and
    // later siblings come first: badge covers its parent front, which covers inner and back.
    EXPECT_EQ(NamesUnder({150, 150}), (std::vector<std::string>{"pop", "tie", "overlay", "badge", "front",
                                                                "inner", "back", "under"}));
    EXPECT_EQ(NamesUnder({450, 450}), (std::vector<std::string>{"back", "under"}));
    const std::vector<EventSystem::RaycastResult> hits = EventSystem::RaycastAll({150, 150});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().canvas, popupCanvas);
    EXPECT_EQ(hits.front().sortingOrder, 10);
}

// A full-screen "bottom" image, and a "top" image in a canvas above it inside a "holder" rect; each case
// changes one thing that must take "top" out of the ray.
struct SkipCase {
    const char* label;
    std::function<void(Image* top, GameObject* holder, Canvas* upper)> change;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SkipCase; without it a failing case is printed as raw bytes.
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.label;
}

class RaycastSkipTest : public UIFixture, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(RaycastSkipTest, ChangedTopElementLeavesTheRay) {
    MakeImage("bottom", root(), 0, 0, 1080, 1920);
    Canvas* upper = MakeCanvas("upper", 1);
    RectTransform* holder = MakeRect("holder", &upper->transform(), 0, 0, 200, 200);
    Image* top = MakeImage("top", &holder->transform(), 0, 0, 200, 200);
    // Proves that top is hit before the change; without this a case could pass because top was
    // never under the point.
    ASSERT_EQ(NamesUnder({100, 100}), (std::vector<std::string>{"top", "bottom"}));

    GetParam().change(top, holder->gameObject(), upper);
    EXPECT_EQ(NamesUnder({100, 100}), (std::vector<std::string>{"bottom"})) << GetParam().label;
}

const SkipCase kSkipCases[] = {
    {"raycastTarget off", [](Image* top, GameObject*, Canvas*) { top->SetRaycastTarget(false); }},
    {"object inactive", [](Image* top, GameObject*, Canvas*) { top->gameObject()->SetActive(false); }},
    {"parent inactive", [](Image*, GameObject* holder, Canvas*) { holder->SetActive(false); }},
    {"graphic disabled", [](Image* top, GameObject*, Canvas*) { top->SetEnabled(false); }},
    {"not on the UI layer",
     [](Image* top, GameObject*, Canvas*) { top->gameObject()->layer = Layers::kDefault; }},
    {"canvas disabled", [](Image*, GameObject*, Canvas* upper) { upper->SetEnabled(false); }},
    {"outside the mask above",
     [](Image*, GameObject* holder, Canvas*) {
         // At its first size of 200 by 200 the holder's clip would still contain 100,100, so the
         // mask alone would not change the result.
         holder->AddComponent<Mask>();
         holder->GetComponent<RectTransform>()->SetSizeDelta({50, 50});  // the clip no longer reaches 100,100
     }},
};
INSTANTIATE_TEST_SUITE_P(Cases, RaycastSkipTest, ::testing::ValuesIn(kSkipCases));

TEST_F(EventSystemTest, MasksClipHitsAndStillCatchRaysThemselves) {
    Image* window = MakeImage("window", root(), 100, 100, 200, 200);
    Mask* mask = window->gameObject()->AddComponent<Mask>();
    // Hides the window's drawing only: the ray lists below still contain window.
    mask->SetShowMaskGraphic(false);
    // In canvas coordinates window spans 100 to 300 both ways, wide x 0 to 400 and y 100 to 200,
    // innerMask x 250 to 300, and deep x 100 to 300 over the full height of window.
    Image* wide = MakeImage("wide", &window->transform(), -100, 0, 400, 100);  // spills out on both sides
    RectTransform* inner = MakeRect("innerMask", &window->transform(), 150, 0, 50, 200);
    inner->gameObject()->AddComponent<Mask>();
    MakeImage("deep", &inner->transform(), -150, 0, 200, 200);  // clipped by both masks
    wide->SetMaskable(false);                                   // drawing only: rays are clipped anyway

    EXPECT_EQ(NamesUnder({150, 150}), (std::vector<std::string>{"wide", "window"}));
    EXPECT_EQ(NamesUnder({50, 150}), (std::vector<std::string>{})) << "outside the mask";
    EXPECT_EQ(NamesUnder({275, 150}), (std::vector<std::string>{"deep", "wide", "window"})) << "inside both";
    // deep covers this point by its own rect but is cut off by innerMask, and wide ends at y 200.
    EXPECT_EQ(NamesUnder({225, 250}), (std::vector<std::string>{"window"})) << "outside the inner mask";

    mask->SetEnabled(false);
    EXPECT_EQ(NamesUnder({50, 150}), (std::vector<std::string>{"wide"}));
}

TEST_F(EventSystemTest, PointerOverUICountsOnlyTheUILayer) {
    MakeImage("panel", root(), 0, 0, 100, 100);
    Image* world = MakeImage("worldLabel", root(), 500, 500, 100, 100);
    world->gameObject()->layer = Layers::kDefault;
    const auto blocks = EventSystem::PointerBlocker();

    const struct {
        glm::vec2 point;
        bool over;
    } cases[] = {{{50, 50}, true}, {{550, 550}, false}, {{300, 300}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(EventSystem::IsPointerOverUI(c.point), c.over) << c.point.x;
        EXPECT_EQ(blocks(c.point), c.over) << c.point.x;
    }
    EXPECT_EQ(NamesUnder({550, 550}), (std::vector<std::string>{}));
    // The label is an ordinary hit once the mask names its layer, which shows that the default
    // mask, not its position, kept it out above.
    EXPECT_EQ(EventSystem::RaycastAll({550, 550}, Layers::GetMask("Default")).size(), 1u);

    engine.input().SetPointerPosition({50, 50});
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

// ---- clicks by pointer -----------------------------------------------------------------------------

struct ClickScene {
    Button* button;
    Image* label;  // a child of the button
    EventSystemTest* test;
};

// One gesture: press at from, move while held to the second point, release there. setup runs
// before the press and midway between the press and the move; either may be left null. clicks is
// the expected total.
struct ClickCase {
    const char* label;
    glm::vec2 from, to;
    int clicks;
    std::function<void(ClickScene&)> setup = nullptr;
    std::function<void(ClickScene&)> midway = nullptr;  // while the pointer is held
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.label;
}

class ButtonPointerTest : public EventSystemTest, public ::testing::WithParamInterface<ClickCase> {};

// The button spans 100 to 300 both ways and its label 110 to 150, so 120,120 meets the label
// first, while 600,600 is clear of both.
constexpr glm::vec2 kOnButton{150, 150}, kOnLabel{120, 120}, kOff{600, 600};

TEST_P(ButtonPointerTest, ClicksOnlyWhenPressedAndReleasedOverAnInteractableButton) {
    const ClickCase& c = GetParam();
    Button* button = MakeButton("button", root(), 100, 100, 200, 200);
    ClickScene scene{button, MakeImage("label", &button->transform(), 10, 10, 40, 40), this};
    if (c.setup) c.setup(scene);
    Frame(c.from, true);
    if (c.midway) c.midway(scene);
    Frame(c.to, true);
    Frame(c.to, false);
    EXPECT_EQ(clicks, c.clicks) << c.label;
    // Whatever became of the button while it was held, the release must leave no control pressed.
    EXPECT_EQ(events->pressedControl(), nullptr) << c.label;
}

// cover is made after the button in the same parent and so lies above it; it takes the press,
// which does not fall through to the button. A held button loses its click when it is hidden or
// made non-interactable, even though the release is over its place.
const ClickCase kClickCases[] = {
    {"press and release over it", kOnButton, kOnButton, 1},
    {"a child image passes the press up", kOnLabel, kOnButton, 1},
    {"release outside", kOnButton, kOff, 0},
    {"press outside, release over it", kOff, kOnButton, 0},
    {"not interactable", kOnButton, kOnButton, 0, [](ClickScene& s) { s.button->SetInteractable(false); }},
    {"covered by an image above", kOnButton, kOnButton, 0,
     [](ClickScene& s) { s.test->MakeImage("cover", s.test->root(), 0, 0, 400, 400); }},
    {"made non-interactable while held", kOnButton, kOnButton, 0, nullptr,
     [](ClickScene& s) { s.button->SetInteractable(false); }},
    {"hidden while held", kOnButton, kOnButton, 0, nullptr,
     [](ClickScene& s) { s.button->gameObject()->SetActive(false); }},
    {"a second event system does not click twice", kOnButton, kOnButton, 1,
     [](ClickScene&) { GameObject::Create("second")->AddComponent<EventSystem>(); }},
};
INSTANTIATE_TEST_SUITE_P(Cases, ButtonPointerTest, ::testing::ValuesIn(kClickCases));

TEST_F(EventSystemTest, ATapBetweenTwoFramesStillClicks) {
    MakeButton("button", root(), 100, 100, 200, 200);
    // The held flag is already false again when the frame begins, so reading only its current
    // value would miss the tap; both changes have to be kept for the frame.
    engine.input().SetPointerPosition(kOnButton);
    engine.input().SetPointerHeld(true);
    engine.input().SetPointerHeld(false);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, LiftAndPressElsewhereBetweenFramesReleasesTheFirstButtonBeforePressingTheNext) {
    Button* first = MakeButton("first", root(), 100, 100, 200, 200);
    Button* second = MakeButton("second", root(), 500, 100, 200, 200);
    int secondClicks = 0;
    second->onClick.AddListener([&] { ++secondClicks; });
    Frame(kOnButton, true);
    // Moving before the lift puts the release of first over second, so first gets no click. The
    // press that follows lies in second, which spans x 500 to 700.
    engine.input().SetPointerPosition({600, 200});
    engine.input().SetPointerHeld(false);
    engine.input().SetPointerHeld(true);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(first->state(), Selectable::State::Normal) << "the first press was released";
    EXPECT_EQ(events->pressedControl(), second);
    Frame({600, 200}, false);
    EXPECT_EQ(secondClicks, 1);
    EXPECT_EQ(clicks, 1) << "only the second button clicked (both count into clicks)";
}

TEST_F(EventSystemTest, HeldButtonShowsThePressedTint) {
    Button* button = MakeButton("button", root(), 100, 100, 200, 200);
    Frame(kOnButton, true);
    EXPECT_EQ(button->state(), Selectable::State::Pressed);
    EXPECT_EQ(button->targetGraphic()->stateTint(), button->colors().pressedColor);
    Frame(kOnButton, false);
    EXPECT_EQ(button->state(), Selectable::State::Normal);
    EXPECT_EQ(button->targetGraphic()->stateTint(), button->colors().normalColor);
}

// ---- sliders and toggles by pointer -----------------------------------------------------------------

TEST_F(EventSystemTest, DraggingASliderSetsItsClampedValueAndNotifies) {
    Image* track = MakeImage("slider", root(), 100, 100, 800, 50);
    Slider* slider = track->gameObject()->AddComponent<Slider>();
    // The track runs from x 100 to 900, so the value is (x - 100) / 800 of the range 0 to 10: 300
    // gives 2.5 and rounds to 3, 660 gives 7.
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    Frame({300, 120}, true);   // a quarter along: 2.5, rounded
    Frame({660, 120}, true);   // 0.7 along
    Frame({2000, 120}, true);  // past the end: clamped
    Frame({2000, 120}, false);
    // Pressing at the track's very edge still has to hit it, or the drag that follows would move
    // nothing.
    Frame({900, 120}, true);  // at the end already: no change heard
    // Outside the track in both directions, yet the drag goes on, because the pressed slider keeps
    // the pointer until the release; the value clamps to 0.
    Frame({-100, 300}, true);
    Frame({-100, 300}, false);
    EXPECT_EQ(heard, (std::vector<float>{3, 7, 10, 0}));
    EXPECT_EQ(slider->value(), 0);

    slider->SetInteractable(false);
    Gesture({500, 120}, {800, 120});
    EXPECT_EQ(slider->value(), 0) << "a non-interactable slider ignores the pointer";
}

TEST_F(EventSystemTest, ClickingTogglesOfAGroupKeepsOneOn) {
    ToggleGroup* group = GameObject::Create("group")->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The toggles span x 100 to 200, 300 to 400 and 500 to 600, so the taps at 150 and 350
        // land on the first and the second.
        Toggle* t = MakeImage(fmt::format("t{}", i), root(), 100.0f + 200 * i, 100, 100, 100)
                        ->gameObject()
                        ->AddComponent<Toggle>();
        t->SetGroup(group);
        toggles.push_back(t);
    }
    auto states = [&] {
        std::vector<bool> on;
        for (Toggle* t : toggles) on.push_back(t->isOn());
        return on;
    };
    Tap({150, 150});
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
    Tap({350, 150});
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    Tap({350, 150});
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false})) << "the last one on stays on";
    group->SetAllowSwitchOff(true);
    Tap({350, 150});
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
}

// ---- scripted clicks and weak listeners --------------------------------------------------------------

TEST_F(EventSystemTest, TryClickRunsListenersOnlyForAVisibleInteractableButtonAndSaysWhyNot) {
    const struct {
        const char* label;
        std::function<void(Button*)> change;
        const char* why;
    } cases[] = {
        {"visible and interactable", [](Button*) {}, ""},
        {"inactive", [](Button* b) { b->gameObject()->SetActive(false); }, "hidden"},
        {"parent inactive", [](Button* b) { b->transform().parent()->gameObject()->SetActive(false); },
         "hidden"},
        {"canvas disabled",
         [](Button* b) { b->transform().parent()->gameObject()->GetComponent<Canvas>()->SetEnabled(false); },
         "hidden"},
        {"under no canvas", [](Button* b) { b->transform().SetParent(nullptr); }, "hidden"},
        {"not interactable", [](Button* b) { b->SetInteractable(false); }, "not interactable"},
        {"button disabled", [](Button* b) { b->SetEnabled(false); }, "not interactable"},
    };
    for (const auto& c : cases) {
        // Each case gets a canvas of its own, because some changes switch off the canvas or its
        // object and would otherwise carry over to the next case.
        Canvas* own = MakeCanvas(std::string("canvas ") + c.label, 0);
        Button* button = MakeButton(c.label, &own->transform(), 0, 0, 10, 10);
        c.change(button);
        clicks = 0;
        // A starting value that TryClick must overwrite, on success too; leaving why untouched
        // would fail the comparison below.
        std::string why = "unset";
        // An expected why with no characters marks a case that must click; in the others TryClick
        // must return false and run no listener.
        EXPECT_EQ(EventSystem::TryClick(button, why), *c.why == '\0') << c.label;
        EXPECT_EQ(why, c.why) << c.label;
        EXPECT_EQ(clicks, *c.why == '\0' ? 1 : 0) << c.label;
    }
    std::string why;
    // A null button is refused with a reason of its own and is not dereferenced.
    EXPECT_FALSE(EventSystem::TryClick(nullptr, why));
    EXPECT_EQ(why, "missing");
}

TEST_F(EventSystemTest, AListenerWhoseOwnerWasDestroyedDoesNothing) {
    class Owner : public Component {};
    Button* button = MakeButton("button", root(), 100, 100, 200, 200);
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    int ownerHeard = 0;
    // Passing owner ties this listener to the owner's life; the lambda captures only a local
    // counter and could not notice the owner's end itself.
    button->onClick.AddListener(owner, [&] { ++ownerHeard; });

    std::string why;
    ASSERT_TRUE(EventSystem::TryClick(button, why));
    EXPECT_EQ(ownerHeard, 1);

    Object::Destroy(owner->gameObject());
    Frame(kOff, false);  // the destroy lands at the end of this frame
    // The first TryClick counted 1, this tap makes 2 and the next TryClick 3, while ownerHeard
    // stays at 1.
    Tap(kOnButton);
    ASSERT_TRUE(EventSystem::TryClick(button, why));
    EXPECT_EQ(clicks, 3) << "the button's own listener still runs";
    EXPECT_EQ(ownerHeard, 1);
}

}  // namespace
