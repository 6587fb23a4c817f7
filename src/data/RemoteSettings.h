// RemoteSettings.h -- the register of every remote setting the game reads: its name, its kind and its
// default. Text settings carry a record as JSON; the component that owns the record says whether the text
// replaces it or is laid over it (JsonRecord), and an empty text leaves the record as it was.
#pragma once

#include <string>
#include <vector>

#include "data/RemoteSetting.h"

struct RemoteSettings {
    // Level play.
    static inline const RemoteInt OffsetMoveCount{"OffsetMoveCount", 40};  // extra moves, percent of pieces
    static inline const RemoteText TimeDataSettings{"TimeDataSettings", ""};  // level clock record
    static inline const RemoteFloat RotateSpeed{"RotateSpeed", 75.0f};        // cluster turning rate
    static inline const RemoteText Booster_Settings_New{"Booster_Settings_New", ""};
    static inline const RemoteText Live_Settings{"Live_Settings", ""};
    static inline const RemoteText LevelDataSettings{"LevelDataSettings", ""};  // per-level difficulty
    static inline const RemoteText Challenge_Level_Settings{"Challenge_Level_Settings", ""};

    // Level screen.
    static inline const RemoteBool SpecialEditor{"SpecialEditor", false};  // shows the developer panel
    static inline const RemoteInt X2ValueLevel{"X2ValueLevel", 14};  // first level keeping the x2 button
    static inline const RemoteBool CloseNoAdsShopItems{"CloseNoAdsShopItems", false};
    static inline const RemoteBool AdsFirstInterEnable{"AdsFirstInterEnable", true};
    static inline const RemoteBool LevelUp{"LevelUp", false};  // shows the level-skip control

    // Ad removal and advertising.
    static inline const RemoteInt NoAdsPopupLevel{"NoAdsPopupLevel", 4};
    static inline const RemoteBool noAdsEnabled{"noAdsEnabled", true};  // decides only a debug line
    static inline const RemoteInt Inter_First_Level{"Inter_First_Level", 6};
    static inline const RemoteFloat Inter_Frequency{"Inter_Frequency", 60.0f};  // interstitial cool-down, s
    static inline const RemoteText NoAdsLevelSettings{"NoAdsLevelSettings", ""};
    static inline const RemoteBool orvel_banner_active{"orvel_banner_active", true};

    // Rating prompt.
    static inline const RemoteBool RateUs_Active{"RateUs_Active", false};
    static inline const RemoteInt RateUs_Level{"RateUs_Level", 5};

    // Calls `visit` with every setting, in register order; the one list the tools, the developer overlay and
    // the tests walk.
    template <class Visit>
    static void ForEach(Visit&& visit) {
        visit(OffsetMoveCount);
        visit(TimeDataSettings);
        visit(RotateSpeed);
        visit(Booster_Settings_New);
        visit(Live_Settings);
        visit(LevelDataSettings);
        visit(Challenge_Level_Settings);
        visit(SpecialEditor);
        visit(X2ValueLevel);
        visit(CloseNoAdsShopItems);
        visit(AdsFirstInterEnable);
        visit(LevelUp);
        visit(NoAdsPopupLevel);
        visit(noAdsEnabled);
        visit(Inter_First_Level);
        visit(Inter_Frequency);
        visit(NoAdsLevelSettings);
        visit(orvel_banner_active);
        visit(RateUs_Active);
        visit(RateUs_Level);
    }

    // Every setting's name, in register order.
    static std::vector<std::string> Names();
};
