/*
 * Sends each log line to stderr and to a list of sinks. The four severity methods all pass through
 * Write, which applies the echo switches to stderr alone and then calls the sinks in the order
 * they were added. The switches and the list are function-local statics, created on first use and
 * shared by the whole process; a LogCapture adds its own sink to that list for as long as it
 * lives.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
std::vector<Log::Sink>& Sinks() {
    static std::vector<Log::Sink> sinks;
    return sinks;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
bool& DebugEcho() {
    // The environment is read once, on first use; SetDebugEcho overwrites the stored result.
    static bool echo = [] {
        const char* value = std::getenv("HOOKLE_DEBUG_LOG");
        return value && *value && std::strcmp(value, "0") != 0;
    }();
    return echo;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug: ";
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}
}  // namespace

void Log::Debug(std::string_view line) {
    Write(LogLevel::Debug, line);
}
void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Log::Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

void Log::Write(LogLevel level, std::string_view line) {
    // The length is passed to the print because a string_view need not end in NUL.
    if (Echo() && (level != LogLevel::Debug || DebugEcho()))
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    // Copy: a sink may install or remove captures while it runs.
    auto sinks = Sinks();
    for (auto& sink : sinks) sink(level, line);
}

void Log::SetSink(Sink sink) {
    // This empties the whole list, sinks of live captures included.
    Sinks().clear();
    if (sink) Sinks().push_back(std::move(sink));
}

void Log::SetEcho(bool echo) {
    Echo() = echo;
}

void Log::SetDebugEcho(bool echo) {
    DebugEcho() = echo;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why captures cannot be copied.
    Sinks().push_back([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    // Captures nest like scopes: the newest one is the last sink.
    if (!Sinks().empty()) Sinks().pop_back();
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

size_t LogCapture::Count(std::string_view fragment) const {
    // Counts matching lines, so a fragment found twice in one line adds one.
    size_t n = 0;
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}
