// SettingsManager.cpp -- the settings panel's operations, the contact link it builds and the return-home
// control that follows the active scene.
#include "screens/SettingsManager.h"

#include <fmt/format.h>

#include "data/SavedKeys.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Tweens.h"
#include "progression/HeartSystem.h"
#include "screens/UIManager.h"

namespace {

constexpr const char* kContactSubject = "Hookle Puzzle";
constexpr float kSwitchSlide = 0.25f;

void Show(GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

void SlideSwitch(Slider* bar, int to) {
    if (!bar) return;
    Tweens::To<float>(
        bar, [bar] { return bar->value(); }, [bar](const float& v) { bar->SetValue(v); },
        static_cast<float>(to), kSwitchSlide);
}

void SetHapticsOn(bool on) {
    if (PlatformServices::current) PlatformServices::current->Haptics().SetEnabled(on);
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

}  // namespace

// ---- Links ---------------------------------------------------------------------------------------------

std::string SettingsManager::FormEncode(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c))
            out += ch;
        else if (c == ' ')
            out += '+';
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string SettingsManager::ContactLink(const std::string& supportAddress) {
    // Mail apps read "+" in a subject literally, so the form encoding's spaces become %20; a "+" of the
    // subject itself was already encoded as %2B and is untouched.
    std::string subject = FormEncode(kContactSubject);
    std::string escaped;
    for (const char c : subject) escaped += c == '+' ? std::string("%20") : std::string(1, c);
    return "mailto:" + supportAddress + "?subject=" + escaped;
}

// ---- Lifecycle -----------------------------------------------------------------------------------------

void SettingsManager::Awake() {
    if (!Instance) Instance = this;
}

void SettingsManager::Start() {
    // The control is set for the scene the manager starts in, then follows every later change.
    WatchActiveScene();

    const int vibration = SavedKeys::Vibration.Get();
    if (vibrationToggle) vibrationToggle->SetValue(static_cast<float>(vibration));
    if (vibrationBtn) vibrationBtn->onClick.AddListener(this, [this] { ToggleVibration(); });
    SetHapticsOn(vibrationToggle ? vibrationToggle->value() == 1.0f : vibration == 1);

    if (soundToggle) soundToggle->SetValue(static_cast<float>(SavedKeys::Sound.Get()));
    if (soundBtn) soundBtn->onClick.AddListener(this, [this] { ToggleAudio(); });

    if (contactBtn) contactBtn->onClick.AddListener(this, [this] { ContactUs(); });
    if (privacyBtn) privacyBtn->onClick.AddListener(this, [this] { Settings(); });
}

void SettingsManager::Update() {
    WatchActiveScene();
}

// The engine announces no scene change, so the manager compares the active scene once per frame: a
// manager that outlives a load reacts on the new scene's first frame.
void SettingsManager::WatchActiveScene() {
    const ActiveScene scene = SceneManager::GetActiveScene();
    if (seenAny_ && scene.name == seenScene_ && scene.buildIndex == seenBuildIndex_) return;
    seenAny_ = true;
    seenScene_ = scene.name;
    seenBuildIndex_ = scene.buildIndex;
    OnActiveSceneChanged(scene.name);
}

void SettingsManager::OnActiveSceneChanged(const std::string& sceneName) {
    if (returnHomeBtn) returnHomeBtn->gameObject()->SetActive(sceneName != kMapScene);
}

// ---- Operations ----------------------------------------------------------------------------------------

void SettingsManager::OpenSettingsPanel() {
    // The level screen's own toggles write the same settings: the panel shows what is saved now.
    ShowSavedSwitches();
    Show(panelObj, true);
}

void SettingsManager::ShowSavedSwitches() {
    for (Slider* bar : {soundToggle, vibrationToggle}) {
        if (!bar) continue;
        TweenEngine::Current().Kill(bar);
        const auto& key = bar == soundToggle ? SavedKeys::Sound : SavedKeys::Vibration;
        bar->SetValue(static_cast<float>(key.Get()));
    }
}

void SettingsManager::ToggleAudio() {
    if (UIManager* screen = UIManager::instance) {
        screen->ToggleAudio();
    } else {
        SavedKeys::Sound.Set(SavedKeys::Sound.Get() == 1 ? 0 : 1);
    }
    SlideSwitch(soundToggle, SavedKeys::Sound.Get());
}

void SettingsManager::ToggleVibration() {
    const int next = SavedKeys::Vibration.Get() == 1 ? 0 : 1;
    SlideSwitch(vibrationToggle, next);
    SavedKeys::Vibration.Set(next);
    SetHapticsOn(next == 1);
}

void SettingsManager::ContactUs() {
    const std::string address =
        PlatformServices::current ? PlatformServices::current->Settings().SupportAddress() : std::string();
    Application::OpenURL(ContactLink(address));
}

void SettingsManager::Settings() {
    Log::Info("Settings");
    if (PlatformServices::current) PlatformServices::current->Analytics().ShowPrivacyView();
}

void SettingsManager::GiveUp() {
    // Giving up costs a heart here as it does on the fail panel.
    if (HeartSystem::instance) HeartSystem::instance->SetHeartCount();
    Show(panelObj, false);
    Show(giveUpPanel, false);
    SceneManager::LoadScene(kMapScene);
}

// The level screen has its own privacy, sound and vibration controls of the same names: these are the
// panel's. Each switch sits in its row, at the row's right.
void SettingsManager::VisitReferences(SceneRefVisitor& v) {
    v.Ref("panelObj", panelObj, {.path = "settingsPanel"});
    v.Ref("privacyBtn", privacyBtn, {.path = "settingsPanel/card/privacyBtn"});
    v.Ref("contactBtn", contactBtn);
    v.Ref("soundToggle", soundToggle, {.path = "settingsPanel/card/soundBtn/soundToggle"});
    v.Ref("soundBtn", soundBtn, {.path = "settingsPanel/card/soundBtn"});
    v.Ref("vibrationToggle", vibrationToggle, {.path = "settingsPanel/card/vibrationBtn/vibrationToggle"});
    v.Ref("vibrationBtn", vibrationBtn, {.path = "settingsPanel/card/vibrationBtn"});
    v.Ref("giveUpPanel", giveUpPanel);
    v.Ref("returnHomeBtn", returnHomeBtn);
}
