// InputFieldTest.cpp -- the one-line text field: a tap focuses it, the focused field alone takes the frame's
// typed text and Backspace, a number field drops what is no part of a number, Return or a tap elsewhere ends
// the edit with one announcement, and hiding the field drops the focus without one.
#include "platform/engine/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/UIFixture.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Text.h"

namespace {

// Two fields stand under one event system. Taps arrive through the fixture, while typed text and
// keys are queued on the engine's input and reach a field when a frame runs. Both fields announce
// the end of an edit into one shared list as name:text, so a test can tell which field ended, with
// what text and how often. The filter and placeholder tests skip that path and call the field
// directly.
class InputFieldTest : public UIFixture {
public:
    void SetUp() override {
        UIFixture::SetUp();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        // The boxes don't overlap: this one spans y 100 to 230 and the other 400 to 530, so a tap
        // at (200, 150) hits the first and one at (200, 450) the second.
        field = Make("field", 100, 100);
        other = Make("other", 100, 400);
    }
    InputField* Make(const std::string& name, float x, float y) {
        Image* box = MakeImage(name, root(), x, y, 300, 130);
        InputField* f = box->gameObject()->AddComponent<InputField>();
        Text* label = MakeRect("text", &box->transform(), 0, 0, 300, 130)->gameObject()->AddComponent<Text>();
        f->SetTextComponent(label);
        // The name is captured by copy because the listener outlives this call's reference.
        f->onEndEdit.AddListener([this, name](std::string text) { ended.push_back(name + ":" + text); });
        return f;
    }
    // Text and key are queued before the frame that consumes them. The key is let go afterwards,
    // so a later call with the same key is a new press.
    void Typed(const std::string& text, const char* key = nullptr) {
        engine.input().AddText(text);
        if (key) engine.input().SetKey(key, true);
        Frame({0, 0}, false);
        if (key) engine.input().SetKey(key, false);
    }
    InputField* field = nullptr;
    InputField* other = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, OnlyTheTappedFieldTakesTypedText) {
    Typed("12");
    EXPECT_EQ(field->text(), "") << "no field is focused yet";
    Tap({200, 150});
    EXPECT_TRUE(field->isFocused());
    Typed("12");
    Typed("3");
    EXPECT_EQ(field->text(), "123");
    EXPECT_EQ(field->textComponent()->text(), "123");
    EXPECT_EQ(other->text(), "");
    Typed("", "Backspace");
    EXPECT_EQ(field->text(), "12");
    Typed("", "Return");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"field:12"}));
    Typed("9");
    EXPECT_EQ(field->text(), "12") << "typing after the edit ended reaches nothing";
}

TEST_F(InputFieldTest, ATapElsewhereEndsTheEditAndFocusesTheOther) {
    Tap({200, 150});
    Typed("7");
    Tap({200, 450});
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(other->isFocused());
    Typed("8");
    EXPECT_EQ(field->text(), "7");
    EXPECT_EQ(other->text(), "8");
    // One entry only: the second field is still being edited, so its "8" has not been announced.
    EXPECT_EQ(ended, (std::vector<std::string>{"field:7"}));
    other->gameObject()->SetActive(false);
    EXPECT_EQ(InputField::focused(), nullptr) << "a hidden field loses the focus";
    EXPECT_EQ(ended, (std::vector<std::string>{"field:7"})) << "quietly: its listeners may be going too";
    EXPECT_EQ(other->text(), "8");
}

TEST_F(InputFieldTest, NumberFieldsDropWhatIsNoPartOfANumber) {
    struct Case {
        InputField::ContentType type;
        const char* typed;
        const char* kept;
    };
    // Each character is judged against the text kept so far, not against what was typed. In "x-3"
    // the x is dropped first, so the minus still comes at the front and stays, while the second
    // minus of "-5-" does not. In "1.5.2" only the second point goes and the 2 after it is kept. A
    // line break is dropped even from a standard field.
    const Case cases[] = {
        {InputField::ContentType::IntegerNumber, "4a0", "40"},
        {InputField::ContentType::IntegerNumber, "-5-", "-5"},
        {InputField::ContentType::IntegerNumber, "1.5", "15"},
        {InputField::ContentType::DecimalNumber, "1.5.2", "1.52"},
        {InputField::ContentType::DecimalNumber, "x-3", "-3"},
        {InputField::ContentType::Standard, "Ab 1\n", "Ab 1"},
    };
    for (const Case& c : cases) {
        field->contentType = c.type;
        field->SetText("");
        field->ActivateInputField();
        field->TypeText(c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
    }
    // The field still has the standard type from the last case, so the limit alone cuts "123456"
    // to its first three characters.
    field->characterLimit = 3;
    field->SetText("");
    field->TypeText("123456");
    EXPECT_EQ(field->text(), "123");
}

TEST_F(InputFieldTest, PlaceholderShowsWhileEmpty) {
    Image* hint = MakeImage("hint", &field->transform(), 0, 0, 300, 130);
    field->SetPlaceholder(hint);
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    // No frame runs in this test, so setting the text must itself switch the placeholder.
    field->SetText("5");
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    field->SetText("");
    EXPECT_TRUE(hint->gameObject()->activeSelf());
}

}  // namespace
