#include "app/CommandLine.h"

#include <cstdlib>

namespace {
bool TakeValue(const std::vector<std::string>& args, size_t& i, std::string& out, std::string& error) {
    if (i + 1 >= args.size()) {
        error = "option " + args[i] + " needs a value";
        return false;
    }
    out = args[++i];
    return true;
}
}  // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    if (const char* remote = std::getenv("HOOKLE_REMOTE")) cl.remoteFile = remote;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--boot") {
            cl.boot = true;
        } else if (a == "--developer") {
            cl.developer = true;
        } else if (a == "--script") {
            if (!TakeValue(args, i, cl.script, error)) return std::nullopt;
        } else if (a == "--store") {
            if (!TakeValue(args, i, cl.storePath, error)) return std::nullopt;
        } else if (a == "--remote") {
            if (!TakeValue(args, i, cl.remoteFile, error)) return std::nullopt;
        } else if (a == "--events") {
            if (!TakeValue(args, i, cl.eventsFile, error)) return std::nullopt;
        } else if (a == "--frames") {
            if (!TakeValue(args, i, value, error)) return std::nullopt;
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || n < 1 || n > 10'000'000) {
                error = "--frames needs a positive whole number, not '" + value + "'";
                return std::nullopt;
            }
            cl.frames = static_cast<int>(n);
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (!cl.script.empty() && !cl.headless) {
        error = "--script runs only with --headless";
        return std::nullopt;
    }
    return cl;
}

const char* CommandLine::Usage() {
    return "usage: hookle --headless (--script FILE | --boot [--frames N]) [options]\n"
           "  --script FILE   run a scenario script; exits non-zero at the first failed expectation\n"
           "  --boot          run the boot scene headless for --frames frames (default 600)\n"
           "  --store PATH    device store file (':memory:' for none); default $HOOKLE_STORE or the\n"
           "                  user's data folder\n"
           "  --remote FILE   remote settings from a JSON file (also $HOOKLE_REMOTE)\n"
           "  --events FILE   append every platform-service call to FILE as JSON lines\n"
           "  --developer     developer keys and tools on\n";
}
