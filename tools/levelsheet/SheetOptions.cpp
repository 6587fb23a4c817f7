// SheetOptions.cpp -- argument parsing for levelsheet.
#include "SheetOptions.h"

#include <cstdlib>

namespace {

// A whole number from `lo` to `hi` with nothing after it (and no sign or space before it).
bool ParseInt(const std::string& text, long lo, long hi, long& out) {
    // strtol would skip leading spaces and accept a sign, so the first character is checked here.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    // A number too large for long comes back as LONG_MAX and fails the upper limit, so errno need
    // not be read.
    return *end == '\0' && out >= lo && out <= hi;
}

// "A-B" or "A" with 1 <= A <= B.
bool ParseRange(const std::string& text, int& first, int& last) {
    // Without a dash, the first substr takes the whole text and "12" becomes 12 to 12. "5-" and
    // "-5" fail on their empty half, "1-2-3" on its second half "2-3".
    const size_t dash = text.find('-');
    long a = 0, b = 0;
    if (!ParseInt(text.substr(0, dash), 1, 100000, a)) return false;
    b = a;
    if (dash != std::string::npos && !ParseInt(text.substr(dash + 1), 1, 100000, b)) return false;
    if (b < a) return false;
    // Written only once both ends are valid, so a failed parse leaves the caller's range
    // unchanged.
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

}  // namespace

std::optional<SheetOptions> SheetOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    SheetOptions o;
    bool levelsGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool takesValue = a == "--out" || a == "--levels" || a == "--thumb";
        // Checked before any branch steps on to the value, so the increments below stay inside the
        // list.
        if (takesValue && i + 1 >= args.size()) {
            error = "option " + a + " needs a value";
            return std::nullopt;
        }
        long thumb = 0;
        if (a == "--out") {
            o.out = args[++i];
        } else if (a == "--levels") {
            if (!ParseRange(args[++i], o.firstLevel, o.lastLevel)) {
                error = "--levels needs A-B with 1 <= A <= B, not '" + args[i] + "'";
                return std::nullopt;
            }
            levelsGiven = true;
        } else if (a == "--challenges") {
            o.challenges = true;
        } else if (a == "--thumb") {
            if (!ParseInt(args[++i], 32, 512, thumb)) {
                error = "--thumb needs a size from 32 to 512 pixels, not '" + args[i] + "'";
                return std::nullopt;
            }
            o.thumb = static_cast<int>(thumb);
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.out.empty()) {
        error = "--out FILE is required";
        return std::nullopt;
    }
    // Decided after the loop, so the order of the options does not matter. Regular levels are left
    // out only when --challenges is given without --levels, so at least one section is always on.
    o.levels = levelsGiven || !o.challenges;
    return o;
}

const char* SheetOptions::Usage() {
    return "usage: levelsheet --out FILE.png [--levels A-B] [--challenges] [--thumb PIXELS]\n"
           "  draws each level's cluster with the game's renderer (needs a display: xvfb-run -a works)\n"
           "  --levels A-B   the regular levels on the sheet (default all)\n"
           "  --challenges   the challenge levels; alone, a sheet of them only; with --levels, both\n"
           "  --thumb N      thumbnail side in pixels (default 140)\n";
}
