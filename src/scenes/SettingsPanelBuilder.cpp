// SettingsPanelBuilder.cpp -- layout of the settings panel in reference pixels (portrait 1080 x 1920) and the
// scene's bindings: the close control hides the panel, the sound and vibration rows flip their settings, the
// return-home control asks for confirmation, and the confirmation gives the level up.
#include "scenes/SettingsPanelBuilder.h"

#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "scenes/UIFactory.h"
#include "screens/SettingsManager.h"

namespace {

// Dark ink for text on the white cards.
const Color kInk(0.17f, 0.18f, 0.27f);
// The side of a control a finger can hit: 44 points of a 375-point-wide phone on the 1080-wide canvas.
constexpr float kControlSide = 130.0f;

// Binds a control to `action` on the settings manager, weakly, as the editor's bindings would.
template <class F>
void Bind(Button* button, SettingsManager& settings, F action) {
    SettingsManager* target = &settings;
    button->onClick.AddListener(target, [target, action] { action(*target); });
}

}  // namespace

SettingsManager* SettingsPanelBuilder::Build() const {
    RectTransform* canvas = UIFactory::RootCanvas("SettingsManager", kSortingOrder);
    SettingsManager* settings = canvas->gameObject()->AddComponent<SettingsManager>();
    BuildPanel(*settings);
    BuildGiveUpPanel(*settings);
    return settings;
}

void SettingsPanelBuilder::BuildPanel(SettingsManager& settings) const {
    settings.panelObj = UIFactory::Panel("settingsPanel", settings.transform(), "win_card", {900, 1100});
    Transform& card = GameObject::FindIncludingInactive("settingsPanel/card")->transform();
    UIFactory::Label("title", card, "Settings", 64, Anchor::kTop, {0, -110}, {600, 100}, kInk);
    Bind(UIFactory::ButtonAt("closeBtn", card, "button_close", "", Anchor::kTopRight, {-80, -80},
                             {kControlSide, kControlSide}),
         settings, [](SettingsManager& s) {
             if (s.panelObj) s.panelObj->SetActive(false);
         });
    settings.soundBtn = SwitchRow("soundBtn", "soundToggle", "Sound", card, 290, settings.soundToggle);
    settings.vibrationBtn =
        SwitchRow("vibrationBtn", "vibrationToggle", "Vibration", card, 140, settings.vibrationToggle);
    settings.contactBtn = UIFactory::ButtonAt("contactBtn", card, "button_plain", "Contact us",
                                              Anchor::kCentre, {0, -20}, {600, kControlSide});
    settings.privacyBtn = UIFactory::ButtonAt("privacyBtn", card, "button_plain", "Privacy", Anchor::kCentre,
                                              {0, -170}, {600, kControlSide});
    settings.returnHomeBtn = UIFactory::ButtonAt("returnHomeBtn", card, "button_green", "Home",
                                                 Anchor::kCentre, {0, -340}, {600, 140});
    Bind(settings.returnHomeBtn, settings, [](SettingsManager& s) {
        if (s.giveUpPanel) s.giveUpPanel->SetActive(true);
    });
}

Button* SettingsPanelBuilder::SwitchRow(const char* name, const char* switchName, const char* caption,
                                        Transform& card, float y, Slider*& toggle) const {
    // The whole row is the control: its caption at the left, the switch showing the setting at the right.
    constexpr glm::vec2 kRow{720, kControlSide};
    Button* row = UIFactory::ButtonAt(name, card, "settings_row", "", Anchor::kCentre, {0, y}, kRow);
    Text* label =
        UIFactory::Label("text", row->transform(), caption, 52, Anchor::kCentre, {-110, 0}, {440, 100}, kInk);
    label->SetAlignment(TextAnchor::MiddleLeft);
    toggle = UIFactory::Switch(switchName, row->transform(), Anchor::kCentre, {250, 0});
    return row;
}

void SettingsPanelBuilder::BuildGiveUpPanel(SettingsManager& settings) const {
    settings.giveUpPanel = UIFactory::Panel("giveUpPanel", settings.transform(), "fail_card", {860, 700});
    Transform& card = GameObject::FindIncludingInactive("giveUpPanel/card")->transform();
    UIFactory::Label("title", card, "Give up this level?", 56, Anchor::kTop, {0, -130}, {760, 100}, kInk);
    Bind(UIFactory::ButtonAt("giveUpBtn", card, "button_plain", "Give up", Anchor::kCentre, {0, -20},
                             {500, kControlSide}),
         settings, [](SettingsManager& s) { s.GiveUp(); });
    Bind(UIFactory::ButtonAt("keepPlayingBtn", card, "button_green", "Keep playing", Anchor::kCentre,
                             {0, -190}, {500, kControlSide}),
         settings, [](SettingsManager& s) {
             if (s.giveUpPanel) s.giveUpPanel->SetActive(false);
         });
}
