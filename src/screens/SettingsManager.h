// SettingsManager.h -- the settings panel shared by the map and the level scenes: the sound and vibration
// switches, the contact e-mail link, the publisher's privacy view, giving up the level in progress, and a
// return-home control that follows the active scene (hidden on the map). The first one created is published
// in Instance.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"

class Button;
class GameObject;
class Slider;

class SettingsManager : public Component {
public:
    // The first settings manager created; later ones leave it in place.
    static inline Published<SettingsManager> Instance;

    // The scene on which the return-home control is hidden.
    static constexpr const char* kMapScene = "LevelMap";

    // "mailto:" + `supportAddress` + "?subject=" + the form-encoded subject with every "+" then replaced by
    // "%20" (the shipped subject reads Hookle%20Puzzle).
    static std::string ContactLink(const std::string& supportAddress);
    // `text` in the URL encoding of form data: UTF-8 bytes, letters, digits and "*-._" kept, a space as "+",
    // every other byte as %XX (upper-case hex).
    static std::string FormEncode(const std::string& text);

    // Shows the settings panel, its switches set to the saved settings; the map's and the level screen's
    // settings buttons call it through Instance.
    void OpenSettingsPanel();
    // Flips the saved "Sound": in a level through the level screen's own toggle (UIManager.ToggleAudio),
    // elsewhere directly; the panel's switch slides to the new value in 0.25 s.
    void ToggleAudio();
    // Flips the saved "Vibration", slides the switch to it in 0.25 s and sets the haptics switch to match.
    void ToggleVibration();
    // Opens the contact link with the build's support address through the engine's link opener.
    void ContactUs();
    // Writes "Settings" to the log and opens the publisher's privacy and settings view.
    void Settings();
    // Spends a heart when the heart keeper exists, hides both panels and loads the map.
    void GiveUp();

    // ---- Scene references ----
    GameObject* panelObj = nullptr;
    Button* privacyBtn = nullptr;
    Button* contactBtn = nullptr;
    Slider* vibrationToggle = nullptr;  // a 0..1 bar used as a switch: 1 on, 0 off
    Button* vibrationBtn = nullptr;
    Slider* soundToggle = nullptr;  // the same for the sound
    Button* soundBtn = nullptr;
    GameObject* giveUpPanel = nullptr;
    Button* returnHomeBtn = nullptr;

    void Awake() override;
    void VisitReferences(SceneRefVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    // Sets both switches to the saved settings at once.
    void ShowSavedSwitches();
    // Shows the return-home control everywhere but on the map.
    void OnActiveSceneChanged(const std::string& sceneName);
    void WatchActiveScene();

    // The active scene this manager last saw (none before Start); a change of name or index counts as a
    // scene change.
    std::string seenScene_;
    int seenBuildIndex_ = -1;
    bool seenAny_ = false;
};
