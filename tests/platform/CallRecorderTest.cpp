// CallRecorderTest.cpp -- records in memory and in the events file, queries, redaction and float recording.
#include "platform/CallRecorder.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/engine/Log.h"

// Drives CallRecorder through its in-memory records, which Count and Find query, and through the
// events file that takes one JSON line per record, then checks the static Redact and Float
// helpers. Each test makes its own recorder, so nothing carries over between tests. The file tests
// read the lines back while the last recorder is still alive, so a record has to be in the file by
// the time Record returns.
TEST(CallRecorder, FindsByServiceCallAndParams) {
    CallRecorder recorder;
    recorder.Record("analytics", "event", Json{{"name", "a"}});
    recorder.Record("ads", "start");
    recorder.Record("analytics", "event", Json{{"name", "b"}});
    recorder.Record("analytics", "transaction", Json{{"amount", 5}});

    EXPECT_EQ(recorder.Count("analytics"), 3u);
    EXPECT_EQ(recorder.Count("analytics", "event"), 2u);
    EXPECT_EQ(recorder.Count("ads", "event"), 0u);
    // The predicate indexes "name" without checking for it, and a const lookup of a missing key is
    // undefined in this JSON library. It relies on Find handing it only records that match the
    // service and call, since the transaction record has no "name".
    auto named = recorder.Find("analytics", "event", [](const Json& p) { return p["name"] == "b"; });
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].params, (Json{{"name", "b"}}));

    // Found records are copies: later records and a clear leave them intact.
    recorder.Clear();
    recorder.Record("analytics", "event", Json{{"name", "c"}});
    EXPECT_EQ(named[0].params["name"], "b");
    EXPECT_EQ(recorder.Count("analytics"), 1u);
}

TEST(CallRecorder, EventsFileGetsOneJsonLinePerRecordAcrossRuns) {
    TempFolder dir;
    std::string path = dir.File("events.jsonl");
    {
        CallRecorder first(path);
        ASSERT_TRUE(first.WritesEventsFile());
        first.Record("ads", "start", Json{{"debugLogging", false}});
        first.Record("analytics", "event", Json{{"name", "x"}, {"level", 3}});
        first.Clear();  // memory only: the file keeps every line of the run
    }
    CallRecorder second(path);
    second.Record("haptics", "play", Json{{"preset", "Success"}});

    auto lines = TempFolder::Lines(path);
    // Two lines from the first recorder and one from the second: opening an existing path appends
    // and does not truncate.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Json::parse(lines[0]),
              (Json{{"service", "ads"}, {"call", "start"}, {"params", {{"debugLogging", false}}}}));
    EXPECT_EQ(Json::parse(lines[1])["params"], (Json{{"name", "x"}, {"level", 3}}));
    EXPECT_EQ(Json::parse(lines[2]), second.ToJson()[0]);
}

TEST(CallRecorder, InvalidTextInARecordDoesNotStopTheEventsFile) {
    TempFolder dir;
    std::string path = dir.File("events.jsonl");
    CallRecorder recorder(path);
    // The byte 0xff never occurs in UTF-8, and the JSON library's dump throws on it by default.
    // The bad record still has to take its own line, which is why the later record is looked for
    // at index 1.
    recorder.Record("analytics", "event", Json{{"name", std::string("bad\xff")}});
    recorder.Record("analytics", "event", Json{{"name", "after"}});
    auto lines = TempFolder::Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Json::parse(lines[1])["params"]["name"], "after");
}

TEST(CallRecorder, UnwritableEventsFileLogsOneErrorAndKeepsRecordsInMemory) {
    TempFolder dir;
    LogCapture log;
    // Opening a file for writing does not create its parent folder, so the open fails. The log
    // capture is made first because the error is logged during construction.
    CallRecorder recorder(dir.File("missing-folder/events.jsonl"));
    EXPECT_FALSE(recorder.WritesEventsFile());
    EXPECT_EQ(log.Count("platform events: cannot open"), 1u);
    recorder.Record("ads", "start");
    EXPECT_EQ(recorder.Count("ads", "start"), 1u);
}

TEST(CallRecorder, RedactHidesTheSecretBehindAStableKeyedFingerprint) {
    // Letters outside the hex digits, so that a secret showing through cannot pass for part of the
    // fingerprint.
    const char* secrets[] = {"z", "{\"Store\":\"local\",\"TransactionID\":\"local-000001\"}", "s85qwb"};
    for (const char* secret : secrets) {
        SCOPED_TRACE(secret);
        std::string redacted = CallRecorder::Redact(secret);
        EXPECT_EQ(redacted, CallRecorder::Redact(secret));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(redacted.rfind("<redacted:", 0), 0u);
        // 10 characters of prefix, 16 of fingerprint and the closing bracket make 27, for the
        // one-letter secret as for the long JSON one, so the length gives nothing away.
        EXPECT_EQ(redacted.size(), std::string("<redacted:0000000000000000>").size());
        EXPECT_EQ(redacted.find(secret), std::string::npos);
    }
    EXPECT_NE(CallRecorder::Redact(""), CallRecorder::Redact("z"));
    EXPECT_NE(CallRecorder::Redact("s85qwb"), CallRecorder::Redact("s85qwc"));
}

TEST(CallRecorder, FloatIsRecordedAsItsShortestDecimal) {
    // Widening a float directly keeps its rounding error: 0.1f becomes about 0.10000000149, which
    // is not equal to the double 0.1. The exact comparisons pass only if the value goes through
    // its shortest decimal form.
    EXPECT_EQ(CallRecorder::Float(4.99f), 4.99);
    EXPECT_EQ(CallRecorder::Float(99.0f), 99.0);
    EXPECT_EQ(CallRecorder::Float(0.1f), 0.1);
    EXPECT_EQ(Json(CallRecorder::Float(2.99f)).dump(), "2.99");
}
