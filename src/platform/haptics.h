// haptics.h -- the haptics library: short vibration presets and a global on/off switch.
// Local implementation: records every call (service "haptics"); a preset played while switched off is
// recorded as not played. Nothing is answered. A host with a vibration motor (the browser page) installs an
// output that plays the presets that played; without one they are only recorded.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/LocalService.h"

enum class HapticPreset { Success, Failure, SoftImpact, MediumImpact, HeavyImpact };
const char* ToString(HapticPreset preset);
std::optional<HapticPreset> ParseHapticPreset(std::string_view name);

class HapticsService : public LocalService {
public:
    HapticsService(MainThreadQueue& queue, CallRecorder& recorder);

    // Plays `preset` when haptics are on; returns whether it played.
    bool Play(HapticPreset preset);
    // Where played presets go besides the record; an empty output: recorded only.
    using Output = std::function<void(HapticPreset)>;
    void SetOutput(Output output) { output_ = std::move(output); }
    // The global switch; on at start.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }

private:
    bool enabled_ = true;
    Output output_;
};
