// LevelFile.cpp -- reading a level file: JSON syntax, members and their types, then the shape rules
// (LevelValidator). Every fault ends the load with one error line; nothing here throws.
#include "level/LevelFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "level/LevelGeometry.h"
#include "level/LevelPalette.h"
#include "level/LevelValidator.h"
#include "platform/engine/JsonRecord.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFile.h"

namespace {

using nlohmann::json;

// Turns level text into a LevelFile, or into one logged error line. Control runs from Load to
// Parse, through the JSON reader that refuses duplicate names, into ParseLevel, which calls the
// per-piece and per-cell helpers and hands the filled level to LevelValidator last. The helpers
// share one convention: an empty string means success, anything else is the fault. They write into
// the caller's object as they go, so after a fault it is half filled and must be dropped. Each
// level of calls adds the context it knows, such as the piece index, and Reject adds the source
// name.
constexpr std::array<std::string_view, 2> kLevelMembers{"name", "pieces"};
constexpr std::array<std::string_view, 4> kPieceMembers{"cells", "direction", "colour", "tutorial"};

// The parser's default object type keeps members sorted by name, so of several unknown members the
// alphabetically first is returned, not the first in the file.
template <size_t N>
std::string UnknownMember(const json& object, const std::array<std::string_view, N>& known) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) return it.key();
    return {};
}

// "line L, column C" of the byte at 1-based `position` (nlohmann's parse_error::byte).
std::string Position(std::string_view text, size_t position) {
    const auto [line, column] = JsonRecord::LineAndColumn(text, position);
    return fmt::format("line {}, column {}", line, column);
}

// The reason part of a parse error, without the library's tag and position prefix.
std::string Reason(const json::parse_error& error) {
    std::string what = error.what();
    const size_t tag = what.find("parse error");
    const size_t colon = tag == std::string::npos ? std::string::npos : what.find(": ", tag);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

std::string ParseCell(const json& value, size_t index, GridCell& out) {
    if (!value.is_array() || value.size() != 3)
        return fmt::format("cell {} is not an array of three integers", index);
    // Fractions fail the integer test even when whole: 3.0 is stored as a float and is refused.
    for (int axis = 0; axis < 3; ++axis) {
        const json& c = value[axis];
        if (!c.is_number_integer()) return fmt::format("cell {} is not an array of three integers", index);
        // The parser stores non-negative integers as unsigned, and these must be compared as
        // unsigned. Read as signed, 18446744073709551615 would wrap to -1 and pass as a
        // coordinate.
        const bool inRange = c.is_number_unsigned()
                                 ? c.get<std::uint64_t>() <= std::uint64_t(LevelFile::kMaxCoordinate)
                                 : c.get<std::int64_t>() >= -LevelFile::kMaxCoordinate &&
                                       c.get<std::int64_t>() <= LevelFile::kMaxCoordinate;
        if (!inRange)
            return fmt::format("cell {} has coordinate {} outside -{}..{}", index, c.dump(),
                               LevelFile::kMaxCoordinate, LevelFile::kMaxCoordinate);
        // Narrowing to int loses nothing here, because the range check has already passed.
        const int v = c.get<int>();
        out[axis] = v;
    }
    return {};
}

std::string ParseCells(const json& piece, LevelPiece& out) {
    auto it = piece.find("cells");
    if (it == piece.end()) return "missing member 'cells'";
    if (!it->is_array()) return "member 'cells' is not an array";
    // Checked before the resize, so an oversized array is refused before memory is set aside for
    // its cells.
    if (it->size() > LevelFile::kMaxCellsPerPiece)
        return fmt::format("has {} cells, more than the {} a piece may have", it->size(),
                           LevelFile::kMaxCellsPerPiece);
    // An empty array passes here and leaves no cells; LevelValidator is what refuses such a piece.
    out.cells.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        std::string fault = ParseCell((*it)[i], i, out.cells[i]);
        if (!fault.empty()) return fault;
    }
    return {};
}

std::string ParseDirection(const json& piece, LevelPiece& out) {
    auto it = piece.find("direction");
    if (it == piece.end()) return "missing member 'direction'";
    if (!it->is_string()) return "member 'direction' is not a string";
    auto direction = LevelGeometry::DirectionFromName(it->get<std::string>());
    if (!direction)
        return fmt::format("unknown direction \"{}\" (one of +x -x +y -y +z -z)", it->get<std::string>());
    out.direction = *direction;
    return {};
}

std::string ParseColour(const json& piece, LevelPiece& out) {
    auto it = piece.find("colour");
    if (it == piece.end()) return "missing member 'colour'";
    if (!it->is_string()) return "member 'colour' is not a string";
    auto colour = LevelPalette::Resolve(it->get<std::string>());
    if (!colour)
        return fmt::format("unknown colour \"{}\" (a palette name or #rrggbb)", it->get<std::string>());
    out.colour = *colour;
    return {};
}

std::string ParsePiece(const json& piece, LevelPiece& out) {
    if (!piece.is_object()) return "is not an object";
    std::string unknown = UnknownMember(piece, kPieceMembers);
    if (!unknown.empty()) return fmt::format("unknown member '{}'", unknown);
    // The order fixes which fault is reported when a piece has several: cells first, then
    // direction, then colour. The three functions need the same signature to share this list.
    for (auto step : {ParseCells, ParseDirection, ParseColour}) {
        std::string fault = step(piece, out);
        if (!fault.empty()) return fault;
    }
    // The one optional member of a piece; when it is absent, the default of false stays.
    auto it = piece.find("tutorial");
    if (it != piece.end()) {
        if (!it->is_boolean()) return "member 'tutorial' is not true or false";
        out.tutorial = it->get<bool>();
    }
    return {};
}

std::string ParseLevel(const json& root, LevelFile& out) {
    if (!root.is_object()) return "the file is not a JSON object";
    std::string unknown = UnknownMember(root, kLevelMembers);
    if (!unknown.empty()) return fmt::format("unknown member '{}'", unknown);
    if (auto it = root.find("name"); it != root.end()) {
        if (!it->is_string()) return "member 'name' is not a string";
        out.name = it->get<std::string>();
    }
    auto it = root.find("pieces");
    if (it == root.end()) return "missing member 'pieces'";
    if (!it->is_array()) return "member 'pieces' is not an array";
    if (it->size() > LevelFile::kMaxPieces)
        return fmt::format("{} pieces, more than the {} a level may have", it->size(), LevelFile::kMaxPieces);
    out.pieces.resize(it->size());
    size_t cells = 0;
    for (size_t i = 0; i < it->size(); ++i) {
        std::string fault = ParsePiece((*it)[i], out.pieces[i]);
        if (!fault.empty()) return fmt::format("piece {}: {}", i, fault);
        // The per-piece and piece-count limits alone would allow 1000 times 1000 cells, so the
        // running total is checked after each piece. Ten pieces of 1000 cells reach 10000 and
        // pass; an eleventh with one cell is refused before any later piece is read.
        cells += out.pieces[i].cells.size();
        if (cells > LevelFile::kMaxCells)
            return fmt::format("piece {}: the level's cells pass the {} a level may have", i,
                               LevelFile::kMaxCells);
    }
    // Comes last because the overlap and tutorial rules compare pieces with each other and need
    // all of them filled in.
    return LevelValidator::FirstFault(out);
}

// The JSON text as a document, refusing an object that names a member twice (the parser would keep the last
// one silently): nullopt with `fault` set, or the document.
std::optional<json> ParseRefusingDuplicates(std::string_view text, std::string& fault) {
    size_t read = 0;
    // Used as a stack, with the innermost object at the back. Every piece can therefore have its
    // own "cells", while a second "cells" within the same piece is caught.
    std::vector<std::set<std::string>> open;  // the member names of each object being read
    const auto callback = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            open.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            if (!open.empty()) open.pop_back();
        } else if (event == json::parse_event_t::key && !open.empty() && fault.empty()) {
            // Only the first duplicate is recorded, since this branch is skipped once a fault is
            // set.
            const std::string name = parsed.get<std::string>();
            if (!open.back().insert(name).second)
                fault =
                    fmt::format("member '{}' appears twice in one object at {}", name, Position(text, read));
        }
        // Returning false would make the parser discard the element, so true is returned even
        // after a duplicate. Parsing then goes on, and the fault is looked at only after the parse
        // has returned.
        return true;
    };
    json root = JsonText::Parse(text, callback, true, &read);
    if (!fault.empty()) return std::nullopt;
    return root;
}

// Leaves `level` unset, which is what makes ok() false, and is the one place here that logs. Load
// passes on Parse's result as it is, so a failure is logged once.
LevelLoadResult Reject(std::string_view sourceName, std::string_view fault) {
    LevelLoadResult result;
    result.error = fmt::format("Level file '{}' rejected: {}", sourceName, fault);
    Log::Error(result.error);
    return result;
}

}  // namespace

LevelLoadResult LevelFile::Load(const std::string& path) {
    const std::optional<std::string> text = TextFile::Read(path);
    if (!text) return Reject(path, "cannot be opened");
    return Parse(*text, path);
}

LevelLoadResult LevelFile::Parse(std::string_view text, std::string_view sourceName) {
    // Declared outside the try block because ParseLevel reads it afterwards.
    json root;
    try {
        std::string duplicate;
        std::optional<json> parsed = ParseRefusingDuplicates(text, duplicate);
        if (!parsed) return Reject(sourceName, duplicate);
        root = std::move(*parsed);
    } catch (const json::parse_error& error) {
        // parse_error derives from json::exception, so its handler has to come first; the general
        // one would otherwise catch it and the line and column would be lost.
        return Reject(sourceName,
                      fmt::format("malformed JSON at {}: {}", Position(text, error.byte), Reason(error)));
    } catch (const json::exception& error) {
        return Reject(sourceName, fmt::format("malformed JSON: {}", error.what()));
    }
    LevelFile level;
    // Runs outside the try block, so the helpers must check a value's type before every get. An
    // unchecked get on the wrong type would throw out of Parse.
    std::string fault = ParseLevel(root, level);
    if (!fault.empty()) return Reject(sourceName, fault);
    return LevelLoadResult{std::move(level), {}};
}

// The lowest index wins if several pieces are marked, which can only happen in a level that did
// not come through Parse.
int LevelFile::TutorialPiece() const {
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].tutorial) return static_cast<int>(i);
    return -1;
}
