// AdManager.h -- the game's only entry to the advertising service: starts it, puts up the banner, paces
// interstitials (a minimum level and a cool-down), runs rewarded videos for any caller and hands the reward
// back through the caller's callback, offers no-ads after scheduled interstitials, and removes every ad
// once the player owns no-ads. One instance lives for the whole run; a copy that a later scene brings
// destroys itself at creation and does nothing else.
//
// Rewards are kept until the next request replaces them and run again on every Finished result: callers
// bind them weakly to their owner (BindWeak), so a reward whose scene has gone does nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "economy/NoAdsOfferCount.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Published.h"

class AdsService;
class GameObject;
enum class RewardedResult;

// What a rewarded video pays for, as the advertising service counts it.
enum class AdRewardCategory { Cosmetic = 1, Booster = 2, Level = 5, Other = 6 };
// Where in the game a rewarded video was asked for.
enum class AdRewardSource { NormalLevel = 0, Shop = 1, SpecialLevel = 2, Other = 6 };
// Why an interstitial was asked for.
enum class InterstitialSource { LevelComplete = 1, Restart = 3 };

class AdManager : public Component {
public:
    // The single instance; reads empty once it is torn down.
    static inline Published<AdManager> instance;

    // Whether the no-ads offer is due after interstitial number `count` with the schedule `levels` (nine
    // entries: eight counts, then the period of the repeats after the eighth). A short list never matches.
    static bool OfferDue(int count, const std::vector<int>& levels);
    // The working schedule from the remote text: nine zeros when it is empty or unusable, a short list
    // padded with zeros, entries past the ninth ignored. A bad or short text logs one line.
    static std::vector<int> ReadSchedule(const std::string& text);

    // ---- Interstitials ----
    // Shows an interstitial when ads are on, the cool-down has run out, the saved level is above
    // `firstInterLevel` and the service has one ready. A refusal keeps `adReady`.
    void CallInterstital(InterstitialSource source);
    // Restarts the cool-down with a full interval.
    void ResetCounter();
    // Whether the no-ads offer is due after the current interstitial count.
    bool ControlNoAdsOfferLevel() const;

    // ---- Rewarded videos ----
    // Stores the request (`adFunction` runs on each Finished result until another request replaces it) and
    // shows the video, or the ads-not-ready notice when none is available.
    void Event(std::function<void()> adFunction, const std::string& paramName, int lvl,
               AdRewardCategory category, AdRewardSource source);
    // As Event, with a reward that takes `index`.
    void EventInt(std::function<void(int)> adFunction, int index, const std::string& paramName, int lvl,
                  AdRewardCategory category, AdRewardSource source);
    // Shows a video with no reward of its own; the stored rewards stay.
    void CallRewarded(AdRewardCategory category, AdRewardSource source, const std::string& paramName);
    void ShowRewarded(AdRewardCategory category, AdRewardSource source, const std::string& paramName);
    // Whether a rewarded video is available; when not, the ads-not-ready notice is shown.
    bool RwReady();

    // ---- No-ads ----
    // Refuses every ad from now on and takes the banner down.
    void RemoveAllAds();
    // Turns ads back on and runs the service-initialised steps again.
    void EnableAds();
    // Developer panel: ads on and the banner up, whatever no-ads and the remote settings say.
    void SpecialEditor();

    // ---- Scene references and state ----
    // Builds the banner frame and returns its root (set by the scene).
    std::function<GameObject*()> bannerCanvasTemplate;
    Ref<GameObject> bannerCanvas;
    bool canShowAd = false;
    bool CounterOpen = false;
    float reklamInterval2 = 0.0f;  // cool-down length, seconds
    float adCounter1 = 0.0f;       // seconds left in the running cool-down
    int firstInterLevel = 6;
    bool adReady = false;
    bool hasNoAds = false;
    std::string adName;
    std::string paramName;
    int paramLevel = 0;
    AdRewardCategory category = AdRewardCategory::Other;
    AdRewardSource source = AdRewardSource::Other;
    std::function<void()> returnAction;
    std::function<void(int)> returnIntAction;
    int index = 0;
    NoAdsOfferCount nAOC;
    std::vector<int> noAdsOfferLevel;
    int interCount = 0;
    int interCountOffer = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The service-initialised steps: the cool-down length, ads on and the banner up, the first cool-down.
    void OnServiceInitialised();
    void OnInterstitialShown();
    Routine OfferAfterTheAd();
    void OnRewardedResult(RewardedResult result);
    // The level screen's no-ads panel, with the offer's pictures for this step of the sequence.
    void ShowNoAdsOffer();
    void ShowAdsNotReady();
    void PutUpBanner();
    void StartCooldown();
    // Sends a rewarded-video event: the publisher's at `paramLevel`, the crash log's with "Level" or bare.
    void SendRewardedEvent(const std::string& prefix, bool withLevel) const;
    bool IsTheInstance() const { return instance.get() == this; }

    // The service this manager subscribed to, and its handler ids there.
    AdsService* ads_ = nullptr;
    int shownHandler_ = 0;
    int initialisedHandler_ = 0;
    int resultHandler_ = 0;
};
