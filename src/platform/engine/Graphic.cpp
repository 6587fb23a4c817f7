// Graphic.cpp -- a graphic's place in its rect and canvas.
#include "platform/engine/Graphic.h"

#include <cassert>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

void Graphic::Awake() {
    // Checked only where asserts are compiled in; elsewhere a graphic without a RectTransform
    // simply reports no canvas.
    assert(rectTransform() && "a graphic's object needs a RectTransform, added before the graphic");
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rootCanvas() : nullptr;
}
