// Slider.h -- a value between a minimum and a maximum, set by code or by pressing and dragging along the
// slider's rect, shown by a fill rect and a handle rect whose anchors follow the value.
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/Selectable.h"
#include "platform/engine/UIEvent.h"

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    // Called with the new value whenever the value changes through SetValue or the pointer.
    UIEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Changing the range or wholeNumbers re-clamps the value (notifying when it changes).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);

    float value() const { return value_; }
    // Clamped to the range and rounded when wholeNumbers; listeners hear of a change only.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as 0..1 across the range (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection direction);
    // The rect stretched from the start of the track to the value, and the rect placed at the value.
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);
    RectTransform* fillRect() const;
    RectTransform* handleRect() const;

    // Pressing sets the value from the pointer's place along the slider's rect; dragging follows it.
    void OnPointerPress(glm::vec2 screenPoint) override;
    void OnPointerDrag(glm::vec2 screenPoint) override;

private:
    float Constrain(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(glm::vec2 screenPoint);
    void UpdateVisuals();
    bool horizontal() const;
    bool reversed() const;

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
};
