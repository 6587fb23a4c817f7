// FuzzSupport.h -- what every fuzz target shares: a check that stops the run with its reason (libFuzzer keeps
// the input as a finding, the replay test fails on it), the input as text, a quiet log that counts the error
// lines a reader writes, and a scratch folder for targets that need files.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/engine/Log.h"

// Stops the run when `cond` is false, saying which promise broke and why.
#define FUZZ_CHECK(cond, ...)                                                                      \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fmt::print(stderr, "fuzz check failed at {}:{}: {}\n    ", __FILE__, __LINE__, #cond); \
            fmt::print(stderr, __VA_ARGS__);                                                       \
            std::fputc('\n', stderr);                                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Silences the log (a reader of bad input logs a line for nearly every input, and echoing them would cost
// more than the reading) and counts the error lines written while it lives. One sink counts for the whole
// process, so that counts nest: a check inside a check sees its own lines, the outer one all of them.
class QuietLog {
public:
    QuietLog() : start_(Counts().errors) { Log::SetEcho(false); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

    int Errors() const { return Counts().errors - start_; }
    // The last error line of the process (of this scope when Errors() is not 0).
    const std::string& LastError() const { return Counts().last; }

private:
    struct Tally {
        int errors = 0;
        std::string last;
    };
    static Tally& Counts() {
        static Tally& tally = []() -> Tally& {
            static Tally counts;
            Log::SetSink([](LogLevel level, std::string_view line) {
                if (level != LogLevel::Error) return;
                ++counts.errors;
                counts.last = line;
            });
            return counts;
        }();
        return tally;
    }

    int start_;
};

// A folder of this process's own under the temp folder, made on first use and emptied by Clear().
class ScratchDir {
public:
    static const std::filesystem::path& Path() {
        static const std::filesystem::path path = [] {
            std::string pattern = (std::filesystem::temp_directory_path() / "hookle-fuzz-XXXXXX").string();
            if (!mkdtemp(pattern.data())) std::abort();
            std::atexit([] {
                std::error_code ec;
                std::filesystem::remove_all(Path(), ec);
            });
            return std::filesystem::path(pattern);
        }();
        return path;
    }
    static void Clear() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(Path(), ec))
            std::filesystem::remove_all(entry.path(), ec);
    }
};

}  // namespace fuzz
