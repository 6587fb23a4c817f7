// SettingsPanelBuilder.cpp -- layout of the settings panel in reference pixels (portrait 1080 x 1920) and the
// scene's bindings: the close control hides the panel, the return-home control asks for confirmation, and
// the confirmation gives the level up.
#include "scenes/SettingsPanelBuilder.h"

#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Slider.h"
#include "scenes/UIFactory.h"
#include "screens/SettingsManager.h"

namespace {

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
    GameObject* panel = UIFactory::Panel("settingsPanel", settings.transform(), "win_card", {900, 1100});
    Transform& card = *panel->transform().Find("card");
    UIFactory::Label("title", card, "Settings", 64, Anchor::kTop, {0, -110}, {700, 100}, Color::Black());
    Shows(UIFactory::ButtonAt("closeBtn", card, "button_close", "", Anchor::kTopRight, {-70, -70}, {90, 90}),
          panel, false);
    UIFactory::ButtonAt("vibrationBtn", card, "button_plain", "Vibration", Anchor::kCentre, {-120, 250},
                        {400, 100});
    UIFactory::Switch("vibrationToggle", card, Anchor::kCentre, {220, 250});
    UIFactory::ButtonAt("contactBtn", card, "button_plain", "Contact us", Anchor::kCentre, {0, 90},
                        {600, 110});
    UIFactory::ButtonAt("privacyBtn", card, "button_plain", "Privacy", Anchor::kCentre, {0, -60}, {600, 110});
    // The confirmation is built next; the control reaches it through the manager when tapped.
    UIFactory::ButtonAt("returnHomeBtn", card, "button_green", "Home", Anchor::kCentre, {0, -240}, {600, 130})
        ->onClick.AddListener(&settings, [owner = &settings] {
            if (owner->giveUpPanel) owner->giveUpPanel->SetActive(true);
        });
}

void SettingsPanelBuilder::BuildGiveUpPanel(SettingsManager& settings) const {
    GameObject* panel = UIFactory::Panel("giveUpPanel", settings.transform(), "fail_card", {860, 700});
    Transform& card = *panel->transform().Find("card");
    UIFactory::Label("title", card, "Give up this level?", 56, Anchor::kTop, {0, -130}, {760, 100},
                     Color::Black());
    UIFactory::ButtonAt("giveUpBtn", card, "button_plain", "Give up", Anchor::kCentre, {0, -20}, {500, 120})
        ->onClick.AddListener(&settings, &SettingsManager::GiveUp);
    Shows(UIFactory::ButtonAt("keepPlayingBtn", card, "button_green", "Keep playing", Anchor::kCentre,
                              {0, -180}, {500, 120}),
          panel, false);
}
