// ads.h -- the advertising service (the publisher's layer over ad mediation): start-up, rewarded videos with
// a chain of result handlers, interstitials, the banner, and the notices the service raises. Local
// implementation: records every call (service "ads") and raises every notice on a later drain of the
// main-thread queue, never inside the call. The control surface decides availability and results; its
// settings stay until changed (defaults: rewarded available and finished, interstitial ready, start
// initialises both the service and the crash-report service).
// A presenter (the desktop window's overlay) may take over what a person sees: with one set, a rewarded video
// that is available and an interstitial that is ready are handed to it, and its answer (the video's end, the
// interstitial's close) raises the same notices through the queue. Without one, the control surface answers.
#pragma once

#include <functional>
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

enum class AdKind { Rewarded, Interstitial };

// An ad a presenter shows: a rewarded video for a placement, or an interstitial for a source.
struct AdShowing {
    AdKind kind = AdKind::Rewarded;
    std::string placement;  // rewarded only
    int category = 0;       // rewarded only
    int source = 0;
};

// Shows `showing` to the person; the presenter later calls EndRewarded or CloseInterstitial exactly once.
using AdsPresenter = std::function<void(const AdShowing& showing)>;

// The control surface's settings, for a developer overlay to show.
struct AdsControls {
    bool rewardedAvailable = true;
    RewardedResult rewardedResult = RewardedResult::Finished;
    bool interstitialReady = true;
    bool startInitialises = true;
};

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
    // result to the whole handler chain (Failed when no video was available or another ad is open). With a
    // presenter the result is the presenter's, when it reports the end.
    void ShowRewarded(int category, int source, std::string_view placement);
    // Whether an interstitial can be shown now.
    bool IsInterstitialReady();
    // Shows an interstitial for `source`. Later: the interstitial-shown notice; nothing when none is ready or
    // another ad is open. With a presenter the notice follows the presenter's close.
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
    // Whether the crash-report-initialised notice has been raised: it comes once per run, so a handler added
    // after it asks here.
    bool IsCrashServiceInitialised() const { return crashServiceUp_; }
    bool IsBannerLoaded() const { return bannerLoaded_; }
    bool IsBannerVisible() const { return bannerVisible_; }
    // The ad a presenter has open, if any.
    const std::optional<AdShowing>& Showing() const { return showing_; }

    // ---- Presenter (the desktop window) ----

    // Installs `presenter`; an empty one removes it. An ad still open is handed to a new presenter, or, when
    // the presenter is removed, ends at once as if the system closed it: a rewarded video Failed, an
    // interstitial closed.
    void SetPresenter(AdsPresenter presenter);
    bool HasPresenter() const { return static_cast<bool>(presenter_); }
    // The open rewarded video ended with `result`; its handlers hear it on a later drain.
    void EndRewarded(RewardedResult result);
    // The open interstitial was closed; the interstitial-shown notice follows on a later drain.
    void CloseInterstitial();

    // ---- Control surface (tests, scenario runner, developer overlay) ----

    void SetRewardedAvailable(bool available) { rewardedAvailable_ = available; }
    void SetRewardedResult(RewardedResult result) { rewardedResultNext_ = result; }
    void SetInterstitialReady(bool ready) { interstitialReady_ = ready; }
    // When false, Start records and raises nothing, as on a device that cannot reach the service.
    void SetStartInitialises(bool initialises) { startInitialises_ = initialises; }
    AdsControls Controls() const;

private:
    void Raise(std::string call, Json params, PlainNotice& notice);
    void AnswerRewarded(std::string_view placement, RewardedResult result);

    PlainNotice serviceInitialised_;
    PlainNotice crashServiceInitialised_;
    PlainNotice interstitialShown_;
    RewardedNotice rewardedResult_;

    bool started_ = false;
    bool crashServiceUp_ = false;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;

    bool rewardedAvailable_ = true;
    RewardedResult rewardedResultNext_ = RewardedResult::Finished;
    bool interstitialReady_ = true;
    bool startInitialises_ = true;

    AdsPresenter presenter_;
    std::optional<AdShowing> showing_;
};
