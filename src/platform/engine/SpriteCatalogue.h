// SpriteCatalogue.h -- the content's sprites (assets/sprites.json): each a named, programmatically drawn
// shape with its native size, fill, outline, corner radius and an optional glyph or caption, or a vignette
// (a band shaded along the edges). The catalogue answers the UI's native-size lookups and tells the renderer
// how to draw a sprite. An engine part, so that the scenes that load it and the renderer that draws from it
// both sit above it.
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/Color.h"

struct SpriteEntry {
    glm::vec2 size{0.0f};
    Color fill = Color::White();
    std::optional<Color> outline;
    float radius = 0.0f;
    std::string glyph;
    std::string caption;
    // Above 0 the sprite is a vignette: its fill shades a band this share of the rect's shorter side deep
    // along every edge, strongest at the border and clear in the middle (radius, glyph and caption unused).
    float vignette = 0.0f;
};

// Where the renderer puts a sprite's glyph: a sprite wider than kWideRatio : 1 keeps it at its left, centred
// kCentre x its height from the left edge and kSide x its height across; others centre it. Labels laid over
// a wide sprite keep clear of the first kRoom x its height (the glyph and a gap).
struct WideGlyph {
    static constexpr float kWideRatio = 1.6f;
    static constexpr float kCentre = 0.55f;
    static constexpr float kSide = 0.62f;
    static constexpr float kRoom = kCentre + 0.5f * kSide + 0.08f;
};

class SpriteCatalogue {
public:
    // Reads the catalogue at `path`; a missing or malformed file (or entry) logs one line and is skipped.
    static SpriteCatalogue Load(const std::string& path);
    static SpriteCatalogue Parse(const std::string& text, const std::string& sourceName);
    // The installed catalogue when it was read from `path`, else `path` read anew: the scenes and the
    // renderer of one run share one reading of the file (it is the larger part of the start's parsing).
    static SpriteCatalogue LoadShared(const std::string& path);

    const SpriteEntry* Find(const std::string& name) const;
    size_t size() const { return entries_.size(); }
    // Every entry by name.
    const std::map<std::string, SpriteEntry, std::less<>>& entries() const { return entries_; }

    // Makes this catalogue the one Image::SetNativeSize consults and the one Installed() returns (a copy
    // is kept).
    void InstallAsSizeProvider() const;
    // The catalogue installed last, which the screens' builders ask for a sprite's fill; null before.
    static const SpriteCatalogue* Installed();

private:
    std::map<std::string, SpriteEntry, std::less<>> entries_;
    std::string source_;  // the file it was read from; empty when parsed from text
};
