/*
 * Builds the store keys whose names depend on a scene, level, booster, button or panel, and lists
 * the fixed ones. Each builder returns a fresh IntKey with default 0 and the full int range; the
 * object holds no stored value, so two calls with the same arguments reach the same row. The store
 * is touched only when a caller uses Get, Set, Has or Delete on the result.
 */
#include "data/SavedKeys.h"

IntKey SavedKeys::MoveCount(int sceneIndex) {
    return IntKey("moveCount" + std::to_string(sceneIndex), 0);
}

IntKey SavedKeys::LevelObject(int level, int pieceIndex) {
    return IntKey(std::to_string(level) + "Object" + std::to_string(pieceIndex), 0);
}

// The id is the whole key name, with no prefix, so it shares one namespace with the fixed keys and
// must differ from them.
IntKey SavedKeys::ChallengeState(const std::string& buttonId) {
    return IntKey(buttonId, 0);
}

IntKey SavedKeys::BoosterStartCount(const std::string& boosterName) {
    return IntKey(boosterName + "StartCount", 0);
}

IntKey SavedKeys::BoosterTutorial(const std::string& boosterName) {
    return IntKey(boosterName + "_Tutorial", 0);
}

IntKey SavedKeys::PopUpFlag(const std::string& name) {
    return IntKey(name, 0);
}

IntKey SavedKeys::PopUpClosedIntoIcon(const std::string& panelName, int iconIndex) {
    return IntKey(panelName + std::to_string(iconIndex), 0);
}

std::vector<SavedKeys::Entry> SavedKeys::FixedKeys() {
    std::vector<Entry> keys;
    // Kept by hand: a key added to the register shows up here only once it is put in the list of
    // its type. Built keys are left out because their names need arguments.
    for (const IntKey& k : {LEVEL,
                            LevelIndex,
                            LevelMode,
                            ObjectCount,
                            Challenge,
                            ChallengeHard,
                            ChallengeButton,
                            HardLock,
                            Tutorial1,
                            Tutorial2,
                            Tutorial_Rotate_Done,
                            Health_Count,
                            UnlimitedHeart,
                            PlayerNoAds,
                            PlayerNoAds_Daily,
                            noAdsPopup,
                            ShowNoAdsOffer,
                            InterCount,
                            InterCountOffer,
                            noAdsDaily_Counter,
                            noadsDaily_showed,
                            Sound,
                            Vibration,
                            RateOk,
                            FirstInit,
                            Booster,
                            EditorChallenge,
                            Ads,
                            UpPanel,
                            Slider,
                            ColorCamera})
        keys.push_back({k.name(), "int"});
    for (const FloatKey& k : {Player_Money, Heart_Timer, UnlimitedHeart_Timer})
        keys.push_back({k.name(), "float"});
    for (const TextKey& k : {Heart_Date, UnlimitedHeart_Time, noAdsDaily_StartTime, noAdsDaily_Time,
                             noAdsDaily_FirstTime, IAP_GrantedTransactions})
        keys.push_back({k.name(), "text"});
    return keys;
}
