// Image.cpp -- fill settings and native sizing of an image.
#include "platform/engine/Image.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"

Image::SpriteSizeProvider& Image::provider() {
    // Starts empty, so every sprite's size is unknown until a provider is installed.
    static SpriteSizeProvider p;
    return p;
}

void Image::SetSpriteSizeProvider(SpriteSizeProvider p) {
    provider() = std::move(p);
}

int Image::OriginCount(FillMethod method) {
    return method == FillMethod::Radial360 ? 4 : 2;
}

void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    // Origin 3 of Radial360 becomes 0 under Horizontal, while origin 1 carries over with that
    // method's meaning.
    if (fillOrigin_ >= OriginCount(method)) fillOrigin_ = 0;
}

void Image::SetFillOrigin(int origin) {
    assert(origin >= 0 && origin < OriginCount(fillMethod_) &&
           "fill origin out of range for the fill method");
    // Keeps the origin in range where asserts are compiled out: 5 on Vertical becomes 1.
    fillOrigin_ = std::clamp(origin, 0, OriginCount(fillMethod_) - 1);
}

void Image::SetFillAmount(float amount) {
    // Tested first because std::clamp would let a NaN through, as its comparisons are all false.
    if (std::isnan(amount)) {
        Log::Warning("Image '" + gameObject()->name + "': fill amount is not a number; using 0");
        amount = 0.0f;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

std::optional<glm::vec2> Image::SpriteSize(const std::string& sprite) {
    return provider() ? provider()(sprite) : std::nullopt;
}

Rect Image::drawRect() const {
    const RectTransform* rt = rectTransform();
    const Rect area = rt ? rt->rect() : Rect{};
    if (!preserveAspect_ || sprite_.empty()) return area;
    const std::optional<glm::vec2> native = SpriteSize(sprite_);
    // Also keeps the divisions below away from a zero native size.
    if (!native || native->x <= 0.0f || native->y <= 0.0f || area.width <= 0.0f || area.height <= 0.0f)
        return area;
    // The smaller ratio makes both sides fit. A 50x50 sprite in a 200x100 area at the origin gets
    // min(4, 2) = 2, so it is painted 100x100 from (50, 0).
    const float scale = std::min(area.width / native->x, area.height / native->y);
    const glm::vec2 size = *native * scale;
    const glm::vec2 lo = area.center() - size * 0.5f;
    return Rect{lo.x, lo.y, size.x, size.y};
}

bool Image::SetNativeSize() {
    if (sprite_.empty()) return false;
    const std::optional<glm::vec2> size = SpriteSize(sprite_);
    if (!size) {
        Log::Warning("Image '" + gameObject()->name + "': sprite '" + sprite_ +
                     "' has no known size; native size not applied");
        return false;
    }
    return SetNativeSize(*size);
}

bool Image::SetNativeSize(glm::vec2 size) {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    // Zero is accepted and collapses the rect; only negative or non-finite sizes are refused.
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0.0f || size.y < 0.0f) {
        Log::Warning("Image '" + gameObject()->name + "': native size is not a usable size; not applied");
        return false;
    }
    // With both anchors at one point the parent's size adds nothing, so sizeDelta alone is the
    // rect's size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(size);
    return true;
}
