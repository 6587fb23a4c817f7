// LevelMap.cpp -- the map's start-up, its slots and the play button.
#include "progression/LevelMap.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "data/RemoteSettings.h"
#include "data/SavedKeys.h"
#include "economy/InGameShop.h"
#include "economy/NoAdsOffer.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/JsonRecord.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Text.h"
#include "platform/engine/Tweens.h"
#include "progression/HeartSystem.h"
#include "screens/ListEntry.h"
#include "screens/Load.h"
#include "screens/SettingsManager.h"
#include "screens/UIManager.h"

namespace {

// The non-zero values of LevelData::levelModes. They also work as indices: levelSprite is read at
// the mode itself, levelHardSprite at mode - 1 because a normal level has no badge.
constexpr int kHardMode = 1;
constexpr int kVeryHardMode = 2;

// Normal and hard move the label only vertically and keep its x from the scene; very hard also
// centres it at x 0. Any other mode writes the position back unchanged.
void SetLabelPosition(Text* label, int mode) {
    if (!label) return;
    RectTransform* rect = label->GetComponent<RectTransform>();
    if (!rect) return;
    glm::vec2 at = rect->anchoredPosition();
    if (mode == 0) at.y = 0.0f;
    if (mode == kHardMode) at.y = LevelMap::kBadgedLabelY;
    if (mode == kVeryHardMode) at = {0.0f, LevelMap::kBadgedLabelY};
    rect->SetAnchoredPosition(at);
}

}  // namespace

void LevelMap::Awake() {
    Instance = this;
}

// The order matters: the difficulty record is read before the slot modes taken from it, and modes
// and numbers are ready before the badges, icons and labels that show them. The balance is loaded
// before ShowCoins compares against it.
void LevelMap::Start() {
    currentLevel = SavedKeys::LEVEL.Get(1);
    PlayableLevelIndex();  // a saved index that names no level is mended here, once
    LevelSet();
    ApplySlotModes();
    // A player with no saved balance holds the starting coins, as the level screen shows them.
    money = SavedKeys::Player_Money.Get(SavedKeys::kStartingMoney);
    // The current level sits in slot kCurrentSlot, which is 3: at level 10 slot 0 shows 7 and slot
    // 3 shows 10. At level 1 the first three slots get -2 to 0, and Initialize hides them.
    levelNumber.assign(SlotCount(), 0);
    for (size_t i = 0; i < SlotCount(); ++i)
        levelNumber[i] = static_cast<int>(i) + currentLevel - kCurrentSlot;
    ShowBadges();
    Initialize();
    ShowCoins();
    if (HeartSystem* hearts = HeartSystem::instance) {
        hearts->timerTxt2 = heartTimeTxt;
        hearts->healthText2 = heartCountTxt;
        if (heartPanelBtn)
            heartPanelBtn->onClick.AddListener(this, [] {
                // The keeper is looked up at the click instead of being captured, so a keeper
                // destroyed in the meantime is not called.
                if (HeartSystem::instance) HeartSystem::instance->TogglePanel();
            });
        // The labels were lent only just now, so the keeper writes the count, and "MAX" when full,
        // into them at once. A running countdown appears with its next Update.
        hearts->HealthUpdate();
    }
    if (settingsBtn)
        settingsBtn->onClick.AddListener(this, [] {
            if (SettingsManager::Instance) SettingsManager::Instance->OpenSettingsPanel();
        });
    if (coinPanelButton)
        coinPanelButton->onClick.AddListener(this, [] {
            if (InGameShop::Instance) InGameShop::Instance->OpenCoinPanel();
        });
    // The saved flag is asked, not the keeper, so this works without one;
    // HeartSystem::EndUnlimited deletes the key.
    if (SavedKeys::UnlimitedHeart.Has() && SavedKeys::UnlimitedHeart.Get() == 1) ActivateInfiniteHeart();
    // The flag is saved only when the offer is there to open: saved with nothing shown, it would take the
    // offer from the player for good.
    NoAdsOffer* offer = NoAdsOffer::Instance;
    // Only the presence of ShowNoAdsOffer counts, not its value, so the offer opens here once per
    // store.
    if (SavedKeys::InterCount.Get(0) > 0 && !SavedKeys::ShowNoAdsOffer.Has() && offer && offer->noadsPanel) {
        SavedKeys::ShowNoAdsOffer.Set(1);
        offer->noadsPanel->SetActive(true);
    }
}

// The icon list defines how many slots there are; the other slot lists are measured against it and
// may be shorter.
size_t LevelMap::SlotCount() const {
    return levelMapLevelSprite.size();
}

void LevelMap::LevelSet() {
    JsonRecord::ParseOver(levelData, RemoteSettings::LevelDataSettings.Get(),
                          RemoteSettings::LevelDataSettings.name());
}

// A slot whose level has no entry in the record keeps the mode it already had, 0 for one added
// here. The list only grows and ends at least SlotCount() long, which ShowBadges relies on when it
// indexes without a check.
void LevelMap::ApplySlotModes() {
    if (levelMode.size() < SlotCount()) levelMode.resize(SlotCount(), 0);
    for (size_t i = 0; i < SlotCount(); ++i) {
        // The entry of a level is its number less one, hence one more than in levelNumber. At
        // level 10, slot 3 gives 3 + 10 - 4 = 9, the entry of level 10.
        const int k = static_cast<int>(i) + currentLevel - (kCurrentSlot + 1);
        if (k >= 0 && static_cast<size_t>(k) < levelData.levelModes.size())
            levelMode[i] = levelData.levelModes[k];
    }
}

// Badges are only turned on here; a normal level leaves its badge as the scene has it.
void LevelMap::ShowBadges() {
    for (size_t i = 0; i < SlotCount(); ++i) {
        Image* const* badge = ListEntry(levelHardImage, static_cast<int>(i), "levelHardImage");
        if (!badge || !*badge) continue;
        const int mode = levelMode[i];
        if (mode == kHardMode || mode == kVeryHardMode) {
            if (const std::string* sprite = ListEntry(levelHardSprite, mode - 1, "levelHardSprite")) {
                (*badge)->gameObject()->SetActive(true);
                (*badge)->SetSprite(*sprite);
                (*badge)->SetNativeSize();
            }
        }
        if (i < kCurrentSlot) (*badge)->SetMaskable(true);
    }
}

void LevelMap::Initialize() {
    for (size_t i = 0; i < SlotCount(); ++i) {
        const int mode = i < levelMode.size() ? levelMode[i] : 0;
        Image* icon = levelMapLevelSprite[i];
        if (const std::string* sprite = ListEntry(levelSprite, mode, "levelSprite"); sprite && icon) {
            icon->SetSprite(*sprite);
            icon->SetNativeSize();
        }
        Text* const* label = ListEntry(levelMapLevelNumber, static_cast<int>(i), "levelMapLevelNumber");
        // A missing label skips only the text and its position; the icon above has already been
        // set.
        if (!label || !*label) continue;
        if (i < levelNumber.size()) (*label)->SetText(std::to_string(levelNumber[i]));
        SetLabelPosition(*label, mode);
    }
    // The slots of levels below 1 are hidden; from level 4 on every slot keeps its state.
    if (currentLevel <= kCurrentSlot)
        for (int slot = 0; slot < kCurrentSlot; ++slot)
            ShowSlot(slot, slot >= kCurrentSlot + 1 - currentLevel);
}

// Initialize calls this at low levels. At level 2 the limit is 3 + 1 - 2 = 2, so slots 0 and 1
// (levels -1 and 0) are hidden and slot 2 (level 1) is shown.
void LevelMap::ShowSlot(size_t slot, bool shown) {
    if (slot < SlotCount() && levelMapLevelSprite[slot])
        levelMapLevelSprite[slot]->gameObject()->SetActive(shown);
}

void LevelMap::OpenLevel() {
    // Unlimited periods need no test of their own: starting one fills the count and SetHeartCount
    // spends nothing while it runs. No heart is spent here, and without a keeper the level simply
    // opens.
    if (HeartSystem::instance && HeartSystem::instance->healthCount <= 0) {
        HeartSystem::instance->TogglePanel();
        return;
    }
    // The mode belongs to the player's level number, while the scene to load comes from the
    // separate LevelIndex. It is saved before the load so that the next scene can find it.
    const int mode = levelMode.size() > kCurrentSlot ? levelMode[kCurrentSlot] : 0;
    SavedKeys::LevelMode.Set(mode);
    SceneManager::LoadScene(PlayableLevelIndex());
}

// The replacement for a bad index is written back, so the check in Start normally leaves OpenLevel
// a valid one. With no engine present the scene list cannot be asked, and both the saved index and
// the return level are taken without that test.
int LevelMap::PlayableLevelIndex() {
    const int saved = SavedKeys::LevelIndex.Get(Load::kFirstLevelIndex);
    // Only a registered scene at or past the first level's build index is a level (below it: the boot
    // scene and the map). A store written by a build with more levels, or damaged, names something else.
    const bool isLevel =
        saved >= Load::kFirstLevelIndex && (!Engine::current || Engine::current->scenes().Has(saved));
    if (isLevel) return saved;
    // The return level, as past the last level; a build without it plays on from its first level.
    int level = UIManager::kReturnLevel;
    if (Engine::current && !Engine::current->scenes().Has(level)) level = Load::kFirstLevelIndex;
    Log::Warning(fmt::format("LevelMap: saved \"{}\" {} names no level scene; playing on from level scene {}",
                             SavedKeys::LevelIndex.name(), saved, level));
    SavedKeys::LevelIndex.Set(level);
    return level;
}

void LevelMap::OpenSuper() {
    if (InGameShop::Instance) InGameShop::Instance->OpenSuper();
}

void LevelMap::OpenVip() {
    if (InGameShop::Instance) InGameShop::Instance->OpenVip();
}

void LevelMap::SetCoinText(float amount) {
    // Added to the saved balance, not to the money field, so coins saved elsewhere since Start are
    // kept. An amount of 0 just refreshes the label, as HeartSystem::HeartBuyCoin does after
    // paying.
    money = SavedKeys::Player_Money.Get(SavedKeys::kStartingMoney) + amount;
    SavedKeys::Player_Money.Set(money);
    // A count-up still running from ShowCoins would otherwise overwrite the new balance on its
    // next step.
    TweenEngine::Current().Kill(this);
    WriteCoins(money);
}

void LevelMap::ShowCoins() {
    // Taking the start value also clears it, so one gain is counted up only once. Without a start
    // value, or with one not below the balance, the balance is written directly.
    const std::optional<float> from = std::exchange(countCoinsFrom, std::nullopt);
    if (!from || !(*from < money)) {
        WriteCoins(money);
        return;
    }
    // This also sets shownCoins_, which the tween reads as its starting point.
    WriteCoins(*from);
    Tweens::To<float>(
        this, [this] { return shownCoins_; }, [this](const float& v) { WriteCoins(v); }, money,
        kCoinCountSeconds)
        .SetEase(Ease::OutQuad);
}

// With a balance of 120.5, a step at 118.7 shows 119 and the last one shows 120.5. The value is
// stored even without a label, since the tween reads it back.
void LevelMap::WriteCoins(float shown) {
    shownCoins_ = shown;
    // Whole coins while counting; the balance itself, as saved, once there.
    if (coinText) coinText->SetText(UIManager::MoneyText(shown >= money ? money : std::round(shown)));
}

// Reached both from Start and from a period beginning while the map is open. The time label is not
// touched, because the keeper writes the remaining unlimited time into it.
void LevelMap::ActivateInfiniteHeart() {
    if (infiniteHeartIcon) infiniteHeartIcon->SetActive(true);
    if (heartCountTxt) heartCountTxt->gameObject()->SetActive(false);
    if (heartPanelBtn) heartPanelBtn->gameObject()->SetActive(false);
}

void LevelMap::VisitReferences(SceneRefVisitor& v) {
    // The three lists are built from the same slot numbering and length, so one index means the
    // same slot in each of them.
    v.List("levelMapLevelSprite", levelMapLevelSprite, SceneRefs::Numbered("slot{}", kSlots));
    v.List("levelMapLevelNumber", levelMapLevelNumber, SceneRefs::Numbered("slot{}/number", kSlots));
    v.List("levelHardImage", levelHardImage, SceneRefs::Numbered("slot{}/badge", kSlots));
    v.Ref("coinText", coinText);
    v.Ref("settingsBtn", settingsBtn);
    v.Ref("heartPanelBtn", heartPanelBtn);
    v.Ref("heartCountTxt", heartCountTxt);
    v.Ref("infiniteHeartIcon", infiniteHeartIcon);
    v.Ref("heartTimeTxt", heartTimeTxt);
    v.Ref("coinPanelButton", coinPanelButton);
}
