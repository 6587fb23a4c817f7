// color_picker.cpp -- local colour picker: recorded changes, clamped channels, queued change notices.
#include "platform/color_picker.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace {
Json ColorJson(const PickerColor& c) {
    return Json::array({CallRecorder::Float(c.r), CallRecorder::Float(c.g), CallRecorder::Float(c.b),
                        CallRecorder::Float(c.a)});
}
}  // namespace

ColorPicker::ColorPicker(MainThreadQueue& queue, CallRecorder& recorder, std::string name,
                         PickerColor initial)
    : LocalService(queue, recorder, "color_picker"), name_(std::move(name)), color_(initial) {}

void ColorPicker::Open() {
    Record("open", Json{{"picker", name_}});
    open_ = true;
}

void ColorPicker::Close() {
    Record("close", Json{{"picker", name_}});
    open_ = false;
}

void ColorPicker::SetColor(PickerColor color) {
    // These point into the by-value parameter, so clamping changes the local copy and color_ stays
    // untouched until every channel has passed.
    float* channels[] = {&color.r, &color.g, &color.b, &color.a};
    for (float* c : channels) {
        // Tested before the clamp, because comparisons with NaN are false and std::clamp would let
        // it through.
        if (std::isnan(*c)) {
            Log::Warning(fmt::format(
                "color picker \"{}\": a picked colour channel is not a number; colour kept", name_));
            return;
        }
        *c = std::clamp(*c, 0.0f, 1.0f);
    }
    // Compared after clamping: a red of 1.5 when the stored red is 1.0, with the other channels
    // equal, is no change and leaves neither a record nor a notice.
    if (color == color_) return;
    color_ = color;
    Record("set_color", Json{{"picker", name_}, {"color", ColorJson(color)}});
    // The colour is captured by value, so each queued notice reports its own change even if
    // another follows before the drain.
    Answer("changed", Json{{"picker", name_}, {"color", ColorJson(color)}},
           [this, color] { changed_.Raise(color); });
}
