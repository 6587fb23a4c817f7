// Image.h -- a sprite drawn in its rect with a colour: either whole (Simple) or partly filled (Filled)
// along a direction or around its centre, as cooldown and progress indicators use it. Sprites are named
// entries of the content's sprite catalogue; their native sizes come from a provider the content installs.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "platform/engine/Graphic.h"
#include "platform/engine/Rect.h"

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    // Fill origins by method: Horizontal fills from the left or the right edge, Vertical from the bottom
    // or the top, Radial360 sweeps from the bottom, right, top or left.
    static constexpr int kOriginLeft = 0, kOriginRight = 1;
    static constexpr int kOriginBottom = 0, kOriginTop = 1;
    static constexpr int kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3;

    // Looks up a sprite's native size in reference units; nullopt for a sprite it does not know.
    using SpriteSizeProvider = std::function<std::optional<glm::vec2>(const std::string& sprite)>;
    // Installs the lookup (the content's sprite catalogue); none installed knows no sprite.
    static void SetSpriteSizeProvider(SpriteSizeProvider provider);
    // The native size of `sprite` through the installed provider; nullopt when unknown.
    static std::optional<glm::vec2> SpriteSize(const std::string& sprite);

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

    ImageType type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    // Changing the method resets an origin the new method does not have to 0.
    void SetFillMethod(FillMethod method);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    // Radial fills only: clockwise from the origin (the default) or counter-clockwise.
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value) { fillClockwise_ = value; }
    // The filled part, clamped to 0..1 (a value that is not a number reads 0). Drawn for Filled images.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // Keep the sprite's aspect inside the rect (letterboxed, centred on the rect) instead of stretching.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) { preserveAspect_ = value; }
    // Where the sprite is painted, in the rect's local space: the rect itself, or with preserveAspect the
    // largest centred rect of the sprite's aspect (the whole rect when the sprite's size is unknown).
    Rect drawRect() const;

    // Sizes the rect to the sprite's native size: anchors closed to a point (anchorMax = anchorMin) and
    // sizeDelta = that size. With no sprite, or a sprite the provider does not know (one warning line),
    // the rect is left alone and false is returned.
    bool SetNativeSize();
    // The same with a size the caller already knows (a texture's pixel size); a negative or non-finite
    // size logs one warning and changes nothing.
    bool SetNativeSize(glm::vec2 size);

private:
    static int OriginCount(FillMethod method);
    static SpriteSizeProvider& provider();

    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    float fillAmount_ = 1.0f;
};
