// LevelMap.h -- the screen between levels: a row of level slots around the player's current level with their
// difficulty icons and badges, the coin balance, the hearts, and the play button that opens the current level
// with its difficulty saved as "LevelMode".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"
#include "progression/LevelData.h"

class Button;
class GameObject;
class Image;
class Text;

class LevelMap : public Component {
public:
    // The map now shown; each new map replaces it.
    static inline Published<LevelMap> Instance;
    // The row of level slots, "slot0" to "slot6"; slot 3 holds the current level, slots 0 to 2 the three
    // before it.
    static constexpr int kSlots = 7;
    static constexpr int kCurrentSlot = 3;
    // The number label's height for hard and very hard icons.
    static constexpr float kBadgedLabelY = -37.8f;
    // The balance shown before the coins of a level just won were credited: the next map counts its coin
    // label up from it to the balance, once, so that the player sees the gain arrive.
    static inline std::optional<float> countCoinsFrom;
    static constexpr float kCoinCountSeconds = 0.8f;

    // Opens the current level, or the heart panel when no heart is left.
    void OpenLevel();
    // The coin shop's offer panel with its super or VIP bundle.
    void OpenSuper();
    void OpenVip();
    // Lays the remote "LevelDataSettings" over `levelData`.
    void LevelSet();
    // Draws the slot icons and number labels and hides the slots of levels below 1.
    void Initialize();
    // Adds `amount` to the saved coins and shows the new balance.
    void SetCoinText(float amount);
    // Shows the unlimited-hearts icon instead of the heart count and button.
    void ActivateInfiniteHeart();

    std::vector<std::string> levelSprite;      // icon per mode (3)
    std::vector<Image*> levelHardImage;        // badge per slot
    std::vector<std::string> levelHardSprite;  // badge for mode 1 and mode 2
    std::vector<Image*> levelMapLevelSprite;   // icon per slot; its size is the slot count
    std::vector<int> levelMode;                // per slot
    std::vector<int> levelNumber;              // per slot
    std::vector<Text*> levelMapLevelNumber;    // per slot
    int currentLevel = 1;
    Text* coinText = nullptr;
    float money = 0.0f;
    Button* settingsBtn = nullptr;
    LevelData levelData;
    Button* heartPanelBtn = nullptr;
    Text* heartCountTxt = nullptr;
    GameObject* infiniteHeartIcon = nullptr;
    Text* heartTimeTxt = nullptr;
    Button* coinPanelButton = nullptr;

    void Awake() override;
    void VisitReferences(SceneRefVisitor& v) override;
    void Start() override;

private:
    // The saved "LevelIndex" when it names a level scene; otherwise the return level, saved, with one line.
    int PlayableLevelIndex();
    // Writes the balance to the coin label, counted up from `countCoinsFrom` when that is below it.
    void ShowCoins();
    void WriteCoins(float shown);
    void ApplySlotModes();
    void ShowBadges();
    void ShowSlot(size_t slot, bool shown);
    size_t SlotCount() const;

    float shownCoins_ = 0.0f;  // what the coin label reads while it counts
};
