// ads.h -- the advertising service (the publisher's layer over ad mediation): start-up, rewarded videos with
// a chain of result handlers, interstitials, the banner, and the notices the service raises. Local
// implementation: records every call (service "ads") and raises every notice on a later drain of the
// main-thread queue, never inside the call. The control surface decides availability and results; its
// settings stay until changed (defaults: rewarded available and finished, interstitial ready, start
// initialises both the service and the crash-report service).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/LocalService.h"
#include "platform/Notice.h"

// How a rewarded video ended; the numbers are the ones the service reports.
enum class RewardedResult { Failed = 0, Skipped = 1, Finished = 2 };
// "failed", "skipped", "finished": record values and the scenario runner's words.
const char* ToString(RewardedResult result);
std::optional<RewardedResult> ParseRewardedResult(std::string_view word);

class AdsService : public LocalService {
public:
    using PlainNotice = Notice<AdsService>;
    using RewardedNotice = Notice<AdsService, RewardedResult>;

    AdsService(MainThreadQueue& queue, CallRecorder& recorder);

    // ---- Operations the game calls ----

    // Starts the service. Later: the service-initialised notice, then the crash-report-initialised notice.
    // A second start is recorded and answers nothing: the service is already up.
    void Start(bool debugLogging);
    // Whether a rewarded video can be shown now.
    bool IsRewardedAvailable();
    // Shows a rewarded video; category and source are the game's enumeration values. Later: the rewarded
    // result to the whole handler chain (Failed when no video was available).
    void ShowRewarded(int category, int source, std::string_view placement);
    // Whether an interstitial can be shown now.
    bool IsInterstitialReady();
    // Shows an interstitial for `source`. Later: the interstitial-shown notice; nothing when none is ready.
    void ShowInterstitial(int source);
    // The banner: loaded (and shown at once when `showAutomatically`), hidden, destroyed.
    void LoadBanner(bool showAutomatically);
    void HideBanner();
    void DestroyBanner();

    // ---- Notices: add handlers; each is called on the main thread ----

    PlainNotice& ServiceInitialised() { return serviceInitialised_; }
    PlainNotice& CrashServiceInitialised() { return crashServiceInitialised_; }
    PlainNotice& InterstitialShown() { return interstitialShown_; }
    // The chain of rewarded-result handlers, called in the order they were added.
    RewardedNotice& RewardedResultHandlers() { return rewardedResult_; }

    // ---- State ----

    bool IsStarted() const { return started_; }
    bool IsBannerLoaded() const { return bannerLoaded_; }
    bool IsBannerVisible() const { return bannerVisible_; }

    // ---- Control surface (tests, scenario runner, developer overlay) ----

    void SetRewardedAvailable(bool available) { rewardedAvailable_ = available; }
    void SetRewardedResult(RewardedResult result) { rewardedResultNext_ = result; }
    void SetInterstitialReady(bool ready) { interstitialReady_ = ready; }
    // When false, Start records and raises nothing, as on a device that cannot reach the service.
    void SetStartInitialises(bool initialises) { startInitialises_ = initialises; }

private:
    void Raise(std::string call, Json params, PlainNotice& notice);

    PlainNotice serviceInitialised_;
    PlainNotice crashServiceInitialised_;
    PlainNotice interstitialShown_;
    RewardedNotice rewardedResult_;

    bool started_ = false;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;

    bool rewardedAvailable_ = true;
    RewardedResult rewardedResultNext_ = RewardedResult::Finished;
    bool interstitialReady_ = true;
    bool startInitialises_ = true;
};
