// BootSceneBuilder.cpp -- the objects of the boot scene.
#include "scenes/BootSceneBuilder.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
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
    GameObject::Create("Load")->AddComponent<Load>();
}
