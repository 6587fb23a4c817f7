// The shared boot: which scene a session starts on, and a teardown in which the game's components still reach
// the services as they quit, and after which no link reaches the host's opener.
#include "app/GameSession.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/PlatformServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace {

GameSession::SceneRegistrar Scenes(std::initializer_list<int> indexes) {
    std::vector<int> list(indexes);
    return [list](SceneManager& scenes) {
        for (int index : list) scenes.Register(index, "Scene" + std::to_string(index), [] {});
    };
}

// Records, as the engine quits, whether the services were still there.
struct QuitProbe : Component {
    bool* servicesAtQuit = nullptr;
    void OnApplicationQuit() override { *servicesAtQuit = PlatformServices::current != nullptr; }
};

TEST(GameSessionTest, StartsOnTheLowestRegisteredSceneAndOnNoneWithoutScenes) {
    const struct {
        std::vector<GameSession::SceneRegistrar> registrars;
        int start;
    } cases[] = {
        {{}, -1},
        {{Scenes({7, 3})}, 3},
        {{Scenes({5}), Scenes({0, 2})}, 0},
        {{Scenes({-1})}, -1},  // reachable by name only
    };
    for (const auto& c : cases) {
        GameSession session({.storePath = ":memory:"}, c.registrars);
        EXPECT_EQ(session.StartScene(), c.start);
    }
}

TEST(GameSessionTest, TearsTheEngineDownBeforeTheServicesAndTakesItsLinkOpenerAway) {
    bool servicesAtQuit = false;
    std::vector<std::string> opened;
    const auto scene = [&servicesAtQuit](SceneManager& scenes) {
        scenes.Register(0, "Probe", [&servicesAtQuit] {
            GameObject::Create("probe")->AddComponent<QuitProbe>()->servicesAtQuit = &servicesAtQuit;
        });
    };
    {
        GameSession session({.storePath = ":memory:",
                             .openLink = [&opened](const std::string& url) { opened.push_back(url); }},
                            {scene});
        session.engine().LoadSceneNow(session.StartScene());
        EXPECT_EQ(PlatformServices::current, &session.services());
        Application::OpenURL("https://example.org/a");
    }
    Application::OpenURL("https://example.org/b");
    EXPECT_TRUE(servicesAtQuit) << "components quit while the services still live";
    EXPECT_EQ(PlatformServices::current, nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a"});
    Application::ClearOpenedUrls();
}

}  // namespace
