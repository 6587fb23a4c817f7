// Slider.cpp -- value constraints, pointer mapping and the fill and handle anchors of a slider.
#include "platform/engine/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"

// Keeps a value inside a range and turns it into anchors for a fill and a handle. Changes from
// code, from the range or from the pointer all end in Set, which constrains, stores, redraws and
// then notifies. The pointer path goes from screen point to local point to a 0..1 share, which
// SetNormalizedValue maps back onto the range.
float Slider::Constrain(float value) const {
    // Sorted because std::clamp needs its lower bound first, while min_ may be set above max_.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    value = std::clamp(value, lo, hi);
    return wholeNumbers_ ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) {
        Log::Warning("Slider '" + gameObject()->name + "': value is not a number; ignored");
        return;
    }
    const float constrained = Constrain(value);
    const bool changed = constrained != value_;
    value_ = constrained;
    // Runs even when the value is unchanged, since a new bound moves its share: 5 in 0..10 sits at
    // 0.5, but at 0.25 once the maximum is 20.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetMinValue(float value) {
    min_ = value;
    Set(value_, true);
}
void Slider::SetMaxValue(float value) {
    max_ = value;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.0f;
    // Also works with swapped bounds: minimum 10, maximum 0 and value 7.5 give -2.5 / -10 = 0.25.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
    fill_ = fill;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    UpdateVisuals();
}
RectTransform* Slider::fillRect() const {
    return fill_.get();
}
RectTransform* Slider::handleRect() const {
    return handle_.get();
}

bool Slider::horizontal() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
}
bool Slider::reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int axis = horizontal() ? 0 : 1;
    const float t = normalizedValue();
    if (RectTransform* fill = fill_.get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reversed())
            lo[axis] = 1.0f - t;
        else
            hi[axis] = t;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handle_.get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        // Both anchors meet at the value along the slider's axis, while the other axis keeps its
        // full 0..1 span.
        lo[axis] = hi[axis] = reversed() ? 1.0f - t : t;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(glm::vec2 screenPoint) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const std::optional<glm::vec2> local = rt->ScreenToLocalPoint(screenPoint);
    const Rect r = rt->rect();
    const int axis = horizontal() ? 0 : 1;
    const float length = r.size()[axis];
    if (!local || length <= 0.0f) return;
    float t = std::clamp(((*local)[axis] - r.min()[axis]) / length, 0.0f, 1.0f);
    // Mirrors the share as UpdateVisuals does: a point a quarter along a RightToLeft slider gives
    // 0.75, which puts the handle back under the pointer.
    if (reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerPress(glm::vec2 screenPoint) {
    Selectable::OnPointerPress(screenPoint);
    SetFromPointer(screenPoint);
}

void Slider::OnPointerDrag(glm::vec2 screenPoint) {
    SetFromPointer(screenPoint);
}
