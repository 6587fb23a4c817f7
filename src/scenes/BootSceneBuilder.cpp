// BootSceneBuilder.cpp -- the objects of the boot scene.
#include "scenes/BootSceneBuilder.h"

#include "economy/AdManager.h"
#include "economy/ServicesInitializer.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "scenes/BannerCanvasBuilder.h"
#include "scenes/SettingsPanelBuilder.h"
#include "scenes/UIFactory.h"
#include "screens/DontDestroyCanvas.h"
#include "screens/Load.h"
#include "screens/SettingsManager.h"

void BootSceneBuilder::Build() const {
    RectTransform* canvas = UIFactory::RootCanvas("DontDestroyCanvas", kPersistentCanvasOrder);
    canvas->gameObject()->AddComponent<DontDestroyCanvas>();
    // The settings panel is shared by the map and the level scenes: built once, it stays for the run.
    if (!SettingsManager::Instance)
        if (SettingsManager* settings = SettingsPanelBuilder().Build())
            Engine::DontDestroyOnLoad(settings->gameObject());
    // The ad manager lives for the run; the copy that a second boot brings removes itself.
    GameObject::Create("AdManager")->AddComponent<AdManager>()->bannerCanvasTemplate =
        &BannerCanvasBuilder::Build;
    ServicesInitializer* services =
        GameObject::Create("ServicesInitializer")->AddComponent<ServicesInitializer>();
    if (PlatformServices::current)
        services->environment = PlatformServices::current->Settings().ServicesEnvironment();
    GameObject::Create("Load")->AddComponent<Load>();
}
