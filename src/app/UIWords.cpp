// UIWords.cpp -- click, type, expect text, expect sprite, expect fill, expect switch, expect interactable
// and expect link.
#include "app/UIWords.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"

namespace {

// A toggle flips as a finger's tap flips it: only while it can be worked.
bool ClickToggle(const std::string& name, Toggle& toggle, std::string& failure) {
    if (!toggle.gameObject()->activeInHierarchy())
        return failure = fmt::format("toggle '{}' is hidden", name), false;
    // Checked after the hidden case, so a toggle that is both hidden and disabled is reported as
    // hidden.
    if (!toggle.IsInteractable())
        return failure = fmt::format("toggle '{}' is not interactable", name), false;
    toggle.SetIsOn(!toggle.isOn());
    return true;
}

// Clicks a toggle or a button by name. The toggle is looked for first, so an object carrying both
// is flipped and its button is left alone. Failures use the comma operator: the message is
// assigned to `failure`, then false is returned.
bool Click(ScenarioRunner& runner, const ScenarioRunner::Args& a, std::string& failure) {
    if (a.size() != 1) return failure = "usage: click NAME", false;
    runner.OneClickPerFrame();
    // Inactive objects are found as well, so a hidden target gets its own reason instead of being
    // reported as missing.
    GameObject* object = GameObject::FindIncludingInactive(a[0]);
    if (!object) return failure = fmt::format("no object named '{}'", a[0]), false;
    if (Toggle* toggle = object->GetComponent<Toggle>()) return ClickToggle(a[0], *toggle, failure);
    Button* button = object->GetComponent<Button>();
    if (!button) return failure = fmt::format("'{}' has no button", a[0]), false;
    std::string why;
    // This call is both the check and the click; `why` is used only when it returns false.
    if (!button->TryClick(why))
        return failure = fmt::format("button '{}' cannot be clicked: {}", a[0], why), false;
    return true;
}

// Types into a text field as a person would: focus, the text (what the field refuses is dropped), then the
// end of the edit.
bool Type(ScenarioRunner& runner, const ScenarioRunner::Args& a, std::string& failure) {
    if (a.size() != 2) return failure = "usage: type NAME \"TEXT\"", false;
    runner.OneClickPerFrame();  // the tap that focuses the field
    GameObject* object = GameObject::FindIncludingInactive(a[0]);
    if (!object) return failure = fmt::format("no object named '{}'", a[0]), false;
    InputField* field = object->GetComponent<InputField>();
    if (!field) return failure = fmt::format("'{}' has no text field", a[0]), false;
    // Checked before anything is changed, so a field that refuses input keeps its old text and is
    // not focused.
    if (!field->IsInteractable())
        return failure = fmt::format("text field '{}' cannot be typed into", a[0]), false;
    field->ActivateInputField();
    // The old content goes first, so TEXT replaces it instead of being added to it; an empty TEXT
    // just clears the field.
    field->SetText("");
    field->TypeText(a[1]);
    // The word succeeds even when the field dropped some characters, as the result is not compared
    // with TEXT here.
    field->DeactivateInputField();
    return true;
}

// The match is exact, including case and spaces. The object may be inactive, so a pass does not
// show that the label is visible.
bool ExpectText(const ScenarioRunner::Args& a, std::string& failure) {
    if (a.size() != 2) return failure = "usage: expect text NAME \"TEXT\"", false;
    GameObject* object = GameObject::FindIncludingInactive(a[0]);
    if (!object) return failure = fmt::format("no object named '{}'", a[0]), false;
    const Text* label = object->GetComponent<Text>();
    if (!label) return failure = fmt::format("'{}' has no text label", a[0]), false;
    if (label->text() != a[1])
        return failure = fmt::format("expected text of {} \"{}\", found \"{}\"", a[0], a[1], label->text()),
               false;
    return true;
}

// Compares the sprite name held by the image, whether or not the object is active; a mismatch
// reports the name found.
bool ExpectSprite(const ScenarioRunner::Args& a, std::string& failure) {
    if (a.size() != 2) return failure = "usage: expect sprite NAME SPRITE", false;
    GameObject* object = GameObject::FindIncludingInactive(a[0]);
    if (!object) return failure = fmt::format("no object named '{}'", a[0]), false;
    const Image* image = object->GetComponent<Image>();
    if (!image) return failure = fmt::format("'{}' has no image", a[0]), false;
    if (image->sprite() == a[1]) return true;
    return failure = fmt::format("expected {} to show sprite {}, it shows '{}'", a[0], a[1], image->sprite()),
           false;
}

bool ExpectFill(const ScenarioRunner::Args& a, std::string& failure) {
    double expected = 0;
    // The count is tested first, so a[1] is read only when it exists. A VALUE that is no number
    // gives the usage message too.
    if (a.size() != 2 || !ScenarioRunner::ParseNumber(a[1], expected))
        return failure = "usage: expect fill NAME VALUE", false;
    GameObject* object = GameObject::FindIncludingInactive(a[0]);
    if (!object) return failure = fmt::format("no object named '{}'", a[0]), false;
    const Image* image = object->GetComponent<Image>();
    if (!image) return failure = fmt::format("'{}' has no image", a[0]), false;
    // Absolute as well as relative: a fill that should be empty is compared with 0.
    if (!ScenarioRunner::NumbersMatch(image->fillAmount(), expected) &&
        std::abs(image->fillAmount() - expected) > 1e-4)
        return failure = fmt::format("expected fill of {} {}, found {}", a[0], a[1], image->fillAmount()),
               false;
    return true;
}

// A switch reads on or off once its knob has come to rest at that end; on the way it reads neither.
bool ExpectSwitch(const ScenarioRunner::Args& a, std::string& failure) {
    if (a.size() != 2 || (a[1] != "on" && a[1] != "off"))
        return failure = "usage: expect switch NAME on|off", false;
    GameObject* object = GameObject::FindIncludingInactive(a[0]);
    if (!object) return failure = fmt::format("no object named '{}'", a[0]), false;
    const Slider* bar = object->GetComponent<Slider>();
    if (!bar) return failure = fmt::format("'{}' is no switch", a[0]), false;
    // The ends come from the slider itself: with a range of 0 to 1, "on" wants 1 and "off" wants
    // 0, and a knob at 0.6 fails both.
    const float want = a[1] == "on" ? bar->maxValue() : bar->minValue();
    // Compared exactly, since a tolerance would accept a knob that is still moving close to its
    // end.
    if (bar->value() == want) return true;
    return failure = fmt::format("expected switch {} {}, its value is {}", a[0], a[1], bar->value()), false;
}

// Reads the flag of a Button only: an object with just a toggle or a text field fails as having no
// button. The flag is compared without looking at whether the object is active.
bool ExpectInteractable(const ScenarioRunner::Args& a, std::string& failure) {
    if (a.size() != 2 || (a[1] != "true" && a[1] != "false"))
        return failure = "usage: expect interactable NAME true|false", false;
    GameObject* object = GameObject::FindIncludingInactive(a[0]);
    if (!object) return failure = fmt::format("no object named '{}'", a[0]), false;
    const Button* button = object->GetComponent<Button>();
    if (!button) return failure = fmt::format("'{}' has no button", a[0]), false;
    // The usage check above has limited a[1] to the two words, so anything other than "true" here
    // means "false".
    if (button->interactable() != (a[1] == "true"))
        return failure = fmt::format("expected {} interactable {}, found {}", a[0], a[1],
                                     button->interactable() ? "true" : "false"),
               false;
    return true;
}

// Only the most recent link counts. After A and then B were opened, expecting A fails and lists
// "A, B". The list is not changed, so the same expectation can pass again until another link is
// opened.
bool ExpectLink(const ScenarioRunner::Args& a, std::string& failure) {
    if (a.size() != 1) return failure = "usage: expect link \"URL\"", false;
    const std::vector<std::string>& opened = Application::openedUrls();
    // The empty test must come first, because back() on an empty vector is undefined.
    if (!opened.empty() && opened.back() == a[0]) return true;
    std::string seen;
    for (const std::string& url : opened) seen += (seen.empty() ? "" : ", ") + url;
    return failure = fmt::format("expected the last opened link \"{}\", opened: {}", a[0],
                                 seen.empty() ? "none" : seen),
           false;
}

}  // namespace

// Binds each word to its function above. The two words that act capture `runner` by reference, so
// it must stay alive at the same address for as long as they can be called; the expectations keep
// no state and are passed as plain functions.
void UIWords::Register(ScenarioRunner& runner) {
    runner.AddWord("click",
                   [&runner](const ScenarioRunner::Args& a, std::string& f) { return Click(runner, a, f); });
    runner.AddWord("type",
                   [&runner](const ScenarioRunner::Args& a, std::string& f) { return Type(runner, a, f); });
    runner.AddWord("expect text", ExpectText);
    runner.AddWord("expect sprite", ExpectSprite);
    runner.AddWord("expect switch", ExpectSwitch);
    runner.AddWord("expect fill", ExpectFill);
    runner.AddWord("expect interactable", ExpectInteractable);
    runner.AddWord("expect link", ExpectLink);
}
