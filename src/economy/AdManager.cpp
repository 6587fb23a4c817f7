// AdManager.cpp -- starting the advertising service, the banner, interstitial pacing and the no-ads offer
// after interstitials, rewarded requests and their results, and the ads-not-ready notice.
#include "economy/AdManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "data/RemoteSettings.h"
#include "data/SavedKeys.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/JsonRecord.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweens.h"
#include "screens/ListEntry.h"
#include "screens/UIManager.h"

namespace {

constexpr float kNoticeGrowSeconds = 1.0f;
constexpr float kNoticeScale = 2.0f;
// From the eighth offer on, every offer shows the last pictures of the lists.
constexpr int kLastOfferPicture = 7;
// Levels reported when "LEVEL" was never saved: the banner says 1, the interstitial reports 0.
constexpr int kBannerLevelWhenAbsent = 1;
constexpr int kImpressionLevelWhenAbsent = 0;

AdsService* Ads() {
    return PlatformServices::current ? &PlatformServices::current->Ads() : nullptr;
}

void PublisherEvent(const std::string& name, int level) {
    if (PlatformServices::current) PlatformServices::current->Analytics().Event(name, level);
}

}  // namespace

// ---- The offer schedule --------------------------------------------------------------------------------

std::vector<int> AdManager::ReadSchedule(const std::string& text) {
    NoAdsOfferCount offers;
    const std::string& setting = RemoteSettings::NoAdsLevelSettings.name();
    // A text that is not valid JSON, or whose "count" is not a list of integers, logs its line there and
    // leaves the nine zeros.
    JsonRecord::ParseOver(offers, text, setting);
    std::vector<int>& count = offers.count;
    if (count.size() < static_cast<size_t>(NoAdsOfferCount::kEntries)) {
        Log::Warning(fmt::format("{}: \"count\" has {} entries, {} are needed; the missing ones read 0",
                                 setting, count.size(), NoAdsOfferCount::kEntries));
        count.resize(NoAdsOfferCount::kEntries, 0);
    }
    return {count.begin(), count.begin() + NoAdsOfferCount::kEntries};
}

bool AdManager::OfferDue(int count, const std::vector<int>& levels) {
    if (levels.size() < static_cast<size_t>(NoAdsOfferCount::kEntries)) return false;
    // The listed counts are the entries before the period; the period itself is not a count.
    const auto listedEnd = levels.begin() + NoAdsOfferCount::kPeriod;
    if (std::find(levels.begin(), listedEnd, count) != listedEnd) return true;
    // 64 bits: remote entries are outside input and may sit at the ends of the int range.
    const std::int64_t sinceBase = std::int64_t{count} - levels[NoAdsOfferCount::kRepeatBase];
    if (sinceBase < 1) return false;
    const std::int64_t period = levels[NoAdsOfferCount::kPeriod];
    if (period <= 0) return false;  // no repeats
    return sinceBase % period == 0;
}

bool AdManager::ControlNoAdsOfferLevel() const {
    return OfferDue(interCount, noAdsOfferLevel);
}

// ---- Creation and the first frame ----------------------------------------------------------------------

void AdManager::Awake() {
    if (instance && !IsTheInstance()) {
        Object::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
    ads_ = Ads();
    if (ads_) {
        ads_->Start(false);
        shownHandler_ = ads_->InterstitialShown().Add(this, [this] { OnInterstitialShown(); });
    }
    if (SavedKeys::PlayerNoAds.Get(0) != 0 || SavedKeys::PlayerNoAds_Daily.Has())
        hasNoAds = true;
    else if (ads_)
        initialisedHandler_ = ads_->ServiceInitialised().Add(this, [this] { OnServiceInitialised(); });
    interCount = SavedKeys::InterCount.Get(0);
    interCountOffer = SavedKeys::InterCountOffer.Get(0);
}

void AdManager::Start() {
    if (!IsTheInstance()) return;  // a copy on its way out
    if (ads_)
        resultHandler_ =
            ads_->RewardedResultHandlers().Add(this, [this](RewardedResult r) { OnRewardedResult(r); });
    firstInterLevel = RemoteSettings::Inter_First_Level.Get();
    nAOC = NoAdsOfferCount{};
    const std::vector<int> schedule = ReadSchedule(RemoteSettings::NoAdsLevelSettings.Get());
    nAOC.count = schedule;
    noAdsOfferLevel.insert(noAdsOfferLevel.end(), schedule.begin(), schedule.end());
}

void AdManager::OnDestroy() {
    // Handlers belong to the service they were added to; one that has since gone took them with it.
    if (!ads_ || ads_ != Ads()) return;
    ads_->InterstitialShown().Remove(shownHandler_);
    ads_->ServiceInitialised().Remove(initialisedHandler_);
    ads_->RewardedResultHandlers().Remove(resultHandler_);
}

// ---- Service initialised, the banner -------------------------------------------------------------------

void AdManager::OnServiceInitialised() {
    reklamInterval2 = adCounter1 = RemoteSettings::Inter_Frequency.Get();
    const bool bannerOn = RemoteSettings::orvel_banner_active.Get();
    if (hasNoAds) return;
    canShowAd = true;
    if (bannerOn) {
        PutUpBanner();
        PublisherEvent("banner_load_called", SavedKeys::LEVEL.Get(kBannerLevelWhenAbsent));
    }
    CounterOpen = true;
}

void AdManager::PutUpBanner() {
    // One frame at a time: a second start (EnableAds, the developer panel) replaces the first.
    if (bannerCanvas) Object::Destroy(bannerCanvas.get());
    bannerCanvas.reset();
    if (bannerCanvasTemplate) {
        if (GameObject* frame = bannerCanvasTemplate()) {
            Engine::DontDestroyOnLoad(frame);
            bannerCanvas = Ref<GameObject>(frame);
        }
    }
    if (ads_) ads_->LoadBanner(true);
}

void AdManager::EnableAds() {
    hasNoAds = false;
    OnServiceInitialised();
}

void AdManager::RemoveAllAds() {
    hasNoAds = true;
    if (bannerCanvas) Object::Destroy(bannerCanvas.get());
    bannerCanvas.reset();
    if (!ads_) return;
    ads_->HideBanner();
    ads_->DestroyBanner();
}

void AdManager::SpecialEditor() {
    canShowAd = true;
    PutUpBanner();
    CounterOpen = true;
}

// ---- Interstitials -------------------------------------------------------------------------------------

void AdManager::Update() {
    if (!IsTheInstance() || !CounterOpen) return;
    if (adCounter1 > 0.0f) {
        adCounter1 -= Time::deltaTime();
        return;
    }
    CounterOpen = false;
    adReady = true;
    adCounter1 = reklamInterval2;
}

void AdManager::StartCooldown() {
    CounterOpen = true;
    adReady = false;
    adCounter1 = reklamInterval2;
}

void AdManager::ResetCounter() {
    StartCooldown();
}

void AdManager::CallInterstital(InterstitialSource source) {
    if (hasNoAds || !canShowAd || !adReady || !ads_) return;
    if (SavedKeys::LEVEL.Get(0) <= firstInterLevel || !ads_->IsInterstitialReady()) return;
    interCount += 1;
    SavedKeys::InterCount.Set(interCount);
    ads_->ShowInterstitial(static_cast<int>(source));
}

void AdManager::OnInterstitialShown() {
    adReady = false;
    CounterOpen = true;
    StartCoroutine(OfferAfterTheAd());
    PublisherEvent("int_ad_impression", SavedKeys::LEVEL.Get(kImpressionLevelWhenAbsent));
}

Routine AdManager::OfferAfterTheAd() {
    // Interstitials are asked for together with a scene change (a restart, the next level): the offer
    // belongs to the screen the player comes back to, so it waits for that load to happen.
    while (SceneManager::IsLoadPending()) co_await NextFrame();
    // The offer opens on the level screen; an interstitial that ends where none is (the map after a won
    // level) shows no offer and leaves the offer counter as it was.
    UIManager* screen = UIManager::instance;
    if (!SavedKeys::PlayerNoAds.Has() && ControlNoAdsOfferLevel() && screen && screen->adsEnable)
        ShowNoAdsOffer();
}

void AdManager::ShowNoAdsOffer() {
    UIManager& screen = *UIManager::instance;
    const int k = std::min(interCountOffer, kLastOfferPicture);
    if (screen.noAdsSpritesButton)
        if (const std::string* sprite = ListEntry(screen.noAdsSprites, k, "UIManager.noAdsSprites"))
            screen.noAdsSpritesButton->SetSprite(*sprite);
    if (screen.noAdsBtn)
        if (Image* icon = screen.noAdsBtn->GetComponent<Image>())
            if (const std::string* sprite =
                    ListEntry(screen.noAdsIconSprites, k, "UIManager.noAdsIconSprites"))
                icon->SetSprite(*sprite);
    if (screen.noAdsPanel) screen.noAdsPanel->SetActive(true);
    interCountOffer += 1;
    SavedKeys::InterCountOffer.Set(interCountOffer);
}

// ---- Rewarded videos -----------------------------------------------------------------------------------

void AdManager::Event(std::function<void()> adFunction, const std::string& placement, int lvl,
                      AdRewardCategory rewardCategory, AdRewardSource rewardSource) {
    returnAction = std::move(adFunction);
    returnIntAction = nullptr;
    adName = paramName = placement;
    paramLevel = lvl;
    category = rewardCategory;
    source = rewardSource;
    ShowRewarded(category, source, paramName);
}

void AdManager::EventInt(std::function<void(int)> adFunction, int rewardIndex, const std::string& placement,
                         int lvl, AdRewardCategory rewardCategory, AdRewardSource rewardSource) {
    returnIntAction = std::move(adFunction);
    returnAction = nullptr;
    index = rewardIndex;
    adName = paramName = placement;
    paramLevel = lvl;
    category = rewardCategory;
    source = rewardSource;
    ShowRewarded(category, source, paramName);
}

void AdManager::CallRewarded(AdRewardCategory rewardCategory, AdRewardSource rewardSource,
                             const std::string& placement) {
    paramName = placement;
    category = rewardCategory;
    source = rewardSource;
    ShowRewarded(category, source, paramName);
}

void AdManager::ShowRewarded(AdRewardCategory rewardCategory, AdRewardSource rewardSource,
                             const std::string& placement) {
    if (!ads_ || !ads_->IsRewardedAvailable()) {
        ShowAdsNotReady();
        return;
    }
    // A rewarded video postpones the next interstitial by a full interval.
    StartCooldown();
    ads_->ShowRewarded(static_cast<int>(rewardCategory), static_cast<int>(rewardSource), placement);
    SendRewardedEvent("rw_tapped_", true);
}

bool AdManager::RwReady() {
    if (ads_ && ads_->IsRewardedAvailable()) return true;
    ShowAdsNotReady();
    return false;
}

void AdManager::OnRewardedResult(RewardedResult result) {
    switch (result) {
        case RewardedResult::Finished:
            if (returnAction) returnAction();
            if (returnIntAction) returnIntAction(index);
            SendRewardedEvent("rw_successful_", true);
            break;
        case RewardedResult::Skipped:
            SendRewardedEvent("rw_skipped_", false);
            break;
        case RewardedResult::Failed:
            SendRewardedEvent("rw_failed_", false);
            break;
    }
}

void AdManager::SendRewardedEvent(const std::string& prefix, bool withLevel) const {
    PlatformServices* services = PlatformServices::current;
    if (!services) return;
    const std::string name = prefix + adName;
    services->Analytics().Event(name, paramLevel);
    if (withLevel)
        services->CrashReports().LogEvent(name, {{"Level", std::int64_t{paramLevel}}});
    else
        services->CrashReports().LogEvent(name);
}

// ---- The ads-not-ready notice --------------------------------------------------------------------------

void AdManager::ShowAdsNotReady() {
    GameObject* notice = UIManager::instance ? UIManager::instance->adsNotReady : nullptr;
    if (!notice) return;
    notice->SetActive(true);
    Transform& t = notice->transform();
    TweenEngine::Current().Kill(&t);
    t.SetLocalScale(glm::vec3(0.0f));
    // It grows for a second and vanishes when it is full grown; the shrink that follows runs hidden, so a
    // notice shown again starts from nothing.
    Tweens::Scale(t, kNoticeScale, kNoticeGrowSeconds).OnComplete(notice, [notice] {
        Tweens::Scale(notice->transform(), 0.0f, kNoticeGrowSeconds);
        notice->SetActive(false);
    });
}
