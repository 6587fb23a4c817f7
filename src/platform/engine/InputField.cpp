// InputField.cpp -- focus, typing, the content filter and the end of an edit.
#include "platform/engine/InputField.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"
#include "platform/engine/Text.h"

void InputField::SetText(const std::string& text) {
    text_ = text;
    Refresh();
}

Text* InputField::textComponent() const {
    return label_.get();
}

void InputField::SetTextComponent(Text* label) {
    label_ = label;
    Refresh();
}

Graphic* InputField::placeholder() const {
    return placeholder_.get();
}

void InputField::SetPlaceholder(Graphic* graphic) {
    placeholder_ = graphic;
    Refresh();
}

bool InputField::isFocused() const {
    return focused_.get() == this;
}

InputField* InputField::focused() {
    return focused_.get();
}

void InputField::ActivateInputField() {
    if (isFocused()) return;
    if (InputField* other = focused_.get()) other->DeactivateInputField();
    focused_ = this;
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    focused_.reset();
    onEndEdit.Invoke(text_);
}

bool InputField::Accepts(ContentType type, const std::string& current, char typed) {
    if (type == ContentType::Standard) return typed >= ' ' && typed != 0x7f;
    if (typed >= '0' && typed <= '9') return true;
    if (typed == '-') return current.empty();
    if (typed == '.') return type == ContentType::DecimalNumber && current.find('.') == std::string::npos;
    return false;
}

void InputField::OnPointerRelease(glm::vec2 screenPoint, bool overSelf) {
    Selectable::OnPointerRelease(screenPoint, overSelf);
    if (overSelf && IsInteractable()) ActivateInputField();
}

void InputField::Update() {
    if (!isFocused()) return;
    // A press that lands anywhere but this field ends the edit, as a tap outside a phone's text box does.
    if (Input::GetMouseButtonDown(0) && !isPressed()) {
        DeactivateInputField();
        return;
    }
    if (Input::GetKeyDown("Backspace") && !text_.empty()) {
        text_.pop_back();
        Refresh();
    }
    TypeText(Input::inputString());
    if (Input::GetKeyDown("Return") || Input::GetKeyDown("Escape")) DeactivateInputField();
}

void InputField::TypeText(const std::string& typed) {
    if (!isFocused()) return;
    bool changed = false;
    for (char c : typed) {
        if (characterLimit > 0 && static_cast<int>(text_.size()) >= characterLimit) break;
        if (!Accepts(contentType, text_, c)) continue;
        text_ += c;
        changed = true;
    }
    if (changed) Refresh();
}

void InputField::Refresh() {
    if (Text* label = label_.get()) label->SetText(text_);
    if (Graphic* hint = placeholder_.get()) hint->gameObject()->SetActive(text_.empty());
}

void InputField::OnDisable() {
    // A field that goes (hidden, or its scene torn down) loses the focus quietly: the text stays in it, and
    // nothing is told of an edit whose listeners may be going too.
    if (isFocused()) focused_.reset();
    Selectable::OnDisable();
}

void InputField::OnDestroy() {
    if (isFocused()) focused_.reset();
}
