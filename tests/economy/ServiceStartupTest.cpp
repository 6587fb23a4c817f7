// ServiceStartupTest.cpp -- the two start-up components: the services platform started once with the
// scene's environment (a failure is one error line and nothing else), and the remote loader laying remote
// texts over shared records in place (absent text: the project's values; malformed text: untouched, one
// line).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/RemoteSettings.h"
#include "economy/RemoteLoader.h"
#include "economy/ServicesInitializer.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ServiceStartup : public ::testing::Test {
protected:
    Engine engine;
    PlatformServices services{engine.mainThread(), AppSettings()};
};

TEST_F(ServiceStartup, TheServicesPlatformStartsAtCreationWithTheScenesEnvironmentAndNothingWaits) {
    GameObject* object = GameObject::Create("ServicesInitializer");
    object->SetActive(false);  // as in a scene build: the scene sets the field before creation
    object->AddComponent<ServicesInitializer>()->environment = "staging";
    object->SetActive(true);
    EXPECT_EQ(services.Services().State(), ServicesState::Initialising);
    EXPECT_EQ(services.Services().Environment(), "staging");
    engine.Frame(kFrame);
    EXPECT_EQ(services.Services().State(), ServicesState::Initialised);
}

TEST_F(ServiceStartup, AFailedStartIsOneErrorLineEvenAfterItsSceneHasGone) {
    services.Services().SetInitialiseFails("no network");
    GameObject* object = GameObject::Create("ServicesInitializer");
    object->AddComponent<ServicesInitializer>();
    Object::Destroy(object);
    LogCapture log;
    engine.Frame(kFrame);
    EXPECT_EQ(services.Services().State(), ServicesState::Failed);
    EXPECT_EQ(log.Count("Services initialisation failed"), 1u);
    EXPECT_TRUE(log.Contains("no network"));
}

// A shared record as the project holds it.
struct SharedRecord {
    std::vector<int> entries{1, 2, 3};
    int price = 100;
    template <class V>
    void VisitFields(V& v) {
        v.Field("entries", entries);
        v.Field("price", price);
    }
};

struct LoaderCase {
    const char* what;
    const char* remote;  // nullptr: absent
    std::vector<int> entries;
    int price;
    size_t logLines;
};

TEST_F(ServiceStartup, TheRemoteLoaderLaysTheRemoteTextOverTheSharedRecordInPlace) {
    const LoaderCase cases[] = {
        {"absent: the project's values", nullptr, {1, 2, 3}, 100, 0},
        {"a shorter list replaces the whole list", R"({"entries":[7]})", {7}, 100, 0},
        {"members present replace, absent ones stay", R"({"price":250})", {1, 2, 3}, 250, 0},
        {"not JSON: untouched", R"({"price":)", {1, 2, 3}, 100, 1},
        {"a member of the wrong type: untouched, not half-applied",
         R"({"entries":[9],"price":"x"})",
         {1, 2, 3},
         100,
         1},
    };
    const RemoteText& setting = RemoteSettings::Booster_Settings_New;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.remote) services.Analytics().SetRemoteText(setting.name(), c.remote);
        SharedRecord shared;
        const SharedRecord* seenByAnotherComponent = &shared;
        LogCapture log;
        GameObject* object = GameObject::Create("RemoteLoader");
        object->SetActive(false);
        object->AddComponent<RemoteLoader>()->Overwrite(shared, setting);
        object->SetActive(true);
        EXPECT_EQ(seenByAnotherComponent->entries, c.entries);
        EXPECT_EQ(seenByAnotherComponent->price, c.price);
        EXPECT_EQ(log.Lines().size(), c.logLines);
        if (c.logLines) {
            EXPECT_TRUE(log.Contains(setting.name()));
        }
        Object::Destroy(object);
        engine.Frame(kFrame);
    }
}

}  // namespace
