// LevelPalette.cpp -- palette entries and the "#rrggbb" reader.
#include "level/LevelPalette.h"

#include <array>
#include <cstdint>

#include "platform/engine/HexDigit.h"

namespace {

// Turns a colour text into channel values by trying the palette names first and the hex form
// second. The result keeps the text as written, and LevelColour's equality includes it, so "red"
// and "#e63946" compare unequal despite equal channels.
struct Entry {
    const char* name;
    std::uint8_t r, g, b;
};

constexpr std::array<Entry, 14> kPalette{{
    {"red", 230, 57, 70},
    {"orange", 247, 140, 37},
    {"yellow", 250, 208, 44},
    {"lime", 160, 214, 58},
    {"green", 56, 176, 92},
    {"teal", 32, 164, 160},
    {"cyan", 64, 200, 232},
    {"blue", 46, 110, 230},
    {"indigo", 92, 72, 204},
    {"purple", 150, 80, 210},
    {"pink", 244, 122, 178},
    {"magenta", 214, 48, 160},
    {"brown", 150, 96, 60},
    {"white", 240, 240, 236},
}};

// Digits pair up after the '#': "#1eA0ff" gives 1*16+14 = 30, then 160 and 255. Two digits reach
// at most 255, so the cast loses nothing.
std::optional<LevelColour> FromHex(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint8_t channels[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(text[1 + 2 * i]);
        const int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return LevelColour{std::string(text), channels[0], channels[1], channels[2]};
}

}  // namespace

// No palette name starts with '#', so the two forms cannot clash.
std::optional<LevelColour> LevelPalette::Resolve(std::string_view text) {
    for (const Entry& e : kPalette)
        if (text == e.name) return LevelColour{std::string(text), e.r, e.g, e.b};
    return FromHex(text);
}

std::vector<std::string> LevelPalette::Names() {
    std::vector<std::string> names;
    for (const Entry& e : kPalette) names.emplace_back(e.name);
    return names;
}
