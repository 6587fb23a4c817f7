// PlatformServicesTest.cpp -- the owner of the run's services: the published instance, shared records and events
// file, settings reaching the services, pickers by name, and the remote file from a flag or the environment.
#include "platform/PlatformServices.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace {
AppSettings TestSettings() {
    return AppSettings::FromJson(Json::parse(R"({"supportAddress": "support@hooklepuzzle.com",
        "packageIdentifier": "com.hooklepuzzle.hookle", "servicesEnvironment": "production",
        "attributionTokens": {"hookle_1kgold": "zfzxn9"}})"),
                                 "test");
}
}  // namespace

TEST(PlatformServices, PublishesItselfWhileAlive) {
    MainThreadQueue queue;
    EXPECT_EQ(PlatformServices::current, nullptr);
    {
        PlatformServices services(queue, TestSettings());
        EXPECT_EQ(PlatformServices::current, &services);
        EXPECT_EQ(services.Settings().AttributionToken("hookle_1kgold"), "zfzxn9");
    }
    EXPECT_EQ(PlatformServices::current, nullptr);
}

TEST(PlatformServices, ServicesShareOneRecordAndTheEventsFile) {
    TempFolder dir;
    std::string path = dir.File("events.jsonl");
    MainThreadQueue queue;
    PlatformServices services(queue, TestSettings(), path);

    services.Analytics().VerifyPurchase({1.99f, "USD", 1.99f, "receipt-text", "hookle_1kgold", "shop"}, nullptr);
    services.Attribution().TrackRevenue(services.Settings().AttributionToken("hookle_1kgold"), 1.99, "USD");
    services.Haptics().Play(HapticPreset::Success);
    services.Ads().Start(false);
    queue.Drain();

    auto& records = services.Recorder().Records();
    ASSERT_EQ(records.size(), 7u);  // verify, revenue, play, start; verdict and the two start notices
    EXPECT_EQ(records[0].params["packageIdentifier"], "com.hooklepuzzle.hookle");
    auto lines = TempFolder::Lines(path);
    ASSERT_EQ(lines.size(), records.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(Json::parse(lines[i]), services.Recorder().ToJson()[i]);
    std::string text = TempFolder::Text(path);
    EXPECT_EQ(text.find("receipt-text"), std::string::npos);
    EXPECT_EQ(text.find("zfzxn9"), std::string::npos);
}

TEST(PlatformServices, PickersAreMadeOncePerName) {
    MainThreadQueue queue;
    PlatformServices services(queue, AppSettings());
    ColorPicker& background = services.Picker("picker");
    EXPECT_EQ(&services.Picker("picker"), &background);
    EXPECT_NE(&services.Picker("picker2"), &background);
    EXPECT_EQ(services.Picker("picker2").Name(), "picker2");
}

TEST(PlatformServices, RemoteFileComesFromTheFlagOrElseTheEnvironment) {
    TempFolder dir;
    std::string fromFlag = dir.Write("flag.json", R"({"Inter_First_Level": 3})");
    std::string fromEnvironment = dir.Write("env.json", R"({"Inter_First_Level": 4})");
    MainThreadQueue queue;
    PlatformServices services(queue, AppSettings());

    unsetenv(PlatformServices::kRemoteFileVariable);
    EXPECT_FALSE(services.LoadRemoteSettings());
    EXPECT_TRUE(services.Analytics().Remote().empty());

    setenv(PlatformServices::kRemoteFileVariable, fromEnvironment.c_str(), 1);
    EXPECT_TRUE(services.LoadRemoteSettings(fromFlag));
    EXPECT_EQ(services.Analytics().GetInt("Inter_First_Level", 6), 3);
    EXPECT_TRUE(services.LoadRemoteSettings());
    EXPECT_EQ(services.Analytics().GetInt("Inter_First_Level", 6), 4);
    unsetenv(PlatformServices::kRemoteFileVariable);
}
