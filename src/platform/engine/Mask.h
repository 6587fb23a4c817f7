// Mask.h -- a rectangular clip: the children of the object drawn and hit only inside its rect. The mask's
// own graphic (if any) shows unless showMaskGraphic is off; it still catches rays either way.
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Rect.h"

class Graphic;
class RectTransform;

class Mask : public Component {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }

    RectTransform* rectTransform() const;
    // The graphic on the mask's own object, if any.
    Graphic* graphic() const;
    // True when the screen point is inside the clip (the exact rect, rotation and scale included).
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // The screen-aligned bounds of the clip, as the renderer scissors with.
    Rect screenClipRect() const;

    void Awake() override;

private:
    bool showMaskGraphic_ = true;
};
