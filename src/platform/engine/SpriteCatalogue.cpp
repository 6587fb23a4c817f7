// SpriteCatalogue.cpp -- reading the sprite catalogue.
#include "platform/engine/SpriteCatalogue.h"

#include <fmt/format.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/Image.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFile.h"

namespace {

using Json = nlohmann::json;

// One entry, or the reason it cannot be read.
std::optional<SpriteEntry> ReadEntry(const Json& json, std::string& error) {
    // The comma expression stores the reason in error first and then returns nullopt; the failing
    // checks below use the same form.
    if (!json.is_object()) return error = "is not an object", std::nullopt;
    // The key is looked for first because operator[] on a const JSON object must not be given a
    // missing key.
    const Json* size = json.contains("size") ? &json["size"] : nullptr;
    if (!size || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() || !(*size)[1].is_number())
        return error = "needs \"size\": [width, height]", std::nullopt;
    SpriteEntry entry;
    entry.size = {(*size)[0].get<float>(), (*size)[1].get<float>()};
    if (entry.size.x < 0 || entry.size.y < 0) return error = "has a negative size", std::nullopt;
    // Gives nullopt both for a missing key and for a value that is not a string, so a caller that
    // must tell these apart checks contains itself, as the fill does.
    auto colour = [&](const char* key) -> std::optional<Color> {
        if (!json.contains(key)) return std::nullopt;
        return json[key].is_string() ? Color::FromHex(json[key].get<std::string>()) : std::nullopt;
    };
    if (json.contains("fill")) {
        const auto fill = colour("fill");
        if (!fill) return error = "has a fill that is not \"#rrggbb\"", std::nullopt;
        entry.fill = *fill;
    }
    entry.outline = colour("outline");
    // A member of the wrong type skips the sprite: reading it with a default would throw out of the load.
    if (json.contains("radius")) {
        // The type test comes first because get<float> throws on a value such as a string.
        if (!json["radius"].is_number() || !(json["radius"].get<float>() >= 0.0f))
            return error = "has a radius that is not a number of at least 0", std::nullopt;
        entry.radius = json["radius"].get<float>();
    }
    // Pairing each key with the address of its field lets one loop body check and fill both texts;
    // an absent key leaves the field at its default.
    for (auto [key, text] : {std::pair{"glyph", &entry.glyph}, std::pair{"caption", &entry.caption}}) {
        if (!json.contains(key)) continue;
        if (!json[key].is_string())
            return error = fmt::format("has a {} that is not a string", key), std::nullopt;
        *text = json[key].get<std::string>();
    }
    if (json.contains("vignette")) {
        const Json& share = json["vignette"];
        if (!share.is_number() || !(share.get<float>() > 0.0f && share.get<float>() <= 0.5f))
            return error = "has a vignette that is not a share above 0 and at most 0.5", std::nullopt;
        entry.vignette = share.get<float>();
    }
    return entry;
}

}  // namespace

SpriteCatalogue SpriteCatalogue::Load(const std::string& path) {
    const std::optional<std::string> text = TextFile::Read(path);
    if (!text) {
        Log::Error(fmt::format("Sprite catalogue {} cannot be read; sprites have no native size", path));
        return {};
    }
    SpriteCatalogue catalogue = Parse(*text, path);
    // Parse takes the path only for its log lines, so the source is recorded here for LoadShared
    // to compare. An unreadable file returns earlier, with no source set.
    catalogue.source_ = path;
    return catalogue;
}

SpriteCatalogue SpriteCatalogue::LoadShared(const std::string& path) {
    const SpriteCatalogue* installed = Installed();
    // Paths are compared as plain text, so another spelling of the same file loads it again. A
    // match returns a copy of the installed catalogue without rereading the file.
    if (installed && !installed->source_.empty() && installed->source_ == path) return *installed;
    return Load(path);
}

SpriteCatalogue SpriteCatalogue::Parse(const std::string& text, const std::string& sourceName) {
    SpriteCatalogue catalogue;
    const Json doc = JsonText::Parse(text, nullptr, false);
    // A fault at this level yields an empty catalogue, whereas a bad sprite in the loop below
    // costs only its own entry.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        Log::Error(fmt::format("Sprite catalogue {} is not a JSON object with \"sprites\"", sourceName));
        return catalogue;
    }
    for (const auto& [name, json] : doc["sprites"].items()) {
        std::string error;
        if (auto entry = ReadEntry(json, error))
            catalogue.entries_.emplace(name, std::move(*entry));
        else
            Log::Error(fmt::format("Sprite catalogue {}: sprite '{}' {}; skipped", sourceName, name, error));
    }
    return catalogue;
}

// The result points into this catalogue's own entries, so it must not be used after the catalogue
// is gone.
const SpriteEntry* SpriteCatalogue::Find(const std::string& name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

namespace {

std::shared_ptr<const SpriteCatalogue>& InstalledCatalogue() {
    static std::shared_ptr<const SpriteCatalogue> installed;
    return installed;
}

}  // namespace

// Null until a catalogue is installed. The pointer does not own the catalogue, and a later install
// can free it, so fetch it again rather than keep it.
const SpriteCatalogue* SpriteCatalogue::Installed() {
    return InstalledCatalogue().get();
}

void SpriteCatalogue::InstallAsSizeProvider() const {
    // The installed slot and the size provider share this one copy, so both stay valid after the
    // catalogue this was called on is destroyed, and later changes to that one do not reach them.
    auto copy = std::make_shared<SpriteCatalogue>(*this);
    InstalledCatalogue() = copy;
    Image::SetSpriteSizeProvider([copy](const std::string& sprite) -> std::optional<glm::vec2> {
        const SpriteEntry* entry = copy->Find(sprite);
        return entry ? std::optional<glm::vec2>(entry->size) : std::nullopt;
    });
}
