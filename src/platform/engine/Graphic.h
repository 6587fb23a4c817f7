// Graphic.h -- the base of everything a canvas draws (Image, Text): its colour, whether it catches pointer
// rays, whether masks above clip it, and the tint the control that targets it applies for its state.
// A graphic's object carries a RectTransform (RectTransform::Create makes one), added before the graphic.
#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    // The colour's alpha alone, as fades use it.
    float alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }

    // Whether pointer rays stop on this graphic (EventSystem::RaycastAll lists only these).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }
    // Whether masks above clip its drawing. Rays are clipped by masks either way.
    bool maskable() const { return maskable_; }
    void SetMaskable(bool value) { maskable_ = value; }

    // The state colour of the button, slider or toggle that targets this graphic (white when none). It
    // multiplies the colour when drawn and leaves color() alone, so fades and state tints never fight.
    const Color& stateTint() const { return stateTint_; }
    void SetStateTint(const Color& tint) { stateTint_ = tint; }
    // What the renderer paints: color() times stateTint().
    Color drawColor() const { return color_ * stateTint_; }

    RectTransform* rectTransform() const;
    // The root canvas it draws in; null when it is under none.
    Canvas* canvas() const;

    void Awake() override;

private:
    Color color_ = Color::White();
    Color stateTint_ = Color::White();
    bool raycastTarget_ = true;
    bool maskable_ = true;
};
