// Ink.cpp -- the WCAG contrast of two colours and the ink that reads on a fill.
#include "platform/engine/Ink.h"

#include <algorithm>
#include <cmath>

double Ink::RelativeLuminance(const Color& colour) {
    const auto linear = [](float channel) {
        const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

double Ink::ContrastRatio(const Color& a, const Color& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color Ink::On(const Color& fill) {
    return ContrastRatio(kDark, fill) > ContrastRatio(kLight, fill) ? kDark : kLight;
}
