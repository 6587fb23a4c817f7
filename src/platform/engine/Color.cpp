// Color.cpp -- colour blending and the hexadecimal form used by content files and tree dumps.
#include "platform/engine/Color.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/HexDigit.h"

namespace {
int ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // also NaN
    // lround takes halves away from zero, so 0.5 gives 127.5 and then 128; min caps channels above
    // 1.
    return std::min(255, static_cast<int>(std::lround(channel * 255.0f)));
}
}  // namespace

Color Color::Lerp(const Color& from, const Color& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 1, so six digits give an opaque colour.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "80" reads as 8 * 16 + 0 = 128, about 0.502, which ToByte turns back into 128.
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::string Color::ToHex() const {
    // Alpha is written even when opaque: "#FF8000" parsed and written back is "#FF8000FF".
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
}
