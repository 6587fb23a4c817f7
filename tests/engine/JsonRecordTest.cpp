// Records laid over by JSON texts: replace what is present, keep what is absent, all or nothing.
#include <gtest/gtest.h>

#include "platform/engine/JsonRecord.h"
#include "platform/engine/Log.h"

namespace {

struct Inner {
    int count = 1;
    std::string label = "a";
    template <class V>
    void VisitFields(V& v) {
        v.Field("count", count);
        v.Field("label", label);
    }
};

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
    Sample copy;
    ASSERT_TRUE(JsonRecord::ParseOver(copy, JsonRecord::ToText(s), "X"));
    EXPECT_EQ(JsonRecord::ToJson(copy), JsonRecord::ToJson(s));
    EXPECT_EQ(copy.entries[1].label, "y");
}

}  // namespace
