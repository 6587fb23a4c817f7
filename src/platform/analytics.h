// analytics.h -- the publisher's analytics service: events, level reports, transactions, the privacy view,
// offer eligibility, purchase barring and verification, and the remote settings. Local implementation:
// records every call (service "analytics"); the queries answer on a later drain with what the control surface
// set (defaults: not eligible, not barred, verified). Remote settings come from a JSON file or run-time
// values; a read never fails: an absent setting or a value of the wrong kind gives the default.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EventParams.h"
#include "platform/LocalService.h"

enum class LevelReport { Started, Completed, Failed };
// "started", "completed", "failed": the record names end in them and the scenario runner reads them.
const char* ToString(LevelReport kind);
std::optional<LevelReport> ParseLevelReport(std::string_view word);

// What the game sends for each delivered purchase; the service adds the currency "USD" and the package
// identifier.
struct VerificationRequest {
    float localPrice = 0;       // the store's localized price
    std::string localCurrency;  // the store's ISO currency code
    float price = 0;            // list price in US dollars
    std::string receipt;        // the store receipt; never recorded in the clear
    std::string productId;      // the verification id
    std::string source;
};

class AnalyticsService : public LocalService {
public:
    using RemoteValues = std::map<std::string, Json, std::less<>>;

    AnalyticsService(MainThreadQueue& queue, CallRecorder& recorder, std::string packageIdentifier);

    // ---- Operations the game calls ----

    // A custom event (record "event"); the level is sent only when given.
    void Event(std::string_view name, std::optional<int> level = std::nullopt,
               const EventParams& params = {});
    // Level reports (records "level_started", "level_completed", "level_failed"): level number, level id text
    // ("Level", "TimeFail_Level", "12"), parameters such as "original_level_id" or "Level_Time".
    void LevelStarted(int level, std::string_view levelId, const EventParams& params = {});
    void LevelCompleted(int level, std::string_view levelId, const EventParams& params = {});
    void LevelFailed(int level, std::string_view levelId, const EventParams& params = {});
    // A currency movement, recorded exactly as given: the caller chooses the sign.
    void Transaction(std::string_view currencyType, int level, std::int64_t amount, std::int64_t finalBalance,
                     std::string_view source);
    // Opens the publisher's privacy and settings view.
    void ShowPrivacyView();
    // Later: whether an offer is eligible for `trigger` at that total purchase value.
    void IsOfferEligible(std::string_view trigger, double totalPurchaseValue,
                         std::function<void(bool)> answer);
    // Later: whether purchasing is barred for this player, with the service's message.
    void IsPurchasingBarred(std::function<void(bool barred, const std::string& message)> answer);
    // Later: the verdict on a delivered purchase. The receipt is recorded redacted.
    void VerifyPurchase(const VerificationRequest& request, std::function<void(bool verified)> answer);

    // Remote settings: the value of `key`, or `def` when it is absent or not of the asked kind (one warning
    // line naming the setting). A text value is read as the kind asked ("30" serves GetInt and GetFloat,
    // "true" and "1" GetBool); GetString gives a non-text value as its JSON text, so a record may be written
    // as an object.
    bool GetBool(std::string_view key, bool def);
    int GetInt(std::string_view key, int def);
    float GetFloat(std::string_view key, float def);
    std::string GetString(std::string_view key, std::string_view def);

    // ---- Control surface (tests, scenario runner, developer overlay) ----

    // Lays the members of the JSON object in `path` over the current values. A missing file, text that is not
    // JSON (logged with path, line and column) or a non-object changes nothing and returns false.
    bool LoadRemoteFile(const std::string& path);
    void SetRemote(std::string_view key, Json value);
    // Stores `text` as a text value; reads convert it to the kind they ask for ("remote set KEY VALUE").
    void SetRemoteText(std::string_view key, std::string_view text);
    void RemoveRemote(std::string_view key);
    void ClearRemote() { remote_.clear(); }
    const RemoteValues& Remote() const { return remote_; }

    // The next answers, kept until changed.
    void SetOfferEligible(bool eligible) { offerEligible_ = eligible; }
    void SetPurchasingBarred(bool barred, std::string message = {});
    void SetVerificationVerified(bool verified) { verified_ = verified; }

    // ---- Queries over the records since the last clear ----

    // "event" records named `name` (with that level when given).
    std::vector<CallRecord> FindEvents(std::string_view name, std::optional<int> level = std::nullopt) const;
    // Level reports of `kind`, narrowed by level and by level id when given.
    std::vector<CallRecord> FindLevelReports(LevelReport kind, std::optional<int> level = std::nullopt,
                                             std::optional<std::string_view> levelId = std::nullopt) const;
    // Transactions with that amount (as received) and, when given, that source.
    std::vector<CallRecord> FindTransactions(std::int64_t amount,
                                             std::optional<std::string_view> source = std::nullopt) const;

private:
    void LevelReported(LevelReport kind, int level, std::string_view levelId, const EventParams& params);
    const Json* FindRemote(std::string_view key) const;
    void WrongKind(std::string_view key, const Json& value, std::string_view kind, const Json& def) const;
    void RecordRead(std::string_view call, std::string_view key, Json value, bool fromRemote) const;

    std::string packageIdentifier_;
    RemoteValues remote_;
    bool offerEligible_ = false;
    bool barred_ = false;
    std::string barredMessage_;
    bool verified_ = true;
};
