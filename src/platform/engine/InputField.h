// InputField.h -- a one-line text entry: a text label shows what was typed (a placeholder graphic while it is
// empty), a click focuses the field, the focused field takes the frame's typed text and Backspace, and
// Return, Escape or a click elsewhere ends the edit and announces the text; a field that is hidden or
// destroyed loses the focus without a word. At most one field is focused at a time. What a content type
// refuses is dropped as it is typed, never stored.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Selectable.h"
#include "platform/engine/UIEvent.h"

class Graphic;
class Text;

class InputField : public Selectable {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber };

    // Called with the text when an edit ends (Return, Escape, a press elsewhere, another field focused).
    UIEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text as it stands (a script or the game clearing the field), shown at once.
    void SetText(const std::string& text);

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit (counted in bytes: the fields this game uses take digits)

    Text* textComponent() const;
    void SetTextComponent(Text* label);
    // Shown while the text is empty.
    Graphic* placeholder() const;
    void SetPlaceholder(Graphic* graphic);

    bool isFocused() const;
    // The field that takes typed text now, or null.
    static InputField* focused();
    void ActivateInputField();
    // Ends the edit (announcing the text) when this field is focused.
    void DeactivateInputField();
    // Typed characters reach the text when this field is focused, less those its content type refuses.
    void TypeText(const std::string& typed);

    // Whether `typed` may follow `current` in a field of `type` (a number takes one sign in front and, when
    // decimal, one point).
    static bool Accepts(ContentType type, const std::string& current, char typed);

    void OnPointerRelease(glm::vec2 screenPoint, bool overSelf) override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Refresh();

    std::string text_;
    Ref<Text> label_;
    Ref<Graphic> placeholder_;
    static inline Ref<InputField> focused_;
};
