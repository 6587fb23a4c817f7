// UIWords.cpp -- click and expect text.
#include "app/UIWords.h"

#include <fmt/format.h>

#include <string>

#include "app/ScenarioRunner.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"

namespace {

bool Click(const ScenarioRunner::Args& a, std::string& failure) {
    if (a.size() != 1) return failure = "usage: click NAME", false;
    GameObject* object = GameObject::FindIncludingInactive(a[0]);
    if (!object) return failure = fmt::format("no object named '{}'", a[0]), false;
    Button* button = object->GetComponent<Button>();
    if (!button) return failure = fmt::format("'{}' has no button", a[0]), false;
    std::string why;
    if (!button->TryClick(why))
        return failure = fmt::format("button '{}' cannot be clicked: {}", a[0], why), false;
    return true;
}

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

}  // namespace

void UIWords::Register(ScenarioRunner& runner) {
    runner.AddWord("click", Click);
    runner.AddWord("expect text", ExpectText);
}
