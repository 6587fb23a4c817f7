// Mask.h -- a rectangular clip: the children of the object drawn and hit only inside its rect. The mask's
// own graphic (if any) shows unless showMaskGraphic is off; it still catches rays either way. The clip
// itself is computed by Canvas::DrawList, which carries it on every graphic below.
#pragma once

#include "platform/engine/Component.h"

class Graphic;
class RectTransform;

class Mask : public Component {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }

    RectTransform* rectTransform() const;
    // The graphic on the mask's own object, if any.
    Graphic* graphic() const;

    void Awake() override;

private:
    bool showMaskGraphic_ = true;
};
