// SavedKeys.h -- the register of every value the game keeps in the device store: its name, its type and
// the default most read sites use, and for numbers the range a saved value must lie in (SavedKey.h): a value
// outside reads as the declared default with one line. Presence flags are written with the value the game
// writes (1, 3 or "ok") and only tested with Has(). Keys built from a pattern or from scene data have their
// builders here.
#pragma once

#include <string>
#include <vector>

#include "data/SavedKey.h"

struct SavedKeys {
    // Bounds shared by several keys: the highest level number the map's arithmetic takes, and the longest
    // countdown a saved timer holds (a year).
    static constexpr int kMaxLevel = 1000000;
    static constexpr float kMaxSeconds = 366 * 86400.0f;

    // Level progress.
    static inline const IntKey LEVEL{"LEVEL", 1, 1, kMaxLevel};  // player's level number; 0 at pacing sites
    // Build index of the current regular level; the map checks it against the level scenes.
    static inline const IntKey LevelIndex{"LevelIndex", 3};
    // 0 normal, 1 hard, 2 very hard; another value is checked where it is read.
    static inline const IntKey LevelMode{"LevelMode", 0};
    static inline const IntKey ObjectCount{"ObjectCount", 0, 0, 1000000};
    // "moveCount" + scene index, written 0 on restart and never read.
    static IntKey MoveCount(int sceneIndex);
    // Level number + "Object" + piece index (e.g. "12Object3"); only ever deleted.
    static IntKey LevelObject(int level, int pieceIndex);

    // Challenges.
    static inline const IntKey Challenge{"Challenge", 0};  // one-shot: the next level scene is a challenge
    static inline const IntKey ChallengeHard{"ChallengeHard", 0};
    static inline const IntKey ChallengeButton{"ChallengeButton", 0};
    static inline const IntKey HardLock{"HardLock", 0};
    // A challenge variant's state under its button id from the scene: 0 locked .. 3 completed.
    static IntKey ChallengeState(const std::string& buttonId);

    // Coins, boosters and tutorials.
    static inline const FloatKey Player_Money{"Player_Money", 0.0f, 0.0f, 1e12f};
    static constexpr float kStartingMoney = 1000.0f;  // the game manager's read default
    static IntKey BoosterStartCount(const std::string& boosterName);
    static IntKey BoosterTutorial(const std::string& boosterName);
    static inline const IntKey Tutorial1{"Tutorial1", 0};
    static inline const IntKey Tutorial2{"Tutorial2", 0};
    static inline const IntKey Tutorial_Rotate_Done{"Tutorial_Rotate_Done", 0};

    // Hearts.
    static inline const IntKey Health_Count{"Health_Count", 5, 0, 1000};
    static inline const TextKey Heart_Date{"Heart_Date", ""};
    static inline const FloatKey Heart_Timer{"Heart_Timer", 0.0f, 0.0f, kMaxSeconds};
    static inline const IntKey UnlimitedHeart{"UnlimitedHeart", 0, 0, 1};
    static inline const TextKey UnlimitedHeart_Time{"UnlimitedHeart_Time", ""};
    static inline const FloatKey UnlimitedHeart_Timer{"UnlimitedHeart_Timer", 0.0f, 0.0f, kMaxSeconds};

    // Advertising and ad removal.
    static inline const IntKey PlayerNoAds{"PlayerNoAds", 0};
    static inline const IntKey PlayerNoAds_Daily{"PlayerNoAds_Daily", 0};
    static inline const IntKey noAdsPopup{"noAdsPopup", 0};
    static inline const IntKey ShowNoAdsOffer{"ShowNoAdsOffer", 0};
    static inline const IntKey InterCount{"InterCount", 0};
    static inline const IntKey InterCountOffer{"InterCountOffer", 0};
    static inline const TextKey noAdsDaily_StartTime{"noAdsDaily_StartTime", ""};
    static inline const TextKey noAdsDaily_Time{"noAdsDaily_Time", ""};
    static inline const TextKey noAdsDaily_FirstTime{"noAdsDaily_FirstTime", ""};  // written once, never read
    static inline const IntKey noAdsDaily_Counter{"noAdsDaily_Counter", 0};
    static inline const IntKey noadsDaily_showed{"noadsDaily_showed", 0};

    // Purchases: the store transaction ids whose grant is saved (a JSON list of text), so that a purchase
    // the store delivers again grants nothing twice.
    static inline const TextKey IAP_GrantedTransactions{"IAP_GrantedTransactions", "[]"};

    // Settings, rating and pop-ups.
    static inline const IntKey Sound{"Sound", 1, 0, 1};
    static inline const IntKey Vibration{"Vibration", 1, 0, 1};
    static inline const IntKey RateOk{"RateOk", 0};
    // A pop-up flag named in scene data (opened, icon countdown started, product bought).
    static IntKey PopUpFlag(const std::string& name);
    // A pop-up panel closed into its icon once: panel object name + icon index.
    static IntKey PopUpClosedIntoIcon(const std::string& panelName, int iconIndex);

    // Developer panel (1 shown, 0 hidden; FirstInit by presence; ColorCamera 1 to 6 once chosen).
    static inline const IntKey FirstInit{"FirstInit", 0};
    static inline const IntKey Booster{"Booster", 0};
    static inline const IntKey Ads{"Ads", 0};
    // The challenge group's state: its own key, since "Challenge" tells the next level scene it is a
    // challenge.
    static inline const IntKey EditorChallenge{"EditorChallenge", 0};
    static inline const IntKey UpPanel{"UpPanel", 0};
    static inline const IntKey Slider{"Slider", 0};
    // 0: no background chosen, the level keeps its own (also what a value outside 0..6 reads as).
    static inline const IntKey ColorCamera{"ColorCamera", 0, 0, 6};

    // Every fixed-name key, for checks and tools.
    struct Entry {
        std::string name;
        const char* type;  // "int", "float", "text"
    };
    static std::vector<Entry> FixedKeys();
};
