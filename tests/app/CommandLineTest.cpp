// CommandLineTest.cpp -- the window and screenshot options: sizes, modes that exclude each other, and
// scripts only where something runs them.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// Each test hands CommandLine::Parse a list of arguments and checks the options it returns, or
// that it returns nothing and fills the error text. The window tests cover sizes and modes, and
// the autoplay tests cover level ranges, the report path and rescues. Tables hold the cases that
// differ only in their arguments.
TEST(CommandLineWindowTest, ScreenshotTakesAScriptASizeAndFrames) {
    std::string error;
    const auto cl =
        CommandLine::Parse({"--screenshot", "out.png", "--script", "a.scn", "--size", "720x1280"}, error);
    // Stops the test here on a refusal, before cl is dereferenced, and prints the parser's reason.
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->screenshot, "out.png");
    EXPECT_EQ(cl->script, "a.scn");
    EXPECT_EQ(cl->width, 720);
    EXPECT_EQ(cl->height, 1280);
    EXPECT_FALSE(cl->framesGiven);

    // One frame asked for by name must set framesGiven, which the run above without --frames
    // leaves false.
    const auto first = CommandLine::Parse({"--screenshot", "f.png", "--frames", "1"}, error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(first->framesGiven);
    EXPECT_EQ(first->frames, 1);
}

TEST(CommandLineWindowTest, WindowDefaultsToPortrait) {
    std::string error;
    const auto cl = CommandLine::Parse({"--window"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->window);
    // Only the shape is checked, so the default size can change as long as it stays taller than
    // wide.
    EXPECT_LT(cl->width, cl->height);
    EXPECT_FALSE(cl->firstFrameReport);
}

TEST(CommandLineWindowTest, FirstFrameReportOpensTheWindow) {
    std::string error;
    const auto cl = CommandLine::Parse({"--first-frame-report", "--store", ":memory:"}, error);
    ASSERT_TRUE(cl) << error;
    // The arguments hold no --window; the report option has to turn it on by itself.
    EXPECT_TRUE(cl->window);
    EXPECT_TRUE(cl->firstFrameReport);
}

TEST(CommandLineWindowTest, RefusesBadSizesAndMixedModes) {
    // The sizes fail for a missing side, a side too small (63) or too large (9000), trailing
    // letters or a minus sign. The other rows mix modes, leave out a value, or give --script to a
    // window, which the screenshot test shows is accepted there.
    const std::vector<Args> bad = {
        {"--window", "--size", "540"},
        {"--window", "--size", "540x"},
        {"--window", "--size", "x960"},
        {"--window", "--size", "63x960"},
        {"--window", "--size", "540x9000"},
        {"--window", "--size", "540x960px"},
        {"--window", "--size", "-540x960"},
        {"--window", "--headless"},
        {"--screenshot", "a.png", "--headless"},
        {"--screenshot", "a.png", "--window"},
        {"--window", "--script", "a.scn"},
        {"--screenshot"},
        {"--first-frame-report", "--screenshot", "a.png"},
        {"--first-frame-report", "--headless"},
        {"--headless", "--boot", "--store", ""},  // would be a throwaway database
    };
    for (const Args& args : bad) {
        // Fresh for each row, so a message left by an earlier row cannot satisfy the check below.
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, error)) << args.back();
        EXPECT_FALSE(error.empty()) << args.back();
    }
}

// The autoplay range: regular levels, or challenge numbers with a "c" before each ("c1-c11"), or all
// challenges with --challenges; the challenge report never lands on the regular one by default.
TEST(CommandLineAutoplayTest, LevelsNameRegularOrChallengeLevels) {
    // A single number is a range of one: "7" gives first 7 and last 7. With --challenges the
    // numbers need no "c", so "3-5" means challenges 3 to 5, and without --levels the range is 1
    // to 100. A given --report replaces either default path.
    const struct {
        Args args;
        bool challenges;
        int first, last;
        const char* report;
    } cases[] = {
        {{"--levels", "51-100"}, false, 51, 100, "docs/balance.csv"},
        {{"--levels", "7"}, false, 7, 7, "docs/balance.csv"},
        {{"--levels", "c1-c11"}, true, 1, 11, "docs/balance-challenges.csv"},
        {{"--levels", "c4"}, true, 4, 4, "docs/balance-challenges.csv"},
        {{"--challenges"}, true, 1, 100, "docs/balance-challenges.csv"},
        {{"--challenges", "--levels", "3-5", "--report", "c.csv"}, true, 3, 5, "c.csv"},
    };
    for (const auto& c : cases) {
        // The row's own arguments go last, so args.back() in the failure messages comes from the
        // row.
        Args args = {"--headless", "--autoplay"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string error;
        const auto cl = CommandLine::Parse(args, error);
        ASSERT_TRUE(cl) << error;
        EXPECT_EQ(cl->challenges, c.challenges) << args.back();
        EXPECT_EQ(cl->firstLevel, c.first) << args.back();
        EXPECT_EQ(cl->lastLevel, c.last) << args.back();
        EXPECT_EQ(cl->report, c.report) << args.back();
    }
}

TEST(CommandLineAutoplayTest, RescuesStayOnUnlessTurnedOff) {
    std::string error;
    // Setting --careless alone must not switch rescues off.
    const auto plain = CommandLine::Parse({"--headless", "--autoplay", "--careless", "0.3"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_TRUE(plain->rescues);
    const auto off =
        CommandLine::Parse({"--headless", "--autoplay", "--no-rescues", "--careless", "0.3"}, error);
    ASSERT_TRUE(off) << error;
    EXPECT_FALSE(off->rescues);
    // The value after --no-rescues is still read, so the switch takes no argument of its own.
    EXPECT_DOUBLE_EQ(off->careless, 0.3);
}

TEST(CommandLineAutoplayTest, RefusesMalformedRanges) {
    // Both ends must carry the "c" or neither, so "c1-11" and "1-c11" fail. The rest have no
    // number, a zero, a reversed order (5 before 2), a leading minus or blank, a missing end, a
    // stray letter or a doubled prefix.
    for (const char* range :
         {"c1-11", "1-c11", "c", "c-3", "c0-c3", "c5-c2", "-5", " 5", "5-", "5-x", "cc1"}) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse({"--headless", "--autoplay", "--levels", range}, error)) << range;
        EXPECT_FALSE(error.empty()) << range;
    }
}

}  // namespace
