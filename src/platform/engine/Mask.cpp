// Mask.cpp -- the objects a mask relies on.
#include "platform/engine/Mask.h"

#include <cassert>

#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"

// The check runs only in builds with asserts on, and only at Awake, so a RectTransform added
// afterwards comes too late for it.
void Mask::Awake() {
    assert(rectTransform() && "a mask's object needs a RectTransform, added before the mask");
}

RectTransform* Mask::rectTransform() const {
    return GetComponent<RectTransform>();
}

Graphic* Mask::graphic() const {
    return GetComponent<Graphic>();
}
