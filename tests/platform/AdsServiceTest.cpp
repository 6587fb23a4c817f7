// AdsServiceTest.cpp -- the advertising service: start-up notices, rewarded results through the handler
// chain, interstitials, the banner, and that every answer waits for the next drain.
#include "platform/ads.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
// Drives the advertising service with a real main-thread queue and a call recorder, and checks
// both what the handlers receive and what the record holds. The usual path is to subscribe, make a
// call, see that nothing has arrived yet, drain the queue and then read the outcome. Without a
// presenter the outcome comes from the values set on the service beforehand; with one, an ad stays
// open until the test ends it, closes it or takes the presenter away. Tests that loop over cases
// build a fresh queue, recorder and service each time, so no handler or record leaks between
// cases.
class AdsServiceTest : public ::testing::Test {
protected:
    // The queue and recorder must stay declared before the service: members are built in
    // declaration order, and the service is constructed from both.
    MainThreadQueue queue;
    CallRecorder recorder;
    AdsService ads{queue, recorder};
    Object subscriber;  // the object the test's handlers are kept for

    // Gives the parameters of the newest matching record. With no match it gives a null Json, so a
    // comparison fails cleanly instead of calling back() on an empty list.
    Json Last(std::string_view call) {
        auto found = recorder.Find("ads", call);
        return found.empty() ? Json() : found.back().params;
    }
};
}  // namespace

TEST_F(AdsServiceTest, StartRaisesBothInitialisedNoticesOnceOnTheNextDrain) {
    int service = 0, crash = 0;
    ads.ServiceInitialised().Add(&subscriber, [&] { ++service; });
    ads.CrashServiceInitialised().Add(&subscriber, [&] { ++crash; });

    ads.Start(false);
    EXPECT_TRUE(ads.IsStarted());
    // Both counters only ever go up from zero, so a zero sum shows that neither notice was raised
    // inside Start.
    EXPECT_EQ(service + crash, 0);
    queue.Drain();
    EXPECT_EQ(service, 1);
    EXPECT_EQ(crash, 1);
    EXPECT_EQ(Last("start"), (Json{{"debugLogging", false}, {"initialises", true}}));

    // A repeated start is still recorded, which makes two "start" records, but it raises no second
    // pair of notices, so both counters stay at 1.
    ads.Start(false);
    queue.Drain();
    EXPECT_EQ(service, 1);
    EXPECT_EQ(crash, 1);
    EXPECT_EQ(recorder.Count("ads", "start"), 2u);
    EXPECT_EQ(recorder.Count("ads", "service_initialised"), 1u);
}

TEST_F(AdsServiceTest, StartThatCannotReachTheServiceRaisesNothing) {
    int raised = 0;
    ads.ServiceInitialised().Add(&subscriber, [&] { ++raised; });
    ads.CrashServiceInitialised().Add(&subscriber, [&] { ++raised; });
    // Set before Start, as the outcome of the start depends on it. The service then records the
    // start with "initialises" false, and the shared counter would catch either notice.
    ads.SetStartInitialises(false);
    ads.Start(false);
    queue.Drain();
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Last("start")["initialises"], false);
}

TEST(AdsRewarded, OutcomeFollowsAvailabilityAndTheSetResult) {
    struct Case {
        bool available;
        RewardedResult set;
        RewardedResult delivered;
    };
    // The delivered result differs from the set one only in the last row: with no video available,
    // a set Finished must still arrive as Failed.
    const Case cases[] = {
        {true, RewardedResult::Finished, RewardedResult::Finished},
        {true, RewardedResult::Skipped, RewardedResult::Skipped},
        {true, RewardedResult::Failed, RewardedResult::Failed},
        {false, RewardedResult::Finished, RewardedResult::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.available ? "available, " : "unavailable, ") + ToString(c.set));
        MainThreadQueue queue;
        CallRecorder recorder;
        AdsService ads(queue, recorder);
        Object subscriber;
        std::vector<RewardedResult> got;
        ads.RewardedResultHandlers().Add(&subscriber, [&](RewardedResult r) { got.push_back(r); });
        ads.SetRewardedAvailable(c.available);
        ads.SetRewardedResult(c.set);

        EXPECT_EQ(ads.IsRewardedAvailable(), c.available);
        ads.ShowRewarded(5, 0, "X2Value");
        EXPECT_TRUE(got.empty());
        queue.Drain();
        EXPECT_EQ(got, std::vector<RewardedResult>{c.delivered});

        auto shown = recorder.Find("ads", "show_rewarded");
        // Asserted rather than expected, because the next check indexes the first record and must
        // not run on an empty list.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].params,
                  (Json{{"category", 5}, {"source", 0}, {"placement", "X2Value"}, {"shown", c.available}}));
        EXPECT_EQ(recorder.Find("ads", "rewarded_result")[0].params["result"], ToString(c.delivered));
    }
}

TEST(AdsRewarded, ResultNamesRoundTripAndKeepTheServiceNumbers) {
    for (auto r : {RewardedResult::Failed, RewardedResult::Skipped, RewardedResult::Finished})
        EXPECT_EQ(ParseRewardedResult(ToString(r)), r);
    EXPECT_EQ(ParseRewardedResult("watched"), std::nullopt);
    // The numbers are pinned as well as the names, so reordering the enumerators fails here even
    // though the round trip above would still pass.
    EXPECT_EQ(static_cast<int>(RewardedResult::Failed), 0);
    EXPECT_EQ(static_cast<int>(RewardedResult::Skipped), 1);
    EXPECT_EQ(static_cast<int>(RewardedResult::Finished), 2);
}

TEST_F(AdsServiceTest, ResultChainRunsInOrderAndFollowsRemovalsMadeWhileItRuns) {
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference. The real id is stored
    // further down, before any drain runs the chain, so the handler reads the assigned value and
    // not 0.
    AdsService::RewardedNotice::HandlerId second = 0;
    auto& chain = ads.RewardedResultHandlers();
    chain.Add(&subscriber, [&](RewardedResult) {
        calls.push_back("first");
        chain.Remove(second);  // not called this time
        chain.Add(&subscriber,
                  [&](RewardedResult) { calls.push_back("late"); });  // waits for the next result
    });
    second = chain.Add(&subscriber, [&](RewardedResult) { calls.push_back("second"); });
    chain.Add(&subscriber, [&](RewardedResult) { calls.push_back("third"); });

    ads.ShowRewarded(2, 2, "ExtraTimeChallenge");
    queue.Drain();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    // Three handlers were added, one was removed and one was added during the run: 3 - 1 + 1 = 3,
    // namely first, third and late.
    EXPECT_EQ(chain.Count(), 3u);

    calls.clear();
    chain.Remove(12345);  // an unknown id changes nothing
    ads.ShowRewarded(2, 2, "ExtraTimeChallenge");
    queue.Drain();
    // The first handler runs again here: its removal finds nothing left to remove, and it adds
    // another "late". Only the one added in the previous run is called, so "late" appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "late"}));
}

// The chain is kept by the service, which outlives every subscriber: a handler whose subscriber has gone is
// skipped and dropped, the others still run in order, and one whose subscriber goes while the chain runs (an
// earlier handler tears it down) is not called.
TEST_F(AdsServiceTest, HandlersWhoseSubscriberIsGoneAreSkippedAndDropped) {
    std::vector<std::string> calls;
    auto& chain = ads.RewardedResultHandlers();
    // Held by unique_ptr so that the test can end each subscriber's life at a chosen moment, one
    // before the chain runs and one in the middle of it.
    auto gone = std::make_unique<Object>();
    auto goneMidway = std::make_unique<Object>();
    chain.Add(&subscriber, [&](RewardedResult) {
        calls.push_back("first");
        goneMidway.reset();
    });
    chain.Add(gone.get(), [&](RewardedResult) { calls.push_back("gone"); });
    chain.Add(goneMidway.get(), [&](RewardedResult) { calls.push_back("gone midway"); });
    chain.Add(&subscriber, [&](RewardedResult) { calls.push_back("last"); });
    // The count drops from 4 to 3 as soon as the subscriber dies, before any result has run the
    // chain.
    gone.reset();
    EXPECT_EQ(chain.Count(), 3u) << "a handler without its subscriber does not count";

    ads.ShowRewarded(2, 2, "ExtraTimeChallenge");
    queue.Drain();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
    // Only "first" and "last" remain, since the handlers of both dead subscribers have left the
    // chain.
    EXPECT_EQ(chain.Count(), 2u);
}

TEST(AdsInterstitial, ShownNoticeOnlyWhenReady) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "ready" : "not ready");
        MainThreadQueue queue;
        CallRecorder recorder;
        AdsService ads(queue, recorder);
        Object subscriber;
        int shown = 0;
        ads.InterstitialShown().Add(&subscriber, [&] { ++shown; });
        ads.SetInterstitialReady(ready);

        EXPECT_EQ(ads.IsInterstitialReady(), ready);
        // The call is recorded whether or not an ad is ready. Only the "shown" value and the
        // notice after the drain differ.
        ads.ShowInterstitial(3);
        EXPECT_EQ(shown, 0);
        queue.Drain();
        EXPECT_EQ(shown, ready ? 1 : 0);
        EXPECT_EQ(recorder.Find("ads", "show_interstitial")[0].params,
                  (Json{{"source", 3}, {"shown", ready}}));
    }
}

TEST_F(AdsServiceTest, BannerLoadsShowsHidesAndIsDestroyed) {
    ads.LoadBanner(false);
    EXPECT_TRUE(ads.IsBannerLoaded());
    EXPECT_FALSE(ads.IsBannerVisible());
    // Loading again with true makes the already loaded banner visible. It counts as a second
    // "load_banner" record and not as a separate show call.
    ads.LoadBanner(true);
    EXPECT_TRUE(ads.IsBannerVisible());
    ads.HideBanner();
    EXPECT_FALSE(ads.IsBannerVisible());
    EXPECT_TRUE(ads.IsBannerLoaded());
    ads.DestroyBanner();
    EXPECT_FALSE(ads.IsBannerLoaded());

    std::vector<std::string> calls;
    // Collects every record, not just the banner ones, so an unexpected extra call or a changed
    // order fails the comparison.
    for (const auto& r : recorder.Records()) calls.push_back(r.call);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"load_banner", "load_banner", "hide_banner", "destroy_banner"}));
    EXPECT_EQ(queue.Pending(), 0u);
}

// ---- Presenter: the window's overlay shows the ad and reports its end ----

TEST(AdsPresenter, RewardedResultIsThePresentersAndArrivesOnTheDrainAfterItsAnswer) {
    for (RewardedResult answer : {RewardedResult::Finished, RewardedResult::Skipped}) {
        SCOPED_TRACE(ToString(answer));
        MainThreadQueue queue;
        CallRecorder recorder;
        AdsService ads(queue, recorder);
        Object subscriber;
        // Failed is neither of the two answers tried, so a result taken from this setting could
        // not pass for the presenter's.
        ads.SetRewardedResult(RewardedResult::Failed);  // the control surface no longer decides
        std::vector<AdShowing> presented;
        ads.SetPresenter([&](const AdShowing& s) { presented.push_back(s); });
        std::vector<RewardedResult> got;
        ads.RewardedResultHandlers().Add(&subscriber, [&](RewardedResult r) { got.push_back(r); });

        ads.ShowRewarded(5, 1, "X2Value");
        ASSERT_EQ(presented.size(), 1u);
        EXPECT_EQ(presented[0].kind, AdKind::Rewarded);
        EXPECT_EQ(presented[0].placement, "X2Value");
        EXPECT_EQ(presented[0].source, 1);
        // This drain runs with the ad still open. It shows that ShowRewarded queued no answer of
        // its own.
        queue.Drain();
        EXPECT_TRUE(got.empty()) << "nothing is answered while the video plays";
        ASSERT_TRUE(ads.Showing());

        ads.EndRewarded(answer);
        EXPECT_FALSE(ads.Showing());
        EXPECT_TRUE(got.empty()) << "the end is answered through the queue, not inside the call";
        queue.Drain();
        EXPECT_EQ(got, std::vector<RewardedResult>{answer});
        EXPECT_EQ(recorder.Find("ads", "show_rewarded")[0].params["shown"], true);
        EXPECT_EQ(recorder.Find("ads", "rewarded_result")[0].params,
                  (Json{{"placement", "X2Value"}, {"result", ToString(answer)}}));
    }
}

TEST_F(AdsServiceTest, PresenterShowsOnlyWhatTheControlSurfaceOffersAndOneAdAtATime) {
    int presented = 0, interstitials = 0;
    std::vector<RewardedResult> got;
    ads.SetPresenter([&](const AdShowing&) { ++presented; });
    ads.InterstitialShown().Add(&subscriber, [&] { ++interstitials; });
    ads.RewardedResultHandlers().Add(&subscriber, [&](RewardedResult r) { got.push_back(r); });

    ads.SetRewardedAvailable(false);
    ads.ShowRewarded(1, 0, "Revive");  // no video: failed at once, the presenter never sees it
    ads.SetInterstitialReady(false);
    ads.ShowInterstitial(2);
    queue.Drain();
    EXPECT_EQ(presented, 0);
    EXPECT_EQ(got, std::vector<RewardedResult>{RewardedResult::Failed});

    ads.SetInterstitialReady(true);
    ads.SetRewardedAvailable(true);
    // This interstitial takes the single showing slot. The rewarded video and the second
    // interstitial that follow are both refused as busy, so the presenter is called once in all.
    ads.ShowInterstitial(3);
    ads.ShowRewarded(1, 0, "Revive");  // refused while the interstitial is up
    ads.ShowInterstitial(4);
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(
        Last("show_rewarded"),
        (Json{{"category", 1}, {"source", 0}, {"placement", "Revive"}, {"shown", false}, {"busy", true}}));
    EXPECT_EQ(Last("show_interstitial")["busy"], true);
    queue.Drain();
    // The first Failed came from the unavailable video and the second from the busy refusal. A
    // refused rewarded call still answers its handlers, so a caller waiting for a result is not
    // left hanging.
    EXPECT_EQ(got, (std::vector<RewardedResult>{RewardedResult::Failed, RewardedResult::Failed}));
    EXPECT_EQ(interstitials, 0) << "an interstitial's notice waits for its close";

    ads.CloseInterstitial();
    queue.Drain();
    EXPECT_EQ(interstitials, 1);
    // Source 3 belongs to the interstitial that was really shown; 4 would mean that the refused
    // call had replaced it.
    EXPECT_EQ(Last("interstitial_shown"), (Json{{"source", 3}}));
}

TEST_F(AdsServiceTest, RemovingThePresenterEndsTheOpenAdAndRestoresTheControlSurfaceAnswers) {
    std::vector<RewardedResult> got;
    ads.RewardedResultHandlers().Add(&subscriber, [&](RewardedResult r) { got.push_back(r); });
    int interstitials = 0;
    ads.InterstitialShown().Add(&subscriber, [&] { ++interstitials; });
    // Two lists tell which presenter was handed each ad.
    std::vector<AdShowing> first, second;
    ads.SetPresenter([&](const AdShowing& s) { first.push_back(s); });
    ads.ShowInterstitial(7);
    ads.SetPresenter([&](const AdShowing& s) { second.push_back(s); });
    ASSERT_EQ(second.size(), 1u) << "a new presenter takes over the open ad";
    EXPECT_EQ(second[0].source, 7);
    // An empty function removes the presenter. The open interstitial ends as if closed, so its
    // notice arrives on the drain below, and once only despite the change of presenter.
    ads.SetPresenter({});
    queue.Drain();
    EXPECT_EQ(interstitials, 1);

    ads.SetPresenter([&](const AdShowing& s) { first.push_back(s); });
    ads.ShowRewarded(2, 2, "ExtraTime");
    // Taking the presenter away ends the open video as Failed. The next request has no presenter
    // and gets the Skipped set below, which gives the order checked after the drain.
    ads.SetPresenter({});
    ads.SetRewardedResult(RewardedResult::Skipped);
    ads.ShowRewarded(2, 2, "ExtraTime");  // no presenter: answered from the control surface again
    queue.Drain();
    EXPECT_EQ(got, (std::vector<RewardedResult>{RewardedResult::Failed, RewardedResult::Skipped}));
    EXPECT_FALSE(ads.Showing());
    // The first list holds interstitial 7 and the first ExtraTime video. The second video was
    // requested without a presenter and adds nothing.
    EXPECT_EQ(first.size(), 2u);
}
