// Log.h -- the engine's debug log: one line per message, with a severity.
// Lines go to stderr and to any capture a test installs, so that tests can assert the fixed texts
// the game writes. Debug lines (what libraries underneath say) reach stderr only when the environment
// variable HOOKLE_DEBUG_LOG is set to a non-empty value other than 0, or SetDebugEcho(true) was called.
// Never log secrets (receipts, tokens): callers pass redacted text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view line);
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Replaces the sink that receives every line (nullptr: back to stderr only).
    static void SetSink(Sink sink);
    // When false, lines are not echoed to stderr (captures still see them).
    static void SetEcho(bool echo);
    // Whether debug lines are echoed too (when echoing is on at all).
    static void SetDebugEcho(bool echo);
};

// Collects every log line while alive; tests use it to check the fixed texts.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};
