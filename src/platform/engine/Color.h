// Color.h -- an RGBA colour with float channels in 0..1, as graphics, button states and tweens use it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // The same colour with alpha `alpha`.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Channel by channel from `from` (t = 0) to `to` (t = 1); t is clamped to 0..1.
    static Color Lerp(const Color& from, const Color& to, float t);
    // Parses "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); nullopt for anything else. Content decides
    // how to report a bad value.
    static std::optional<Color> FromHex(std::string_view text);
    // "#RRGGBBAA", channels rounded and clamped to 0..255.
    std::string ToHex() const;

    // Channel-wise product: a tint applied over a colour.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color&) const = default;
};
