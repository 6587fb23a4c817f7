// Toggles: notifications, the check graphic, and the one-on rule of a group as members join, switch and
// leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/UIFixture.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/ToggleGroup.h"

namespace {

class ToggleTest : public UIFixture {
public:
    Toggle* MakeToggle(const std::string& name) {
        Toggle* t = MakeImage(name, root(), 0, 0, 10, 10)->gameObject()->AddComponent<Toggle>();
        // The name is captured by value, because the parameter is a reference that may be gone
        // when the toggle switches.
        t->onValueChanged.AddListener(
            [this, name](bool on) { heard.push_back(name + (on ? " on" : " off")); });
        return t;
    }
    std::vector<std::string> heard;
};

TEST_F(ToggleTest, SwitchingNotifiesAndShowsTheCheckGraphic) {
    Toggle* t = MakeToggle("a");
    Image* check = MakeImage("check", &t->transform(), 0, 0, 10, 10);
    t->SetGraphic(check);
    EXPECT_FALSE(check->enabled()) << "off: the check is hidden";
    t->SetIsOn(true);
    t->SetIsOn(true);  // no change, no notification
    EXPECT_TRUE(check->enabled());
    // The graphic still follows a silent switch; the list below stays at one entry because neither
    // this nor the repeated SetIsOn is heard.
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    EXPECT_EQ(heard, (std::vector<std::string>{"a on"}));
}

TEST_F(ToggleTest, AGroupKeepsAtMostOneOn) {
    ToggleGroup* group = GameObject::Create("group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a");
    Toggle* b = MakeToggle("b");
    Toggle* c = MakeToggle("c");
    a->SetIsOn(true);
    b->SetIsOn(true);
    // Both a and b are on before they join. a joins first, then b joins while on and turns a off;
    // c joins while off and changes nothing.
    for (Toggle* t : {a, b, c}) t->SetGroup(group);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{b})) << "the last to join while on wins";

    heard.clear();
    c->SetIsOn(true);
    // The member that loses its place is notified before the one that takes it.
    EXPECT_EQ(heard, (std::vector<std::string>{"b off", "c on"}));
    // c is the one member on, so its request to go off is refused until switching off is allowed.
    c->SetIsOn(false);
    EXPECT_TRUE(c->isOn()) << "switching off is not allowed";

    group->SetAllowSwitchOff(true);
    c->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());

    a->SetIsOn(true);
    group->SetAllTogglesOff();
    EXPECT_FALSE(a->isOn());

    b->SetIsOn(true);
    Object::Destroy(b->gameObject());
    // The destruction takes effect during a frame, so one has to run before the member list is
    // read.
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(group->toggles(), (std::vector<Toggle*>{a, c})) << "a destroyed member leaves the group";
    c->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{c}));

    // c leaves while on. Were it still a member, switching a on would turn it off.
    c->SetGroup(nullptr);
    a->SetIsOn(true);
    EXPECT_TRUE(c->isOn()) << "out of the group, it no longer follows it";
}

}  // namespace
