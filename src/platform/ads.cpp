// ads.cpp -- local advertising service: recorded calls, availability from the control surface, and notices
// raised through the main-thread queue.
#include "platform/ads.h"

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
    Raise("crash_service_initialised", Json::object(), crashServiceInitialised_);
}

bool AdsService::IsRewardedAvailable() {
    Record("is_rewarded_available", Json{{"available", rewardedAvailable_}});
    return rewardedAvailable_;
}

void AdsService::ShowRewarded(int category, int source, std::string_view placement) {
    bool shown = rewardedAvailable_;
    Record("show_rewarded",
           Json{{"category", category}, {"source", source}, {"placement", placement}, {"shown", shown}});
    // A request the service cannot serve still ends, as a failure, so the game's chain always hears back.
    RewardedResult result = shown ? rewardedResultNext_ : RewardedResult::Failed;
    Answer("rewarded_result", Json{{"placement", placement}, {"result", ToString(result)}},
           [this, result] { rewardedResult_.Raise(result); });
}

bool AdsService::IsInterstitialReady() {
    Record("is_interstitial_ready", Json{{"ready", interstitialReady_}});
    return interstitialReady_;
}

void AdsService::ShowInterstitial(int source) {
    bool shown = interstitialReady_;
    Record("show_interstitial", Json{{"source", source}, {"shown", shown}});
    if (shown) Raise("interstitial_shown", Json{{"source", source}}, interstitialShown_);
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
