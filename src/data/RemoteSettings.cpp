// RemoteSettings.cpp -- the list of remote setting names.
#include "data/RemoteSettings.h"

std::vector<std::string> RemoteSettings::Names() {
    return {OffsetMoveCount.name(),
            TimeDataSettings.name(),
            RotateSpeed.name(),
            Booster_Settings_New.name(),
            Live_Settings.name(),
            LevelDataSettings.name(),
            Challenge_Level_Settings.name(),
            SpecialEditor.name(),
            X2ValueLevel.name(),
            CloseNoAdsShopItems.name(),
            AdsFirstInterEnable.name(),
            LevelUp.name(),
            NoAdsPopupLevel.name(),
            noAdsEnabled.name(),
            Inter_First_Level.name(),
            Inter_Frequency.name(),
            NoAdsLevelSettings.name(),
            orvel_banner_active.name(),
            RateUs_Active.name(),
            RateUs_Level.name()};
}
