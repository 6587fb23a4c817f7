// Remote settings read through the register: served values, defaults when absent or of another kind, and
// defaults when no services run at all.
#include "data/RemoteSettings.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/PlatformServices.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"

namespace {

// Each setting is a static object that finds its served value through whichever PlatformServices
// is current. With none alive, Get() gives the declared default, or the read site's own if it
// passes one. The fixture brings services up, SetRemote feeds their analytics part, and the same
// settings then answer with the served values.
TEST(RemoteSettingsTest, WithoutServicesEveryReadGivesItsDefault) {
    ASSERT_EQ(PlatformServices::current, nullptr);
    EXPECT_EQ(RemoteSettings::OffsetMoveCount.Get(), 40);
    EXPECT_EQ(RemoteSettings::RotateSpeed.Get(), 75.0f);
    EXPECT_TRUE(RemoteSettings::AdsFirstInterEnable.Get());
    EXPECT_EQ(RemoteSettings::TimeDataSettings.Get(), "");
    EXPECT_EQ(RemoteSettings::RateUs_Level.Get(7), 7) << "a read site's own default wins";
}

class RemoteSettingsServedTest : public ::testing::Test {
protected:
    MainThreadQueue queue;
    // Members are built in order, so the queue exists before the services take it and goes away
    // after them.
    PlatformServices services{queue, AppSettings{}};
    AnalyticsService& analytics = services.Analytics();
};

TEST_F(RemoteSettingsServedTest, ServedValuesReplaceDefaultsOfEachKind) {
    // Zero is a served value like the others and must not be taken for an absent one, which would
    // read as 40.
    analytics.SetRemote("OffsetMoveCount", 0);
    analytics.SetRemote("Inter_Frequency", 12.5);
    analytics.SetRemote("RateUs_Active", true);
    analytics.SetRemote("TimeDataSettings", R"({"seconds":[0,90]})");
    EXPECT_EQ(RemoteSettings::OffsetMoveCount.Get(), 0);
    EXPECT_EQ(RemoteSettings::Inter_Frequency.Get(), 12.5f);
    EXPECT_TRUE(RemoteSettings::RateUs_Active.Get());
    EXPECT_EQ(RemoteSettings::TimeDataSettings.Get(), R"({"seconds":[0,90]})");
    EXPECT_EQ(RemoteSettings::RateUs_Level.Get(), 5) << "absent settings keep their defaults";
}

TEST_F(RemoteSettingsServedTest, AValueOfAnotherKindGivesTheDefaultWithOneLineNamingTheSetting) {
    LogCapture log;
    analytics.SetRemote("X2ValueLevel", "fourteen");
    analytics.SetRemote("LevelUp", Json::array({1, 2}));
    EXPECT_EQ(RemoteSettings::X2ValueLevel.Get(), 14);
    EXPECT_FALSE(RemoteSettings::LevelUp.Get());
    EXPECT_EQ(log.Count("X2ValueLevel"), 1u);
    EXPECT_EQ(log.Count("LevelUp"), 1u);
}

TEST(RemoteSettingsNamesTest, NamesAreUniqueAndMatchTheirSettings) {
    const std::vector<std::string> names = RemoteSettings::Names();
    // The set drops repeats, so equal sizes prove that no name is listed twice.
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
    EXPECT_TRUE(unique.contains("orvel_banner_active"));
    EXPECT_TRUE(unique.contains("Booster_Settings_New"));
}

}  // namespace
