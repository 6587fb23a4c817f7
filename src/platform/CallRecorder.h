// CallRecorder.h -- the shared record of every call the game makes on the local platform services, and of
// every answer they deliver. Kept in memory for tests and the scenario runner and, when an events file is set
// (desktop runs), appended to it as one JSON line per record. Secrets never enter a record: services store
// Redact(secret) in place of a receipt or a token.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Records keep their members in the order the service wrote them, so event lines read like the call.
using Json = nlohmann::ordered_json;

struct CallRecord {
    std::string service;  // "analytics", "ads", "purchases", ...
    std::string call;     // the operation ("event", "show_rewarded") or an answer ("rewarded_result")
    Json params;          // always an object
};

class CallRecorder {
public:
    using Match = std::function<bool(const Json& params)>;

    // An empty `eventsFile` keeps records in memory only. A file that cannot be opened logs one line and the
    // recorder goes on in memory.
    explicit CallRecorder(const std::string& eventsFile = "");
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

    // Appends one record; `params` must be a JSON object.
    void Record(std::string_view service, std::string_view call, Json params = Json::object());

    const std::vector<CallRecord>& Records() const { return records_; }
    // Copies of the records of `service` (and of `call` when it is not empty) whose params satisfy `match`
    // (all when it is empty), oldest first. Copies, so that they outlive later records.
    std::vector<CallRecord> Find(std::string_view service, std::string_view call = {},
                                 const Match& match = {}) const;
    size_t Count(std::string_view service, std::string_view call = {}) const;

    // Forgets the records in memory; the events file keeps every line of the run.
    void Clear() { records_.clear(); }
    // The records in memory as a JSON array of {service, call, params}.
    Json ToJson() const;
    bool WritesEventsFile() const { return file_ != nullptr; }

    // What a record holds in place of a secret: "<redacted:" + 16 hex digits + ">", a keyed fingerprint that
    // lets tests and readers of the events file match a call to its answer within one run without seeing the
    // text. The key is drawn per process, so fingerprints differ between runs and cannot be reversed by
    // trial.
    static std::string Redact(std::string_view secret);
    // A float as the shortest decimal that reads back as it (4.99f is recorded as 4.99, not 4.989999771).
    static double Float(float value);

private:
    void AppendLine(const CallRecord& record);

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::vector<CallRecord> records_;
    std::string path_;
    // A C file rather than a stream: the browser build then links none of the C++ library's streams.
    std::unique_ptr<std::FILE, FileCloser> file_;
};
