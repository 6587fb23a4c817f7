// UITest.cpp -- whether a user-interface element on the "UI" layer lies under the pointer, so that a release
// over a button is never taken for a tap on the piece behind it.
#include "level/UITest.h"

#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Layers.h"

void UITest::Awake() {
    Instance = this;
}

void UITest::Start() {
    UILayer = LayerMask::NameToLayer("UI");
}

bool UITest::IsPointerOverUIElement() const {
    // Every element under the pointer on any layer; the test is the layer of each.
    for (const EventSystem::RaycastResult& result : EventSystem::RaycastAll(Input::mousePosition(), ~0))
        if (result.gameObject && result.gameObject->layer == UILayer) return true;
    return false;
}
