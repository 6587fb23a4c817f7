// SettingsPanelBuilder.h -- the settings panel's canvas: the panel with the sound and vibration rows, the
// contact and privacy controls and the return-home control, and the give-up confirmation, every object named
// after the SettingsManager field that references it, and the controls the scene binds (close, return home,
// give up).
#pragma once

class Button;
class SettingsManager;
class Slider;
class Transform;

class SettingsPanelBuilder {
public:
    // Sorting order of the settings canvas: over the level screen.
    static constexpr int kSortingOrder = 20;

    // Creates the canvas "SettingsManager" with its component; call inside a scene builder.
    SettingsManager* Build() const;

private:
    void BuildPanel(SettingsManager& settings) const;
    void BuildGiveUpPanel(SettingsManager& settings) const;
    // A row control `name` on `card` at `y` with `caption` and a switch `switchName`, written to `toggle`.
    Button* SwitchRow(const char* name, const char* switchName, const char* caption, Transform& card,
                      float y) const;
};
