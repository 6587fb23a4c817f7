// OrvelEvent.h -- the game's single funnel for analytics: each call fans one game event out to the
// publisher's analytics service and to the crash-report event log; coin movements go as currency
// transactions. It also gates the store-rating prompt (remote switch, remote minimum level, once only).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"

class AdsService;
class GameObject;

class OrvelEvent : public Component {
public:
    // The published instance; each new one overwrites it.
    static inline Published<OrvelEvent> Instance;

    // Event `e` at the saved level (1 when absent), no parameters.
    void Event(const std::string& e);
    // Event `e` at `level`; the crash log gets "LEVEL" = level.
    void EventLevel(const std::string& e, int level);
    // Event `eventName` at `level` with one number parameter; the crash log gets "LEVEL" then `paramName`.
    void EventParam(const std::string& eventName, const std::string& paramName, float value, int level);
    void EventParam(const std::string& paramName, float value, int level);
    // Coins spent as a positive `price`, earned as a negative one; both sinks receive -price.
    void TransactionEvent(int price, const std::string& source);
    // A caught exception, to the crash service's exception log.
    void LogError(const std::exception& e);
    // Reads "RateUs_Active" and "RateUs_Level" (on the crash service's initialised notice).
    void AdjustLevels();
    // Creates the rating prompt once, when switched on and `lvl` has reached the minimum level.
    void RateUs(int lvl);
    // The star the player tapped, 0 to 4; anything else sends nothing.
    void AndroidRateUs(int score);

    // The rating prompt's template: builds the prompt and returns its root (set by the scene).
    std::function<GameObject*()> androidRate;
    int rateUsLevel = 0;
    bool rateActive = false;

    void Awake() override;
    void OnDestroy() override;

private:
    // The coin balance as reported: the game manager's `money` truncated toward zero; 0 without one.
    static std::int64_t CoinBalance();
    // The saved player level, with the default the calling report uses when none is saved.
    static int SavedLevel(int whenAbsent);
    // Sends `name` at `level` to the publisher's service and, without parameters, to the crash event log.
    static void SendPlain(const std::string& name, int level);
    void SubscribeAdjustLevels();
    void UnsubscribeAdjustLevels();

    static inline int adjustHandler_ = 0;               // the one subscription to the crash service's notice
    static inline AdsService* adjustNotice_ = nullptr;  // the service that subscription belongs to
    static inline OrvelEvent* adjustOwner_ = nullptr;   // the instance that made it
};
