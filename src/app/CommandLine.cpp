/*
 * Turns the program's arguments into a CommandLine, or into one error text and no result. Parse
 * walks the arguments once, left to right, with helpers that take an option's value and check its
 * form and range. Rules that involve several options are checked only after the walk, so the order
 * of the options does not matter to them. Default report paths are also filled in at the end, when
 * it is known which mode was asked for and whether a report was named.
 */
#include "app/CommandLine.h"

#include <cstdlib>

namespace {
// Moves `i` on to the value, so the caller's loop steps past it afterwards. The next argument is
// taken whatever it looks like, even when it starts with "--".
bool TakeValue(const std::vector<std::string>& args, size_t& i, std::string& out, std::string& error) {
    if (i + 1 >= args.size()) {
        error = "option " + args[i] + " needs a value";
        return false;
    }
    out = args[++i];
    return true;
}

// "WxH" with both sides in a size a window can take.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x': "540x960" gives "540" and "960", while "540x960x2" leaves "960x2",
    // which fails the end test below.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    char* endW = nullptr;
    char* endH = nullptr;
    const long wide = std::strtol(w.c_str(), &endW, 10);
    const long high = std::strtol(h.c_str(), &endH, 10);
    constexpr long kMin = 64, kMax = 8192;
    // strtol leaves the end pointer on the terminator for an empty string, so the end test alone
    // would let "x960" through to the range check.
    if (w.empty() || h.empty() || *endW != '\0' || *endH != '\0') return false;
    // The range is tested on the long values, before the casts to int; width and height stay
    // untouched on failure.
    if (wide < kMin || wide > kMax || high < kMin || high > kMax) return false;
    width = static_cast<int>(wide);
    height = static_cast<int>(high);
    return true;
}

// Modes that cannot be combined, and options that need a mode.
bool CheckModes(const CommandLine& cl, std::string& error) {
    // Counts the modes asked for; none at all passes here. A screenshot counts by its path, having
    // no flag of its own.
    const int modes = (cl.headless ? 1 : 0) + (cl.window ? 1 : 0) + (cl.screenshot.empty() ? 0 : 1);
    if (modes > 1) {
        error = "choose one of --headless, --window and --screenshot";
        return false;
    }
    // A script is refused with --window and also when no mode is given.
    if (!cl.script.empty() && !cl.headless && cl.screenshot.empty()) {
        error = "--script runs only with --headless or --screenshot";
        return false;
    }
    return true;
}

// "A-B" or "A", or with a "c" before each number challenge numbers ("c1-c11", "c3"), 1 <= A <= B.
bool ParseLevels(const std::string& value, CommandLine& cl) {
    const bool challenges = value.starts_with('c');
    // Steps over the leading 'c', so "c1-c11" is read from "1-c11".
    const char* at = value.c_str() + (challenges ? 1 : 0);
    if (*at < '0' || *at > '9') return false;  // strtol would take a sign or spaces
    char* end = nullptr;
    const long first = std::strtol(at, &end, 10);
    long last = first;
    if (*end == '-') {
        const char* second = end + 1;
        // The 'c' must stand on both sides or neither. For challenges this test also steps past
        // it; in "5-c7" it is skipped and the digit test below refuses the 'c'.
        if (challenges && *second++ != 'c') return false;
        if (*second < '0' || *second > '9') return false;
        last = std::strtol(second, &end, 10);
    }
    // `end` stands after the last number read, so "5-7x" fails on its tail. strtol clamps a number
    // too big for a long, and the 100000 limit then refuses it; the limit also keeps both casts
    // within int.
    if (*end != '\0' || first < 1 || last < first || last > 100000) return false;
    cl.firstLevel = static_cast<int>(first);
    cl.lastLevel = static_cast<int>(last);
    // Only ever switches challenges on, so plain numbers after --challenges name challenge levels.
    cl.challenges = cl.challenges || challenges;
    return true;
}

// --levels A-B | cA-cB, --careless P in [0, 1], --seed S, --report FILE.
bool TakeAutoplayValue(const std::string& option, const std::string& value, CommandLine& cl,
                       std::string& error) {
    // The caller passes only the four options named above, so the last branch can take --report
    // without testing for it.
    char* end = nullptr;
    if (option == "--levels") {
        if (!ParseLevels(value, cl)) {
            error = "--levels needs A-B or cA-cB with 1 <= A <= B, not '" + value + "'";
            return false;
        }
    } else if (option == "--careless") {
        cl.careless = std::strtod(value.c_str(), &end);
        // Records that the chance was given, since the value alone cannot tell an explicit 0 from
        // the default; the usage text names a different default for the economy run.
        cl.carelessGiven = true;
        // Written as a negated range so that "nan", which strtod accepts, is refused: every
        // comparison with it is false.
        if (value.empty() || *end != '\0' || !(cl.careless >= 0.0 && cl.careless <= 1.0)) {
            error = "--careless needs a chance from 0 to 1, not '" + value + "'";
            return false;
        }
    } else if (option == "--seed") {
        cl.seed = std::strtoull(value.c_str(), &end, 10);
        // strtoull accepts a minus sign and wraps the number round, so "-1" would become the
        // largest seed without the sign test.
        if (value.empty() || *end != '\0' || value[0] == '-') {
            error = "--seed needs a whole number, not '" + value + "'";
            return false;
        }
    } else {
        cl.report = value;
        cl.reportGiven = true;
    }
    return true;
}

}  // namespace

// Stops at the first error and returns nullopt with `error` set. An option given twice keeps its
// last value.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    // Read before the arguments, so --remote replaces the environment's file. getenv returns null
    // when the variable is unset.
    if (const char* remote = std::getenv("HOOKLE_REMOTE")) cl.remoteFile = remote;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Only sets the flag: parsing goes on, and a bad option after --help is still an
            // error.
            cl.help = true;
        } else if (a == "--boot") {
            cl.boot = true;
        } else if (a == "--developer") {
            cl.developer = true;
        } else if (a == "--script") {
            if (!TakeValue(args, i, cl.script, error)) return std::nullopt;
        } else if (a == "--store") {
            if (!TakeValue(args, i, cl.storePath, error)) return std::nullopt;
            // SQLite reads an empty name as a private temporary database: a run that saves nothing.
            if (cl.storePath.empty()) {
                error = "--store needs a path (or :memory: for a store that lasts the run)";
                return std::nullopt;
            }
        } else if (a == "--remote") {
            if (!TakeValue(args, i, cl.remoteFile, error)) return std::nullopt;
        } else if (a == "--events") {
            if (!TakeValue(args, i, cl.eventsFile, error)) return std::nullopt;
        } else if (a == "--window") {
            cl.window = true;
        } else if (a == "--first-frame-report") {
            // Implies --window, so together with --headless or --screenshot it is refused by
            // CheckModes.
            cl.window = true;
            cl.firstFrameReport = true;
        } else if (a == "--screenshot") {
            if (!TakeValue(args, i, cl.screenshot, error)) return std::nullopt;
        } else if (a == "--size") {
            if (!TakeValue(args, i, value, error)) return std::nullopt;
            if (!ParseSize(value, cl.width, cl.height)) {
                error = "--size needs WIDTHxHEIGHT, each 64 to 8192, not '" + value + "'";
                return std::nullopt;
            }
        } else if (a == "--frames") {
            if (!TakeValue(args, i, value, error)) return std::nullopt;
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            // An empty value needs no test of its own: strtol returns 0 for it, which is below 1.
            if (*end != '\0' || n < 1 || n > 10'000'000) {
                error = "--frames needs a positive whole number, not '" + value + "'";
                return std::nullopt;
            }
            cl.frames = static_cast<int>(n);
            // Lets a caller tell a given count from the default, which the usage text puts at 3
            // for a screenshot and 600 for a boot run.
            cl.framesGiven = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--economy-sim" || a == "--rewarded") {
            if (!TakeValue(args, i, value, error)) return std::nullopt;
            char* end = nullptr;
            if (a == "--economy-sim") {
                const long days = std::strtol(value.c_str(), &end, 10);
                // The upper bound of 3650 days also catches numbers that strtol clamped, before
                // the cast to int.
                if (value.empty() || *end != '\0' || days < 1 || days > 3650) {
                    error = "--economy-sim needs a number of days from 1 to 3650, not '" + value + "'";
                    return std::nullopt;
                }
                cl.economyDays = static_cast<int>(days);
            } else {
                cl.rewardedRate = std::strtod(value.c_str(), &end);
                if (value.empty() || *end != '\0' || !(cl.rewardedRate >= 0.0 && cl.rewardedRate <= 1.0)) {
                    error = "--rewarded needs a chance from 0 to 1, not '" + value + "'";
                    return std::nullopt;
                }
            }
        } else if (a == "--challenges") {
            cl.challenges = true;
        } else if (a == "--no-rescues") {
            cl.rescues = false;
        } else if (a == "--levels" || a == "--careless" || a == "--seed" || a == "--report") {
            // TakeValue must run first, as it fills `value`; the `||` skips the second call when
            // it fails, so its error text is kept.
            if (!TakeValue(args, i, value, error) || !TakeAutoplayValue(a, value, cl, error))
                return std::nullopt;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // From here on the checks look at the whole command line, so "--autoplay --headless" and
    // "--headless --autoplay" come out the same.
    if (!CheckModes(cl, error)) return std::nullopt;
    if (cl.autoplay && !cl.headless) {
        error = "--autoplay runs only with --headless";
        return std::nullopt;
    }
    // economyDays above 0 means that --economy-sim was given, since the option refuses anything
    // below 1.
    if (cl.economyDays > 0 && (!cl.headless || cl.autoplay)) {
        error = "--economy-sim runs only with --headless and without --autoplay";
        return std::nullopt;
    }
    // The economy's report has its own default file.
    if (cl.economyDays > 0 && !cl.reportGiven) cl.report = "docs/economy.csv";
    // The challenge report goes beside the regular one, not over it.
    if (cl.challenges && !cl.reportGiven) cl.report = "docs/balance-challenges.csv";
    return cl;
}

// The adjacent literals join into one string that lives as long as the program, so the caller must
// not free it. The limits and defaults in the text are typed by hand: change them together with
// the checks in Parse and the default report paths.
const char* CommandLine::Usage() {
    return "usage: hookle --headless (--script FILE | --boot [--frames N] | --autoplay | --economy-sim DAYS) "
           "[options]\n"
           "       hookle --window [--size WxH] [--first-frame-report] [options]\n"
           "       hookle --screenshot PNG [--script FILE | --frames N] [--size WxH] [options]\n"
           "  --window        play in a desktop window (default 540x960)\n"
           "  --screenshot PNG  draw the run in a window and write PNG after the last frame; with no\n"
           "                  script the start scene runs --frames frames (default 3)\n"
           "  --size WxH      window size in screen coordinates\n"
           "  --first-frame-report  open the window, print the milliseconds from process start to the\n"
           "                  first presented frame and exit\n"
           "  --script FILE   run a scenario script; exits non-zero at the first failed expectation\n"
           "  --boot          run the boot scene headless for --frames frames (default 600)\n"
           "  --store PATH    device store file (':memory:' for none); default $HOOKLE_STORE or the\n"
           "                  user's data folder\n"
           "  --remote FILE   remote settings from a JSON file (also $HOOKLE_REMOTE)\n"
           "  --events FILE   append every platform-service call to FILE as JSON lines\n"
           "  --developer     developer keys and tools on\n"
           "  --autoplay      the balancing bot plays levels and reports each; non-zero when one is lost\n"
           "    --levels A-B    the levels played (default all); cA-cB: the challenge levels A to B\n"
           "    --challenges    play the challenge levels (all, or those --levels cA-cB names), each in\n"
           "                    normal then hard; report default docs/balance-challenges.csv\n"
           "    --careless P    chance of tapping a random piece instead of a free one (default 0)\n"
           "    --no-rescues    no booster rescue from the free stock (the tutorials are still answered)\n"
           "    --seed S        the bot's random draws (default 1)\n"
           "    --report FILE   CSV per level, with an SVG chart beside it (default docs/balance.csv)\n"
           "  --economy-sim DAYS  a non-paying player (the careless bot) plays sessions over DAYS days and\n"
           "                  reports each day; --careless (default 0.3 here), --seed, --report FILE "
           "(default\n"
           "                  docs/economy.csv, an SVG beside it)\n"
           "    --rewarded P    chance that the player watches an offered video (default 0.5)\n";
}
