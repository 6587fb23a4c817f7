// Level file loading: every kind of bad file is rejected with one line naming file, piece and fault; a
// good file is read exactly.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "level/LevelFile.h"
#include "platform/engine/Log.h"

namespace {

// Small JSON texts go through LevelFile::Parse, and the result is compared with what the loader
// promises. The bad files sit in one table, and a single parameterised test checks each row's
// error text and its log line. The good files are compared with a level built by hand, and Load is
// tried on a real file and on a missing one. The helpers only join strings and check nothing,
// which lets the rows build broken files. Log captures are created just before the call under
// test, because the line counts depend on it.
const std::string kPieceA = R"({"cells": [[0,0,0],[1,0,0]], "direction": "+x", "colour": "red"})";
// The cells of this piece touch those of kPieceA but share none, so a level may hold both and the
// fault in a row comes from the piece added to them.
const std::string kPieceB = R"({"cells": [[0,1,0],[0,2,0]], "direction": "+y", "colour": "blue"})";

// Entries are pasted in unchecked, so a row can pass "5" as a piece. An empty list gives a valid
// object with an empty array.
std::string Level(const std::vector<std::string>& pieces) {
    std::string text = R"({"pieces": [)";
    for (size_t i = 0; i < pieces.size(); ++i) text += (i ? "," : "") + pieces[i];
    return text + "]}";
}

// The texts in where and fault are searched for inside the error, so each needs only the telling
// part of the message, not all of it.
struct BadFile {
    const char* label;
    std::string text;
    std::string where;  // "piece N:" or empty for a level-wide fault
    std::string fault;
};

class LevelFileRejects : public ::testing::TestWithParam<BadFile> {};

TEST_P(LevelFileRejects, WithOneLineNamingFilePieceAndFault) {
    const BadFile& bad = GetParam();
    LogCapture capture;
    // The error is expected, so it is kept off the test output; the capture must still receive it,
    // as the line count below shows. Echo is restored before the checks so that no failing check
    // can leave it off.
    Log::SetEcho(false);
    LevelLoadResult result = LevelFile::Parse(bad.text, "bad_level.json");
    Log::SetEcho(true);

    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("'bad_level.json'"), std::string::npos) << result.error;
    // An empty where is found at position 0 and passes here whatever the error says, which is why
    // level-wide faults get the extra check below.
    EXPECT_NE(result.error.find(bad.where), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(bad.fault), std::string::npos) << result.error;
    // A level-wide fault must not blame a piece. The space in the searched text matters: "1001
    // pieces, more than the 1000" does not contain "piece " and so passes.
    if (bad.where.empty()) {
        EXPECT_EQ(result.error.find("piece "), std::string::npos) << result.error;
    }
    // Exactly one line may be logged. This must be an ASSERT because the next line reads element
    // 0.
    ASSERT_EQ(capture.Lines().size(), 1u);
    // The log line may carry more text around the error, so it is searched and not compared whole.
    EXPECT_NE(capture.Lines()[0].find(result.error), std::string::npos);
}

// Takes the members as raw text, so a row can leave one out, repeat it or misspell it.
std::string PieceWith(const std::string& members) {
    return "{" + members + "}";
}

// A piece of `cells` cells in a row (whether they overlap other pieces is checked after the limits).
std::string LongPiece(int cells) {
    std::string list;
    // x runs from -40 to 40, then y goes up by one: cell 80 is [40,-40,0] and cell 81 is
    // [-40,-39,0]. All coordinates stay in range, so the range check cannot fire first. The jump
    // between rows breaks the chain, so the size limits must be reported before adjacency is
    // checked. Ten such pieces of 1000 cells reach 10000 exactly, and the eleventh, piece 10,
    // passes it.
    for (int i = 0; i < cells; ++i)
        list += fmt::format("{}[{},{},{}]", i ? "," : "", i % 81 - 40, i / 81 - 40, 0);
    return PieceWith("\"cells\": [" + list + "], \"direction\": \"+x\", \"colour\": \"red\"");
}

const std::vector<BadFile> kBadFiles{
    BadFile{"TruncatedJson", "{\n  \"pieces\": [\n    {\"cells\": [[0,0,0]],\n", "",
            "malformed JSON at line 4"},
    BadFile{"SyntaxErrorPosition", "{\n  \"pieces\": [\n    {,}\n  ]\n}", "", "line 3, column 6"},
    BadFile{"RootNotObject", "[1, 2]", "", "not a JSON object"},
    // A member named twice: the parser would keep the last silently.
    BadFile{"DuplicateLevelMember", "{\n  \"pieces\": [],\n  \"pieces\": [" + kPieceA + "]\n}", "",
            "member 'pieces' appears twice in one object at line 3"},
    BadFile{"DuplicatePieceMember",
            "{\"pieces\": [\n" + kPieceA + ",\n" +
                PieceWith(R"("cells": [[5,0,0]], "direction": "+x", "colour": "red", "direction": "-x")") +
                "\n]}",
            "", "member 'direction' appears twice in one object at line 3, column"},
    // Size limits, each with one line.
    BadFile{"TooManyPieces", Level(std::vector<std::string>(1001, kPieceA)), "",
            "1001 pieces, more than the 1000"},
    BadFile{"TooManyCellsInAPiece", Level({LongPiece(1001)}),
            "piece 0:", "has 1001 cells, more than the 1000"},
    BadFile{"TooManyCellsInTheLevel", Level(std::vector<std::string>(11, LongPiece(1000))),
            "piece 10:", "cells pass the 10000"},
    BadFile{"UnknownLevelMember", R"({"pieces": [], "peices": []})", "", "unknown member 'peices'"},
    BadFile{"NameNotString", R"({"name": 4, "pieces": []})", "", "'name' is not a string"},
    BadFile{"MissingPieces", R"({"name": "x"})", "", "missing member 'pieces'"},
    BadFile{"PiecesNotArray", R"({"pieces": {}})", "", "'pieces' is not an array"},
    BadFile{"NoPieces", R"({"pieces": []})", "", "no pieces"},
    BadFile{"PieceNotObject", Level({kPieceA, "5"}), "piece 1:", "is not an object"},
    BadFile{"MissingCells", Level({kPieceA, PieceWith(R"("direction": "+x", "colour": "red")")}),
            "piece 1:", "missing member 'cells'"},
    BadFile{"CellsNotArray", Level({PieceWith(R"("cells": 3, "direction": "+x", "colour": "red")")}),
            "piece 0:", "'cells' is not an array"},
    BadFile{"CellOfTwo", Level({PieceWith(R"("cells": [[0,0]], "direction": "+x", "colour": "red")")}),
            "piece 0:", "cell 0 is not an array of three integers"},
    BadFile{"FractionalCoordinate",
            Level({PieceWith(R"("cells": [[0,0,0],[0,0.5,0]], "direction": "+x", "colour": "red")")}),
            "piece 0:", "cell 1 is not an array of three integers"},
    BadFile{"CoordinateOutOfRange",
            Level({kPieceB, PieceWith(R"("cells": [[41,0,0]], "direction": "+x", "colour": "red")")}),
            "piece 1:", "cell 0 has coordinate 41 outside -40..40"},
    BadFile{
        "HugeCoordinate",
        Level({PieceWith(R"("cells": [[0,0,18446744073709551615]], "direction": "+x", "colour": "red")")}),
        "piece 0:", "outside -40..40"},
    BadFile{"MissingDirection", Level({PieceWith(R"("cells": [[0,0,0]], "colour": "red")")}),
            "piece 0:", "missing member 'direction'"},
    BadFile{"DirectionNotString",
            Level({PieceWith(R"("cells": [[0,0,0]], "direction": 1, "colour": "red")")}),
            "piece 0:", "'direction' is not a string"},
    BadFile{"UnknownDirection",
            Level({kPieceB, kPieceA, PieceWith(R"("cells": [[5,5,5]], "direction": "up", "colour": "red")")}),
            "piece 2:", "unknown direction \"up\""},
    BadFile{"MissingColour", Level({PieceWith(R"("cells": [[0,0,0]], "direction": "+x")")}),
            "piece 0:", "missing member 'colour'"},
    BadFile{"UnknownColourName",
            Level({PieceWith(R"("cells": [[0,0,0]], "direction": "+x", "colour": "chartreuse")")}),
            "piece 0:", "unknown colour \"chartreuse\""},
    BadFile{"BadHexColour",
            Level({PieceWith(R"("cells": [[0,0,0]], "direction": "+x", "colour": "#12345g")")}),
            "piece 0:", "unknown colour \"#12345g\""},
    BadFile{"TutorialNotBool",
            Level({PieceWith(R"("cells": [[0,0,0]], "direction": "+x", "colour": "red", "tutorial": 1)")}),
            "piece 0:", "'tutorial' is not true or false"},
    BadFile{"MisspeltMember",
            Level({PieceWith(R"("cells": [[0,0,0]], "direction": "+x", "colour": "red", "tutrial": true)")}),
            "piece 0:", "unknown member 'tutrial'"},
    BadFile{"EmptyPiece", Level({kPieceA, PieceWith(R"("cells": [], "direction": "+x", "colour": "red")")}),
            "piece 1:", "has no cells"},
    BadFile{"DuplicateCell",
            Level({PieceWith(R"("cells": [[0,0,0],[0,1,0],[0,0,0]], "direction": "+x", "colour": "red")")}),
            "piece 0:", "cell 2 [0,0,0] repeats cell 0"},
    BadFile{"DiagonalStep",
            Level({kPieceB, PieceWith(R"("cells": [[3,0,0],[4,1,0]], "direction": "+x", "colour": "red")")}),
            "piece 1:", "cells 0 [3,0,0] and 1 [4,1,0] are not face-adjacent"},
    BadFile{"GapInChain",
            Level({PieceWith(R"("cells": [[0,0,0],[0,0,1],[0,0,3]], "direction": "+x", "colour": "red")")}),
            "piece 0:", "cells 1 [0,0,1] and 2 [0,0,3] are not face-adjacent"},
    BadFile{"Overlap",
            Level({kPieceA, kPieceB,
                   PieceWith(R"("cells": [[1,1,0],[1,0,0]], "direction": "-y", "colour": "red")")}),
            "piece 2:", "cell 1 [1,0,0] overlaps cell 1 of piece 0"},
    BadFile{"TwoTutorials",
            Level({PieceWith(R"("cells": [[0,0,0]], "direction": "+x", "colour": "red", "tutorial": true)"),
                   kPieceB,
                   PieceWith(R"("cells": [[5,0,0]], "direction": "+x", "colour": "red", "tutorial": true)")}),
            "piece 2:", "a second tutorial piece (piece 0"}};

INSTANTIATE_TEST_SUITE_P(BadFiles, LevelFileRejects, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             // The label becomes part of the test name, so it must be unique in
                             // the table and use only letters, digits and underscores.
                             return std::string(info.param.label);
                         });

TEST(LevelFile, GoodFileIsReadExactly) {
    // The three pieces cover a bend, negative coordinates, a named and a hex colour, and the
    // tutorial member as true, left out and false.
    const char* text = R"({
        "name": "First steps",
        "pieces": [
            {"cells": [[0,0,0],[1,0,0],[1,1,0]], "direction": "+y", "colour": "teal", "tutorial": true},
            {"cells": [[-2,0,-1],[-2,0,0]], "direction": "-z", "colour": "#FF8000"},
            {"cells": [[0,0,1]], "direction": "+x", "colour": "red", "tutorial": false}
        ]
    })";
    LogCapture capture;
    LevelLoadResult result = LevelFile::Parse(text, "good.json");
    // Stops here on failure, since result.level is dereferenced below.
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.error.empty());
    // A good file must load without logging a single line.
    EXPECT_TRUE(capture.Lines().empty());

    LevelFile expected;
    expected.name = "First steps";
    // A colour keeps its text as written beside its red, green and blue values: in #FF8000, FF is
    // 255, 80 is 128 and 00 is 0. The second piece has no tutorial member and must read as false.
    expected.pieces = {
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, SlideDirection::PlusY, {"teal", 32, 164, 160}, true},
        {{{-2, 0, -1}, {-2, 0, 0}}, SlideDirection::MinusZ, {"#FF8000", 255, 128, 0}, false},
        {{{0, 0, 1}}, SlideDirection::PlusX, {"red", 230, 57, 70}, false},
    };
    EXPECT_EQ(*result.level, expected);
    // TutorialPiece gives an index into pieces, so 0 means the first piece here, not "none"; a
    // level without one gives -1.
    EXPECT_EQ(result.level->TutorialPiece(), 0);
}

TEST(LevelFile, EveryDirectionNameIsRead) {
    const std::vector<std::pair<std::string, SlideDirection>> names{
        {"+x", SlideDirection::PlusX},  {"-x", SlideDirection::MinusX}, {"+y", SlideDirection::PlusY},
        {"-y", SlideDirection::MinusY}, {"+z", SlideDirection::PlusZ},  {"-z", SlideDirection::MinusZ}};
    for (const auto& [name, direction] : names) {
        // The raw string ends just after the opening quote of the direction value; the name and
        // the closing quote and brace are added to it. A single cell is enough for a valid piece.
        LevelLoadResult result = LevelFile::Parse(
            Level({R"({"cells": [[0,0,0]], "colour": "red", "direction": ")" + name + "\"}"}), "d.json");
        ASSERT_TRUE(result.ok()) << name << ": " << result.error;
        EXPECT_EQ(result.level->pieces[0].direction, direction) << name;
        EXPECT_EQ(result.level->TutorialPiece(), -1);
    }
}

TEST(LevelFile, LoadReadsAFileAndNamesAMissingOne) {
    TempDir dir;
    const std::string path = dir.File("level_007.json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file. The text has no name member, which the loader accepts.
    std::ofstream(path) << Level({kPieceA, kPieceB});
    LevelLoadResult loaded = LevelFile::Load(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.level->pieces.size(), 2u);

    // Created after the good load, so the one line counted below can only come from the missing
    // file.
    LogCapture capture;
    Log::SetEcho(false);
    LevelLoadResult missing = LevelFile::Load(dir.File("absent.json"));
    Log::SetEcho(true);
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("absent.json"), std::string::npos) << missing.error;
    EXPECT_NE(missing.error.find("cannot be opened"), std::string::npos) << missing.error;
    EXPECT_EQ(capture.Lines().size(), 1u);
}

}  // namespace
