// ads.cpp -- local advertising service: recorded calls, availability from the control surface, and notices
// raised through the main-thread queue.
#include "platform/ads.h"

#include <cassert>

const char* ToString(RewardedResult result) {
    switch (result) {
        case RewardedResult::Failed:
            return "failed";
        case RewardedResult::Skipped:
            return "skipped";
        case RewardedResult::Finished:
            return "finished";
    }
    return "?";
}

std::optional<RewardedResult> ParseRewardedResult(std::string_view word) {
    for (auto result : {RewardedResult::Failed, RewardedResult::Skipped, RewardedResult::Finished})
        if (word == ToString(result)) return result;
    return std::nullopt;
}

AdsService::AdsService(MainThreadQueue& queue, CallRecorder& recorder)
    : LocalService(queue, recorder, "ads") {}

void AdsService::Raise(std::string call, Json params, PlainNotice& notice) {
    Answer(std::move(call), std::move(params), [&notice] { notice.Raise(); });
}

void AdsService::Start(bool debugLogging) {
    bool first = !started_;
    Record("start", Json{{"debugLogging", debugLogging}, {"initialises", first && startInitialises_}});
    started_ = true;
    if (!first || !startInitialises_) return;
    Raise("service_initialised", Json::object(), serviceInitialised_);
    // Recorded as a state too: a subscriber that comes later still learns that the crash service is up.
    Answer("crash_service_initialised", Json::object(), [this] {
        crashServiceUp_ = true;
        crashServiceInitialised_.Raise();
    });
}

bool AdsService::IsRewardedAvailable() {
    Record("is_rewarded_available", Json{{"available", rewardedAvailable_}});
    return rewardedAvailable_;
}

void AdsService::ShowRewarded(int category, int source, std::string_view placement) {
    // One ad at a time, as the real service refuses a show while its player is up.
    const bool busy = showing_.has_value();
    const bool shown = rewardedAvailable_ && !busy;
    Json params{{"category", category}, {"source", source}, {"placement", placement}, {"shown", shown}};
    if (busy) params["busy"] = true;
    Record("show_rewarded", std::move(params));
    if (shown && presenter_) {
        showing_ = AdShowing{AdKind::Rewarded, std::string(placement), category, source};
        presenter_(*showing_);
        return;
    }
    // A request the service cannot serve still ends, as a failure, so the game's chain always hears back.
    AnswerRewarded(placement, shown ? rewardedResultNext_ : RewardedResult::Failed);
}

void AdsService::AnswerRewarded(std::string_view placement, RewardedResult result) {
    Answer("rewarded_result", Json{{"placement", placement}, {"result", ToString(result)}},
           [this, result] { rewardedResult_.Raise(result); });
}

bool AdsService::IsInterstitialReady() {
    Record("is_interstitial_ready", Json{{"ready", interstitialReady_}});
    return interstitialReady_;
}

void AdsService::ShowInterstitial(int source) {
    const bool busy = showing_.has_value();
    const bool shown = interstitialReady_ && !busy;
    Json params{{"source", source}, {"shown", shown}};
    if (busy) params["busy"] = true;
    Record("show_interstitial", std::move(params));
    if (!shown) return;
    if (presenter_) {
        showing_ = AdShowing{AdKind::Interstitial, {}, 0, source};
        presenter_(*showing_);
        return;
    }
    Raise("interstitial_shown", Json{{"source", source}}, interstitialShown_);
}

void AdsService::EndRewarded(RewardedResult result) {
    const bool open = showing_ && showing_->kind == AdKind::Rewarded;
    assert(open && "EndRewarded needs an open rewarded video");
    if (!open) return;
    const std::string placement = std::move(showing_->placement);
    showing_.reset();
    AnswerRewarded(placement, result);
}

void AdsService::CloseInterstitial() {
    const bool open = showing_ && showing_->kind == AdKind::Interstitial;
    assert(open && "CloseInterstitial needs an open interstitial");
    if (!open) return;
    const int source = showing_->source;
    showing_.reset();
    Raise("interstitial_shown", Json{{"source", source}}, interstitialShown_);
}

void AdsService::SetPresenter(AdsPresenter presenter) {
    presenter_ = std::move(presenter);
    if (!showing_) return;
    if (presenter_) {
        presenter_(*showing_);  // the new presenter takes over the ad that is open
        return;
    }
    // Nobody is left to close the open ad: it ends now, so the game's chain never waits forever.
    if (showing_->kind == AdKind::Rewarded)
        EndRewarded(RewardedResult::Failed);
    else
        CloseInterstitial();
}

AdsControls AdsService::Controls() const {
    return {rewardedAvailable_, rewardedResultNext_, interstitialReady_, startInitialises_};
}

void AdsService::LoadBanner(bool showAutomatically) {
    Record("load_banner", Json{{"showAutomatically", showAutomatically}});
    bannerLoaded_ = true;
    bannerVisible_ = showAutomatically;
}

void AdsService::HideBanner() {
    Record("hide_banner");
    bannerVisible_ = false;
}

void AdsService::DestroyBanner() {
    Record("destroy_banner");
    bannerLoaded_ = false;
    bannerVisible_ = false;
}
