// BootSceneBuilder.cpp -- the objects of the boot scene.
#include "scenes/BootSceneBuilder.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "scenes/UIFactory.h"
#include "screens/DontDestroyCanvas.h"
#include "screens/Load.h"

void BootSceneBuilder::Build() const {
    RectTransform* canvas = UIFactory::RootCanvas("DontDestroyCanvas", kPersistentCanvasOrder);
    canvas->gameObject()->AddComponent<DontDestroyCanvas>();
    GameObject::Create("Load")->AddComponent<Load>();
}
