// SettingsPanelBuilder.cpp -- layout of the settings panel in reference pixels (portrait 1080 x 1920) and the
// scene's bindings: the close control hides the panel, the sound and vibration rows flip their settings, the
// return-home control asks for confirmation, and the confirmation gives the level up.
#include "scenes/SettingsPanelBuilder.h"

#include "economy/IAPManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "scenes/UIFactory.h"
#include "screens/SettingsManager.h"

namespace {

// Dark ink for text on the white cards.
const Color kInk(0.17f, 0.18f, 0.27f);
// The side of a control a finger can hit: 44 points of a 375-point-wide phone on the 1080-wide canvas.
constexpr float kControlSide = 130.0f;

// Binds a control to show or hide `panel`, for as long as the panel exists.
void Shows(Button* button, GameObject* panel, bool shown) {
    button->onClick.AddListener(panel, [panel, shown] { panel->SetActive(shown); });
}

}  // namespace

SettingsManager* SettingsPanelBuilder::Build() const {
    RectTransform* canvas = UIFactory::RootCanvas("SettingsManager", kSortingOrder);
    SettingsManager* settings = canvas->gameObject()->AddComponent<SettingsManager>();
    BuildPanel(*settings);
    BuildGiveUpPanel(*settings);
    SceneRefs::Wire(*settings);
    return settings;
}

void SettingsPanelBuilder::BuildPanel(SettingsManager& settings) const {
    GameObject* panel = UIFactory::Panel("settingsPanel", settings.transform(), "win_card", {900, 1260});
    Transform& card = *panel->transform().Find("card");
    UIFactory::Label("title", card, "Settings", 64, Anchor::kTop, {0, -110}, {600, 100}, kInk);
    Shows(UIFactory::ButtonAt("closeBtn", card, "button_close", "", Anchor::kTopRight, {-80, -80},
                              {kControlSide, kControlSide}),
          panel, false);
    SwitchRow("soundBtn", "soundToggle", "Sound", card, 290);
    SwitchRow("vibrationBtn", "vibrationToggle", "Vibration", card, 140);
    UIFactory::ButtonAt("contactBtn", card, "button_plain", "Contact us", Anchor::kCentre, {0, -20},
                        {600, kControlSide});
    UIFactory::ButtonAt("privacyBtn", card, "button_plain", "Privacy", Anchor::kCentre, {0, -170},
                        {600, kControlSide});
    // The confirmation is built next; the control reaches it through the manager when tapped.
    UIFactory::ButtonAt("returnHomeBtn", card, "button_green", "Home", Anchor::kCentre, {0, -340}, {600, 140})
        ->onClick.AddListener(&settings, [owner = &settings] {
            if (owner->giveUpPanel) owner->giveUpPanel->SetActive(true);
        });
    UIFactory::ButtonAt("restoreBtn", card, "challenge_tab", "Restore purchases", Anchor::kCentre, {0, -500},
                        {600, kControlSide})
        ->onClick.AddListener(&settings, [] {
            if (IAPManager::Instance) IAPManager::Instance->_RestorePurchase();
        });
}

Button* SettingsPanelBuilder::SwitchRow(const char* name, const char* switchName, const char* caption,
                                        Transform& card, float y) const {
    // The whole row is the control: its caption at the left, the switch showing the setting at the right.
    constexpr glm::vec2 kRow{720, kControlSide};
    Button* row = UIFactory::ButtonAt(name, card, "settings_row", "", Anchor::kCentre, {0, y}, kRow);
    Text* label =
        UIFactory::Label("text", row->transform(), caption, 52, Anchor::kCentre, {-110, 0}, {440, 100}, kInk);
    label->SetAlignment(TextAnchor::MiddleLeft);
    UIFactory::Switch(switchName, row->transform(), Anchor::kCentre, {250, 0});
    return row;
}

void SettingsPanelBuilder::BuildGiveUpPanel(SettingsManager& settings) const {
    GameObject* panel = UIFactory::Panel("giveUpPanel", settings.transform(), "fail_card", {860, 700});
    Transform& card = *panel->transform().Find("card");
    UIFactory::Label("title", card, "Give up this level?", 56, Anchor::kTop, {0, -130}, {760, 100}, kInk);
    UIFactory::ButtonAt("giveUpBtn", card, "button_plain", "Give up", Anchor::kCentre, {0, -20},
                        {500, kControlSide})
        ->onClick.AddListener(&settings, &SettingsManager::GiveUp);
    Shows(UIFactory::ButtonAt("keepPlayingBtn", card, "button_green", "Keep playing", Anchor::kCentre,
                              {0, -190}, {500, kControlSide}),
          panel, false);
}
