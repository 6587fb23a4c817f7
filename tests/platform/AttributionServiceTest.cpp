// AttributionServiceTest.cpp -- revenue events under redacted tokens; malformed tokens are not sent.
#include "platform/attribution.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"

// Checks that revenue events are recorded under a redacted token and that a malformed token stops
// the event from being sent. Both outcomes leave a record, told apart by its "sent" value, and a
// search by token finds only the sent ones. Nothing goes through the queue.
TEST(AttributionService, RecordsRevenueUnderTheRedactedToken) {
    MainThreadQueue queue;
    CallRecorder recorder;
    AttributionService attribution(queue, recorder);

    EXPECT_TRUE(attribution.TrackRevenue("5golfx", 7.99, "USD"));
    auto records = recorder.Find("attribution", "track_revenue");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].params, (Json{{"token", CallRecorder::Redact("5golfx")},
                                       {"revenue", 7.99},
                                       {"currency", "USD"},
                                       {"sent", true}}));
    EXPECT_EQ(recorder.ToJson().dump().find("5golfx"), std::string::npos);
    EXPECT_EQ(attribution.FindRevenue("5golfx").size(), 1u);
    // One differing character is enough to find nothing, so the search still tells tokens apart
    // although only redacted forms are recorded.
    EXPECT_TRUE(attribution.FindRevenue("5golfy").empty());
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST(AttributionService, MalformedTokensAreNotSentAndNeverLoggedInTheClear) {
    // The samples cover a wrong length on either side of six characters, capitals, punctuation and
    // a space.
    const char* tokens[] = {"", "abc12", "abc1234", "ABC123", "abc12!", "abc 12"};
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        MainThreadQueue queue;
        CallRecorder recorder;
        AttributionService attribution(queue, recorder);
        LogCapture log;
        EXPECT_FALSE(attribution.TrackRevenue(token, 0.99, "USD"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("revenue event not sent"));
        // A search for an empty text succeeds in any line, so the check makes sense only for a
        // token that has characters.
        if (*token) {
            EXPECT_FALSE(log.Contains(token));
        }
        EXPECT_EQ(recorder.Find("attribution", "track_revenue")[0].params["sent"], false);
        EXPECT_TRUE(attribution.FindRevenue(token).empty());
    }
}
