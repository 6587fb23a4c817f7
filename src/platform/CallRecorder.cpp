// CallRecorder.cpp -- in-memory call records and their JSON-lines copy in the events file.
#include "platform/CallRecorder.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace {
Json ToJson(const CallRecord& r) { return Json{{"service", r.service}, {"call", r.call}, {"params", r.params}}; }

// FNV-1a: stable across runs and platforms, which a fingerprint in a file needs; not a protection in itself,
// only the clear text must stay out.
std::uint32_t Fnv1a(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}
}  // namespace

CallRecorder::CallRecorder(const std::string& eventsFile) : path_(eventsFile) {
    if (path_.empty()) return;
    file_.open(path_, std::ios::app);
    if (!file_) Log::Error(fmt::format("platform events: cannot open {} for writing; records stay in memory", path_));
}

void CallRecorder::Record(std::string_view service, std::string_view call, Json params) {
    assert(params.is_object() && "call record params must be a JSON object");
    records_.push_back({std::string(service), std::string(call), std::move(params)});
    if (file_.is_open()) AppendLine(records_.back());
}

void CallRecorder::AppendLine(const CallRecord& record) {
    // Flushed per line: the file is for reading a run after it crashed, too. Invalid UTF-8 in a name the game
    // passed is replaced rather than thrown: a bad text must not end the run.
    file_ << ::ToJson(record).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
    if (!file_) {
        Log::Error(fmt::format("platform events: writing {} failed; records stay in memory", path_));
        file_.close();
    }
}

std::vector<CallRecord> CallRecorder::Find(std::string_view service, std::string_view call,
                                           const Match& match) const {
    std::vector<CallRecord> out;
    for (const auto& r : records_)
        if (r.service == service && (call.empty() || r.call == call) && (!match || match(r.params)))
            out.push_back(r);
    return out;
}

size_t CallRecorder::Count(std::string_view service, std::string_view call) const {
    size_t n = 0;
    for (const auto& r : records_)
        if (r.service == service && (call.empty() || r.call == call)) ++n;
    return n;
}

Json CallRecorder::ToJson() const {
    auto out = Json::array();
    for (const auto& r : records_) out.push_back(::ToJson(r));
    return out;
}

std::string CallRecorder::Redact(std::string_view secret) {
    return fmt::format("<redacted:{:08x}>", Fnv1a(secret));
}

double CallRecorder::Float(float value) {
    // fmt writes the shortest text that round-trips the float; strtod reads it as the nearest double.
    return std::strtod(fmt::format("{}", value).c_str(), nullptr);
}
