// SpecialEditor.cpp -- the developer panel's operations: group visibility with saved states, level jumps,
// coins and unlocks, ads off and on, and the background and piece colours with their two pickers.
#include "devtools/SpecialEditor.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "data/SavedKeys.h"
#include "economy/AdManager.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "level/UProfil.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Log.h"
#include "platform/engine/PieceLook.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Toggle.h"
#include "progression/ChallengeManager.h"
#include "screens/UIManager.h"

namespace {

constexpr int kPickedColour = 6;            // "ColorCamera": the background picker's colour
// Passed to Get in place of the key's declared default 3, so with no saved index the next and
// previous steps count from 2.
constexpr int kPanelLevelIndexDefault = 2;  // what the panel reads when no level is saved
constexpr const char* kBackgroundPicker = "picker";
constexpr const char* kPiecePicker = "picker2";

// A group's state: the panel has been used ("FirstInit"), and the group is shown (1) or hidden (0).
void SaveGroup(const IntKey& key, bool shown) {
    // After the first use of one group button, Restore applies all five groups at the next start.
    // A group whose own key was never written reads 0 there and is hidden.
    SavedKeys::FirstInit.Set(1);
    key.Set(shown ? 1 : 0);
}

Color ToColor(const PickerColor& c) {
    return Color(c.r, c.g, c.b, c.a);
}

// A field's text without the spaces a person may type around a number.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // At least one other character exists here, so the backward search cannot fail. For " 12 " the
    // first is at 1 and the last at 2, giving a length of 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// ---- Rules ---------------------------------------------------------------------------------------------

Color SpecialEditor::CameraColor(int choice) {
    switch (choice) {
        case 1:
            return Color(0.0f, 177 / 255.0f, 64 / 255.0f, 0.0f);
        case 2:
            return Color(0.0f, 0.0f, 1.0f, 0.0f);
        case 3:
            return Color(1.0f, 0.0f, 1.0f, 0.0f);
        case 4:
            return Color(0.0f, 0.0f, 0.0f, 0.0f);
        // White is choice 5, but every other number lands here too, so callers check the range
        // first where 0 or 6 means something else.
        default:
            return Color(1.0f, 1.0f, 1.0f, 0.0f);
    }
}

int SpecialEditor::NextIndex(int index) {
    // The upper end is tested before 1 is added, so a huge saved index, which the key's range
    // allows, cannot overflow; an index below the first level is raised to it.
    return index >= kLastLevelIndex - 1 ? kLastLevelIndex : std::max(index + 1, kFirstLevelIndex);
}

int SpecialEditor::PreviousIndex(int index) {
    // Only the lower end is held here; for an index past the last level, GoTo still checks that
    // the scene exists.
    return std::max(index - 1, kFirstLevelIndex);
}

int SpecialEditor::LoadIndex(int k) {
    // Level k sits at build index k + 1, so level 5 is scene 6 where the limits allow it;
    // NextLevel and PreviousLevel use the reverse, n - 1.
    return std::clamp(k + 1, kFirstLevelIndex, kLastLevelIndex);
}

std::optional<int> SpecialEditor::ParseLevel(const std::string& text) {
    const std::string t = Trimmed(text);
    int k = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), k);
    // The whole text must be consumed, so "12a" is refused, as are "+5", which from_chars does not
    // take, a number too big for int, and anything below 1.
    if (t.empty() || error != std::errc() || end != t.data() + t.size() || k < 1) return std::nullopt;
    return k;
}

std::optional<float> SpecialEditor::ParseAmount(const std::string& text) {
    const std::string t = Trimmed(text);
    // strtof rather than from_chars: the browser build's C++ library has no float from_chars. The game never
    // sets a locale, so the decimal point is '.'.
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    const float amount = std::strtof(t.c_str(), &end);
    // The end test refuses "12abc"; the finite test refuses "inf", "nan" and values such as "1e50"
    // that overflow to infinity. A negative amount passes.
    if (end != t.c_str() + t.size() || !std::isfinite(amount)) return std::nullopt;
    return amount;
}

// ---- Scene references ----------------------------------------------------------------------------------

void SpecialEditor::VisitReferences(SceneRefVisitor& v) {
    // The groups a recording may want out of the picture: the level screen's top bar, booster row, no-ads
    // button and hard-challenge progress, and the challenge entry, which challenge scenes do not have.
    v.List("upPanelObjects", upPanelObjects, {"upPanelImage"});
    v.List("noAds", noAds, {"noAdsBtn"});
    v.List("booster", booster, {"boosterBG"});
    v.List("challenge", challenge, {"challengeBtn"}, {.optional = true});
    v.List("slider", slider, {"hardSliderPanel"});
    v.Ref("picker", picker);
    v.Ref("picker2", picker2);
    v.Ref("pickerToggle", pickerToggle);
    v.Ref("picker2Toggle", picker2Toggle);
    v.Ref("moneyInput", moneyInput);
    v.Ref("levelInput", levelInput);
    v.List("backdrop", backdrop, {"backGroundImage", "backGroundImage2"});
}

// ---- Creation and the frame ----------------------------------------------------------------------------

void SpecialEditor::Start() {
    Restore();
}

void SpecialEditor::Restore() {
    // Without this test a device where the panel was never used would read 0 for each group and
    // hide them all; as it is, the scene's own visibility stays.
    if (SavedKeys::FirstInit.Has()) {
        // The On and Off calls also write the state back, so a saved value other than 1 becomes 0
        // here.
        SavedKeys::Booster.Get() == 1 ? OnBooster() : OffBooster();
        SavedKeys::Ads.Get() == 1 ? OnNoAds() : OffNoAds();
        SavedKeys::EditorChallenge.Get() == 1 ? OnChallenge() : OffChallenge();
        SavedKeys::UpPanel.Get() == 1 ? OnUpPanel() : OffUpPanel();
        SavedKeys::Slider.Get() == 1 ? OnSlider() : OffSlider();
    }
    // 0 (none chosen yet, or a garbled value): the level keeps its own background.
    const int choice = SavedKeys::ColorCamera.Get();
    if (choice >= 1 && choice <= 5) {
        PaintBackground(CameraColor(choice));
    } else if (choice == kPickedColour) {
        // Only the choice 6 is saved, not the colour, so the paint comes from whatever the picker
        // holds now. It happens once: hasPicker is not set, so Update does not follow the picker
        // until SetPickerColor turns it on.
        if (ColorPicker* control = PickerControl(kBackgroundPicker))
            PaintBackground(ToColor(control->Color()));
    }
}

void SpecialEditor::Update() {
    // The open controls follow their areas of the panel, wherever the layout puts them.
    for (auto [area, name] : {std::pair{picker, kBackgroundPicker}, std::pair{picker2, kPiecePicker}}) {
        ColorPicker* control = PickerControl(name);
        const RectTransform* rect = area ? area->GetComponent<RectTransform>() : nullptr;
        // A hidden area is skipped, so its control keeps the last rectangle until the area is
        // shown again.
        if (control && rect && area->activeInHierarchy()) {
            const Rect r = rect->screenRect();
            control->SetArea({r.x, r.y, r.width, r.height});
        }
    }
    // One target is painted per frame, the background first. With both pickers on, the pieces keep
    // their colour until hasPicker is cleared.
    if (hasPicker) {
        if (ColorPicker* control = PickerControl(kBackgroundPicker))
            PaintBackground(ToColor(control->Color()));
    } else if (hasPicker2) {
        if (ColorPicker* control = PickerControl(kPiecePicker)) PaintPieces(ToColor(control->Color()));
    }
}

// ---- Group visibility ----------------------------------------------------------------------------------

void SpecialEditor::EnableObjectInList(const std::vector<GameObject*>& objects) {
    for (GameObject* o : objects)
        if (o) o->SetActive(true);
}

void SpecialEditor::DisableObjectInList(const std::vector<GameObject*>& objects) {
    for (GameObject* o : objects)
        if (o) o->SetActive(false);
}

void SpecialEditor::OnBooster() {
    // The state is saved before the objects are touched, and so it is in the other groups, so it
    // carries over to the next scene even if this one lacks the objects.
    SaveGroup(SavedKeys::Booster, true);
    EnableObjectInList(booster);
}
void SpecialEditor::OffBooster() {
    SaveGroup(SavedKeys::Booster, false);
    DisableObjectInList(booster);
}
void SpecialEditor::OnNoAds() {
    // This group is only the no-ads button's visibility; whether ads run is changed by ClearOnAds
    // and ClearOffAds.
    SaveGroup(SavedKeys::Ads, true);
    EnableObjectInList(noAds);
}
void SpecialEditor::OffNoAds() {
    SaveGroup(SavedKeys::Ads, false);
    DisableObjectInList(noAds);
}
void SpecialEditor::OnChallenge() {
    // In a challenge scene the list may hold nothing to switch; the choice is still saved for the
    // next regular level.
    SaveGroup(SavedKeys::EditorChallenge, true);
    EnableObjectInList(challenge);
}
void SpecialEditor::OffChallenge() {
    SaveGroup(SavedKeys::EditorChallenge, false);
    DisableObjectInList(challenge);
}
void SpecialEditor::OnUpPanel() {
    SaveGroup(SavedKeys::UpPanel, true);
    EnableObjectInList(upPanelObjects);
}
void SpecialEditor::OffUpPanel() {
    SaveGroup(SavedKeys::UpPanel, false);
    DisableObjectInList(upPanelObjects);
}
void SpecialEditor::OnSlider() {
    SaveGroup(SavedKeys::Slider, true);
    EnableObjectInList(slider);
}
void SpecialEditor::OffSlider() {
    SaveGroup(SavedKeys::Slider, false);
    DisableObjectInList(slider);
}

// ---- Level navigation ----------------------------------------------------------------------------------

void SpecialEditor::NextLevel() {
    // At the last index the step returns that same index, so the last scene is loaded again rather
    // than wrapping round. Otherwise a saved 7 gives scene 8 and level number 7, limits
    // permitting.
    const int n = NextIndex(SavedKeys::LevelIndex.Get(kPanelLevelIndexDefault));
    GoTo(n, n - 1);
}

void SpecialEditor::PreviousLevel() {
    const int n = PreviousIndex(SavedKeys::LevelIndex.Get(kPanelLevelIndexDefault));
    GoTo(n, n - 1);
}

void SpecialEditor::LoadLevel() {
    if (!levelInput) return;
    const std::optional<int> k = ParseLevel(levelInput->text());
    if (!k) {
        Log::Warning(
            fmt::format("Developer panel: \"{}\" is no level number; nothing loaded", levelInput->text()));
        // The field keeps the refused text so it can be corrected; after an accepted number it is
        // cleared, even when GoTo finds no scene.
        return;
    }
    const int n = LoadIndex(*k);
    // The typed number goes along, not n - 1: past the last level the scene is clamped while the
    // level number stays as typed.
    GoTo(n, *k);
    levelInput->SetText("");
}

void SpecialEditor::GoTo(int n, int level) {
    // Checked before anything is saved, so a refused jump leaves both the level number and the
    // saved index as they were. Without a running engine the check is skipped.
    if (Engine::current && !Engine::current->scenes().Has(n)) {
        Log::Warning(fmt::format("Developer panel: no level scene has build index {}; nothing loaded", n));
        return;
    }
    // For scenes up to kNumberedFrom the player's level number is left alone; only the index
    // moves.
    if (n > kNumberedFrom) SavedKeys::LEVEL.Set(level);
    // Must come before LoadSavedLevel, which takes no argument and reads the index back from the
    // store.
    SavedKeys::LevelIndex.Set(n);
    LoadSavedLevel();
}

void SpecialEditor::LoadSavedLevel() {
    SceneManager::LoadScene(SavedKeys::LevelIndex.Get(kPanelLevelIndexDefault));
}

// ---- Economy and unlocks -------------------------------------------------------------------------------

void SpecialEditor::AddCurrency() {
    if (!moneyInput) return;
    const std::optional<float> amount = ParseAmount(moneyInput->text());
    if (!amount) {
        Log::Warning(
            fmt::format("Developer panel: \"{}\" is no amount of coins; nothing added", moneyInput->text()));
        return;
    }
    if (GameManager::instance) GameManager::instance->SetMoney(*amount);
    moneyInput->SetText("");
}

void SpecialEditor::UnlockChallenge() {
    if (ChallengeManager::instance) ChallengeManager::instance->UnlockChallenge();
}

void SpecialEditor::ClearAllPlayerPref() {
    // FirstInit and ColorCamera go too, so the next Restore leaves the groups and the background
    // as the scene has them. Objects already hidden or painted in this scene do not change.
    Prefs::DeleteAll();
}

// ---- Advertising ---------------------------------------------------------------------------------------

void SpecialEditor::ClearOnAds() {
    SavedKeys::PlayerNoAds.Set(1);
    // The ad manager takes its banner frame down and asks the service to hide and destroy the banner.
    if (AdManager::instance) AdManager::instance->RemoveAllAds();
    if (UIManager* screen = UIManager::instance) {
        // The level screen is already up, so its button and panel are hidden directly instead of
        // waiting for the next load.
        if (screen->noAdsBtn) screen->noAdsBtn->SetActive(false);
        if (screen->noAdsPanel) screen->noAdsPanel->SetActive(false);
    }
}

void SpecialEditor::ClearOffAds() {
    // Deleted rather than set to 0, because a test by presence would still find a saved 0.
    SavedKeys::PlayerNoAds.Delete();
    if (UIManager* screen = UIManager::instance)
        if (screen->noAdsBtn) screen->noAdsBtn->SetActive(true);
    if (AdManager* ads = AdManager::instance) {
        // Ads on again in this run too: the removal above would otherwise keep refusing every interstitial.
        ads->hasNoAds = false;
        ads->SpecialEditor();
    }
}

// ---- Colours -------------------------------------------------------------------------------------------

ColorPicker* SpecialEditor::PickerControl(const char* name) {
    // The control belongs to the platform services, so callers must not delete it, and must expect
    // null when no services run.
    return PlatformServices::current ? &PlatformServices::current->Picker(name) : nullptr;
}

void SpecialEditor::ShowPicker(GameObject* area, const char* name, bool shown) {
    if (area) area->SetActive(shown);
    if (ColorPicker* control = PickerControl(name)) {
        // The state tests make repeated calls harmless: SetFlatColor, for one, asks to close a
        // picker that may never have been opened.
        if (shown && !control->IsOpen()) control->Open();
        if (!shown && control->IsOpen()) control->Close();
    }
}

void SpecialEditor::PaintBackground(Color colour) {
    if (Camera* camera = Camera::main()) camera->backgroundColor = {colour.r, colour.g, colour.b, colour.a};
    // The backdrop pictures are switched off so the camera's colour shows. Nothing here switches
    // them on again, so a level's own background returns only with a newly loaded scene.
    DisableObjectInList(backdrop);
}

void SpecialEditor::PaintPieces(Color colour) {
    LevelManager* level = LevelManager::Instance;
    if (!level || !level->levelObjectParent) return;
    const Transform& root = level->levelObjectParent->transform();
    for (size_t i = 0; i < root.childCount(); ++i) {
        const Transform* slot = root.GetChild(i);
        // Pieces are two levels down, each the first child of a slot under the level parent; a
        // slot with no child has nothing to paint.
        if (!slot || slot->childCount() == 0) continue;
        GameObject* piece = slot->GetChild(0)->gameObject();
        // A first child without UProfil is not treated as a piece and keeps its colour.
        if (!piece->GetComponent<UProfil>()) continue;
        if (PieceLook* look = piece->GetComponent<PieceLook>())
            look->colour = {colour.r, colour.g, colour.b, colour.a};
    }
}

void SpecialEditor::SetFlatColor(int choice) {
    SavedKeys::ColorCamera.Set(choice);
    PaintBackground(CameraColor(choice));
    // Cleared so that the next Update does not paint the picker's colour over the flat one just
    // chosen.
    hasPicker = false;
    ShowPicker(picker, kBackgroundPicker, false);
}

void SpecialEditor::SetGreenColor() {
    SetFlatColor(1);
}
void SpecialEditor::SetBlueColor() {
    SetFlatColor(2);
}
void SpecialEditor::SetMagentaColor() {
    SetFlatColor(3);
}
void SpecialEditor::SetBlackColor() {
    SetFlatColor(4);
}
void SpecialEditor::SetWhiteColor() {
    SetFlatColor(5);
}

void SpecialEditor::SetPickerColor() {
    // A call made while the toggle is off does nothing, so switching it off cannot reopen the
    // picker or overwrite a saved flat colour with 6.
    if (!pickerToggle || !pickerToggle->isOn()) return;
    SavedKeys::ColorCamera.Set(kPickedColour);
    hasPicker = true;
    ShowPicker(picker, kBackgroundPicker, true);
}

void SpecialEditor::ClosePicker() {
    // Stops the painting only: the background keeps its last colour and the saved choice stays 6.
    hasPicker = false;
    if (pickerToggle) pickerToggle->SetIsOn(false);
    ShowPicker(picker, kBackgroundPicker, false);
}

void SpecialEditor::SetPickerHookleColor() {
    if (!picker2Toggle || !picker2Toggle->isOn()) return;
    // Nothing is saved for the pieces and Restore has no step for them, so their picked colour
    // does not carry over to the next scene.
    hasPicker2 = true;
    ShowPicker(picker2, kPiecePicker, true);
}

void SpecialEditor::ClosePicker2() {
    // Update stops repainting from here on, and the pieces keep the last colour they were given.
    hasPicker2 = false;
    if (picker2Toggle) picker2Toggle->SetIsOn(false);
    ShowPicker(picker2, kPiecePicker, false);
}
