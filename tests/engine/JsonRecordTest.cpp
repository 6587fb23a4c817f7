// Records laid over by JSON texts: replace what is present, keep what is absent, all or nothing.
#include <gtest/gtest.h>

#include "platform/engine/JsonRecord.h"
#include "platform/engine/Log.h"

namespace {

// The records here are read from JSON text and written back to it through one description of their
// fields. VisitFields hands a visitor each key with a reference to its member and, where wanted, a
// lowest and highest value. ParseOver lays a text over a record that already holds values, and its
// last argument is the name that a refusal's log line carries. The tests therefore compare the
// record with its member defaults to see what a text changed.
struct Inner {
    int count = 1;
    std::string label = "a";
    template <class V>
    void VisitFields(V& v) {
        v.Field("count", count);
        v.Field("label", label);
    }
};

// Holds a number, a flag, a plain list, a nested record and a list of records, since each is read
// and refused in its own way. The defaults matter: tests expect 60 seconds and one entry after a
// refusal.
struct Sample {
    float seconds = 60.0f;
    bool active = true;
    std::vector<int> list{1, 2, 3};
    Inner inner;
    std::vector<Inner> entries{Inner{}};
    template <class V>
    void VisitFields(V& v) {
        v.Field("seconds", seconds);
        v.Field("active", active);
        v.Field("list", list);
        v.Field("inner", inner);
        v.Field("entries", entries);
    }
};

TEST(JsonRecordTest, PresentMembersReplaceAndAbsentOnesStay) {
    Sample s;
    ASSERT_TRUE(JsonRecord::ParseOver(s, R"({"seconds": 30, "list": [7], "inner": {"label": "b"}})", "X"));
    EXPECT_EQ(s.seconds, 30.0f);
    EXPECT_TRUE(s.active);
    EXPECT_EQ(s.list, std::vector<int>{7}) << "a list replaces the whole list";
    EXPECT_EQ(s.inner.count, 1) << "a nested record is laid over";
    EXPECT_EQ(s.inner.label, "b");
}

TEST(JsonRecordTest, BadTextChangesNothingAndLogsOneLineNamingTheSetting) {
    // Where a text sets seconds to 5, the good value comes before the bad one, so a reader that
    // wrote as it went would leave 5 behind. The 2.5 must be refused for an integer, not cut to 2.
    // In the last text the first entry is good and the second bad, and neither may reach the
    // record.
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"{not json", "is not valid JSON"},
        {"[1, 2]", "is not a JSON object"},
        {R"({"seconds": 5, "active": "yes"})", "'active' has the wrong type"},
        {R"({"seconds": 5, "list": [1, "two"]})", "'list' has the wrong type"},
        {R"({"seconds": 5, "inner": {"count": 2.5}})", "'count' has the wrong type"},
        {R"({"seconds": 5, "entries": [{"count": 4}, {"label": 9}]})", "'entries'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        Sample s;
        EXPECT_FALSE(JsonRecord::ParseOver(s, c.text, "Live_Settings"));
        EXPECT_EQ(s.seconds, 60.0f) << "never half-applied";
        EXPECT_EQ(s.entries.size(), 1u);
        // Asserted, not just expected, because the checks below index the first line.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("Live_Settings"), std::string::npos);
        EXPECT_NE(log.Lines()[0].find(c.fault), std::string::npos) << log.Lines()[0];
    }
}

TEST(JsonRecordTest, EmptyTextIsNoChangeAndWritingRoundTrips) {
    Sample s;
    s.seconds = 12.5f;
    s.entries = {Inner{3, "x"}, Inner{4, "y"}};
    EXPECT_TRUE(JsonRecord::ParseOver(s, "", "X"));
    // The copy starts from the defaults, so the 12.5 and the second entry can only have come
    // through the text. The records have no equality operator, so their JSON forms are compared.
    Sample copy;
    ASSERT_TRUE(JsonRecord::ParseOver(copy, JsonRecord::ToText(s), "X"));
    EXPECT_EQ(JsonRecord::ToJson(copy), JsonRecord::ToJson(s));
    EXPECT_EQ(copy.entries[1].label, "y");
}

// A record whose fields declare ranges, and one that relies on each type's own range.
struct Bounded {
    int count = 5;
    float seconds = 1800.0f;
    std::vector<int> modes{0, 1};
    std::vector<float> times{60.0f};
    long long big = 0;
    unsigned small = 0;
    template <class V>
    void VisitFields(V& v) {
        // Both bounds are inclusive: 1 and 100 are in range for count, 0 and 101 are not. On a
        // list the range holds for each element, so [0, 1, 3] fails on its 3. Fields given no
        // bounds are held to what their type can store.
        v.Field("count", count, 1, 100);
        v.Field("seconds", seconds, 1.0f, 86400.0f);
        v.Field("modes", modes, 0, 2);
        v.Field("times", times);
        v.Field("big", big);
        v.Field("small", small);
    }
};

TEST(JsonRecordTest, AValueOutsideItsFieldsRangeOrTypeRefusesTheTextNamingTheField) {
    // Values must be checked before they are narrowed. With a 32-bit unsigned, 4294967296 would
    // wrap to 0 in small, which is a legal value, and the error would go unseen. The value for big
    // is one above the largest signed 64-bit number.
    const struct {
        const char* text;
        const char* field;
    } refused[] = {
        {R"({"count": 0})", "'count'"},
        {R"({"count": -5})", "'count'"},
        {R"({"count": 101})", "'count'"},
        {R"({"count": 4294967295})", "'count'"},  // wrapped to -1 by a plain conversion
        {R"({"count": -2147483649})", "'count'"},
        {R"({"count": 18446744073709551615})", "'count'"},
        {R"({"seconds": 0})", "'seconds'"},
        {R"({"seconds": -1e-3})", "'seconds'"},
        {R"({"seconds": 1e300})", "'seconds'"},
        {R"({"modes": [0, 1, 3]})", "'modes'"},
        {R"({"modes": [0, -1]})", "'modes'"},
        {R"({"times": [60, 6.8e50]})", "'times'"},  // infinite as a float; written back as null
        {R"({"times": [-6.8e50]})", "'times'"},
        {R"({"small": -1})", "'small'"},
        {R"({"small": 4294967296})", "'small'"},
        {R"({"big": 9223372036854775808})", "'big'"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        Bounded b;
        EXPECT_FALSE(JsonRecord::ParseOver(b, c.text, "Live_Settings"));
        // Comparing the whole record also catches a list that was partly filled before its bad
        // element was met.
        EXPECT_EQ(JsonRecord::ToJson(b), JsonRecord::ToJson(Bounded{})) << "the defaults are kept";
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("Live_Settings"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.field), std::string::npos) << log.Lines()[0];
    }
    // The bounds themselves and each type's extremes are accepted.
    Bounded b;
    // Here 3.4e38 lies just below the largest float, about 3.403e38, and the values for big and
    // small are the lowest and highest their types hold.
    ASSERT_TRUE(
        JsonRecord::ParseOver(b,
                              R"({"count": 100, "seconds": 1, "modes": [2, 0], "times": [3.4e38, -3.4e38, 0],
            "big": -9223372036854775808, "small": 4294967295})",
                              "Live_Settings"));
    EXPECT_EQ(b.count, 100);
    EXPECT_EQ(b.seconds, 1.0f);
    EXPECT_EQ(b.modes, (std::vector<int>{2, 0}));
    EXPECT_EQ(b.times[0], 3.4e38f);
    EXPECT_EQ(b.big, INT64_MIN);
    EXPECT_EQ(b.small, 4294967295u);
    EXPECT_FALSE(JsonRecord::ToJson(b)["times"][0].is_null()) << "what was read writes back as a number";
}

}  // namespace
