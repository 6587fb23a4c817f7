// SpecialEditor.h -- the developer panel of the level scene, for staging levels in screen recordings: hides
// or shows five groups of the level screen (their states saved and restored with the scene), paints the
// camera background a flat chroma colour or a picked one, recolours the pieces from a second picker, jumps
// between level scenes, adds coins, unlocks the challenges, clears the store, and switches ads off and on.
// Its object is active only while the remote "SpecialEditor" is on; every button is bound in the scene.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

class ColorPicker;
class GameObject;
class InputField;
class Toggle;

class SpecialEditor : public Component {
public:
    // Level navigation's bounds: the first regular level scene and the last one the panel reaches.
    static constexpr int kFirstLevelIndex = 3, kLastLevelIndex = 24;
    // A jump to a build index past this one also writes the level number.
    static constexpr int kNumberedFrom = 10;
    // The flat backgrounds, by "ColorCamera" 1 to 5 (6 is the background picker's colour).
    static Color CameraColor(int choice);
    // The build index NextLevel, PreviousLevel and LoadLevel go to from `index` (or typed level `k`).
    static int NextIndex(int index);
    static int PreviousIndex(int index);
    static int LoadIndex(int k);
    // What a field holds, parsed whole: a level number from 1, a finite amount of coins; nullopt otherwise.
    static std::optional<int> ParseLevel(const std::string& text);
    static std::optional<float> ParseAmount(const std::string& text);

    // ---- Group visibility ----
    void OnBooster();
    void OffBooster();
    void OnNoAds();
    void OffNoAds();
    void OnChallenge();
    void OffChallenge();
    void OnUpPanel();
    void OffUpPanel();
    void OnSlider();
    void OffSlider();
    static void EnableObjectInList(const std::vector<GameObject*>& objects);
    static void DisableObjectInList(const std::vector<GameObject*>& objects);

    // ---- Level navigation ----
    void NextLevel();
    void PreviousLevel();
    void LoadLevel();

    // ---- Economy and unlocks ----
    void AddCurrency();
    void UnlockChallenge();
    void ClearAllPlayerPref();

    // ---- Advertising ----
    void ClearOnAds();
    void ClearOffAds();

    // ---- Background and piece colours ----
    void SetGreenColor();
    void SetBlueColor();
    void SetMagentaColor();
    void SetBlackColor();
    void SetWhiteColor();
    void SetPickerColor();
    void ClosePicker();
    void SetPickerHookleColor();
    void ClosePicker2();

    // ---- Scene references (declared in VisitReferences) ----
    std::vector<GameObject*> upPanelObjects, noAds, booster, challenge, slider;
    GameObject* picker = nullptr;   // where the background picker shows
    GameObject* picker2 = nullptr;  // where the piece picker shows
    Toggle* pickerToggle = nullptr;
    Toggle* picker2Toggle = nullptr;
    bool hasPicker = false;
    bool hasPicker2 = false;
    InputField* moneyInput = nullptr;
    InputField* levelInput = nullptr;
    // The level screen's backdrop, drawn over the camera's background: put away while the panel paints it.
    std::vector<GameObject*> backdrop;

    void VisitReferences(SceneRefVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    // The platform control behind `picker` (null in runs without services).
    static ColorPicker* PickerControl(const char* name);
    void ShowPicker(GameObject* area, const char* name, bool shown);
    void SetFlatColor(int choice);
    void PaintBackground(Color colour);
    void PaintPieces(Color colour);
    void Restore();
    void LoadSavedLevel();
    // Saves "LevelIndex" `n` (and "LEVEL" `level` from the numbered scenes on) and loads it; a build index
    // with no level scene logs one line and changes nothing.
    void GoTo(int n, int level);
};
