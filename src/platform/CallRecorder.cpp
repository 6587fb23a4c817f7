// CallRecorder.cpp -- in-memory call records and their JSON-lines copy in the events file.
#include "platform/CallRecorder.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <random>

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace {
Json ToJson(const CallRecord& r) {
    return Json{{"service", r.service}, {"call", r.call}, {"params", r.params}};
}

// SipHash-2-4: a keyed hash built for short inputs. The key is drawn once per process and never written, so a
// fingerprint in the events file cannot be reversed by trying every six-letter token, nor matched across
// runs.
std::uint64_t Rotl(std::uint64_t x, int b) {
    return (x << b) | (x >> (64 - b));
}

void SipRound(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3) {
    v0 += v1, v1 = Rotl(v1, 13), v1 ^= v0, v0 = Rotl(v0, 32);
    v2 += v3, v3 = Rotl(v3, 16), v3 ^= v2;
    v0 += v3, v3 = Rotl(v3, 21), v3 ^= v0;
    v2 += v1, v1 = Rotl(v1, 17), v1 ^= v2, v2 = Rotl(v2, 32);
}

std::uint64_t SipHash24(std::uint64_t k0, std::uint64_t k1, std::string_view text) {
    std::uint64_t v0 = k0 ^ 0x736f6d6570736575ull, v1 = k1 ^ 0x646f72616e646f6dull;
    std::uint64_t v2 = k0 ^ 0x6c7967656e657261ull, v3 = k1 ^ 0x7465646279746573ull;
    auto compress = [&](std::uint64_t m) {
        v3 ^= m;
        SipRound(v0, v1, v2, v3);
        SipRound(v0, v1, v2, v3);
        v0 ^= m;
    };
    const size_t whole = text.size() / 8 * 8;
    for (size_t i = 0; i < whole; i += 8) {
        std::uint64_t m = 0;
        for (int b = 0; b < 8; ++b) m |= std::uint64_t(static_cast<unsigned char>(text[i + b])) << (8 * b);
        compress(m);
    }
    std::uint64_t last = std::uint64_t(text.size() & 0xff) << 56;
    for (size_t b = 0; whole + b < text.size(); ++b)
        last |= std::uint64_t(static_cast<unsigned char>(text[whole + b])) << (8 * b);
    compress(last);
    v2 ^= 0xff;
    for (int r = 0; r < 4; ++r) SipRound(v0, v1, v2, v3);
    return v0 ^ v1 ^ v2 ^ v3;
}

struct RedactionKey {
    std::uint64_t k0, k1;
    RedactionKey() {
        std::random_device device;
        auto draw = [&] { return (std::uint64_t(device()) << 32) ^ device(); };
        k0 = draw();
        k1 = draw();
    }
};
}  // namespace

CallRecorder::CallRecorder(const std::string& eventsFile) : path_(eventsFile) {
    if (path_.empty()) return;
    file_.reset(std::fopen(path_.c_str(), "a"));
    if (!file_)
        Log::Error(fmt::format("platform events: cannot open {} for writing; records stay in memory", path_));
}

void CallRecorder::Record(std::string_view service, std::string_view call, Json params) {
    assert(params.is_object() && "call record params must be a JSON object");
    records_.push_back({std::string(service), std::string(call), std::move(params)});
    if (file_) AppendLine(records_.back());
}

void CallRecorder::AppendLine(const CallRecord& record) {
    // Flushed per line: the file is for reading a run after it crashed, too. Invalid UTF-8 in a name the game
    // passed is replaced rather than thrown: a bad text must not end the run.
    const std::string line = ::ToJson(record).dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
    if (std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size() ||
        std::fflush(file_.get()) != 0) {
        Log::Error(fmt::format("platform events: writing {} failed; records stay in memory", path_));
        file_.reset();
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
    static const RedactionKey key;
    return fmt::format("<redacted:{:016x}>", SipHash24(key.k0, key.k1, secret));
}

double CallRecorder::Float(float value) {
    // fmt writes the shortest text that round-trips the float; strtod reads it as the nearest double.
    return std::strtod(fmt::format("{}", value).c_str(), nullptr);
}
