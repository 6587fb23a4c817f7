// haptics.cpp -- local haptics: recorded presets and the global switch.
#include "platform/haptics.h"

namespace {
// ParseHapticPreset searches only this list, so a new preset must be added here as well as to
// ToString.
constexpr HapticPreset kPresets[] = {HapticPreset::Success, HapticPreset::Failure, HapticPreset::SoftImpact,
                                     HapticPreset::MediumImpact, HapticPreset::HeavyImpact};
}

const char* ToString(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

std::optional<HapticPreset> ParseHapticPreset(std::string_view name) {
    // The match is exact, case included, because it compares against ToString's own text.
    for (auto preset : kPresets)
        if (name == ToString(preset)) return preset;
    return std::nullopt;
}

HapticsService::HapticsService(MainThreadQueue& queue, CallRecorder& recorder)
    : LocalService(queue, recorder, "haptics") {}

bool HapticsService::Play(HapticPreset preset) {
    // Recorded before the output runs, so a preset refused by the switch leaves a trace too.
    Record("play", Json{{"preset", ToString(preset)}, {"played", enabled_}});
    // An empty output must not be called, as std::function would throw. The result reports the
    // switch alone, so it is true even without an output.
    if (enabled_ && output_) output_(preset);
    return enabled_;
}

void HapticsService::SetEnabled(bool enabled) {
    Record("set_enabled", Json{{"enabled", enabled}});
    enabled_ = enabled;
}
