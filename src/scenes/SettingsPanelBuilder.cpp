// SettingsPanelBuilder.cpp -- layout of the settings panel in reference pixels (portrait 1080 x 1920) and the
// scene's bindings: the close control hides the panel, the return-home control asks for confirmation, and
// the confirmation gives the level up.
#include "scenes/SettingsPanelBuilder.h"

#include "economy/IAPManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Slider.h"
#include "scenes/UIFactory.h"
#include "screens/SettingsManager.h"

namespace {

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
    UIFactory::Label("title", card, "Settings", 64, Anchor::kTop, {0, -110}, {700, 100}, Color::Black());
    Bind(UIFactory::ButtonAt("closeBtn", card, "button_close", "", Anchor::kTopRight, {-70, -70}, {90, 90}),
         settings, [](SettingsManager& s) {
             if (s.panelObj) s.panelObj->SetActive(false);
         });
    settings.vibrationBtn = UIFactory::ButtonAt("vibrationBtn", card, "button_plain", "Vibration",
                                                Anchor::kCentre, {-120, 250}, {400, 100});
    settings.vibrationToggle = UIFactory::Switch("vibrationToggle", card, Anchor::kCentre, {220, 250});
    settings.contactBtn = UIFactory::ButtonAt("contactBtn", card, "button_plain", "Contact us",
                                              Anchor::kCentre, {0, 90}, {600, 110});
    settings.privacyBtn = UIFactory::ButtonAt("privacyBtn", card, "button_plain", "Privacy", Anchor::kCentre,
                                              {0, -60}, {600, 110});
    settings.returnHomeBtn = UIFactory::ButtonAt("returnHomeBtn", card, "button_green", "Home",
                                                 Anchor::kCentre, {0, -240}, {600, 130});
    Bind(settings.returnHomeBtn, settings, [](SettingsManager& s) {
        if (s.giveUpPanel) s.giveUpPanel->SetActive(true);
    });
    Bind(UIFactory::ButtonAt("restoreBtn", card, "button_plain", "Restore purchases", Anchor::kCentre,
                             {0, -400}, {600, 100}),
         settings, [](SettingsManager&) {
             if (IAPManager::Instance) IAPManager::Instance->_RestorePurchase();
         });
}

void SettingsPanelBuilder::BuildGiveUpPanel(SettingsManager& settings) const {
    settings.giveUpPanel = UIFactory::Panel("giveUpPanel", settings.transform(), "fail_card", {860, 700});
    Transform& card = GameObject::FindIncludingInactive("giveUpPanel/card")->transform();
    UIFactory::Label("title", card, "Give up this level?", 56, Anchor::kTop, {0, -130}, {760, 100},
                     Color::Black());
    Bind(UIFactory::ButtonAt("giveUpBtn", card, "button_plain", "Give up", Anchor::kCentre, {0, -20},
                             {500, 120}),
         settings, [](SettingsManager& s) { s.GiveUp(); });
    Bind(UIFactory::ButtonAt("keepPlayingBtn", card, "button_green", "Keep playing", Anchor::kCentre,
                             {0, -180}, {500, 120}),
         settings, [](SettingsManager& s) {
             if (s.giveUpPanel) s.giveUpPanel->SetActive(false);
         });
}
