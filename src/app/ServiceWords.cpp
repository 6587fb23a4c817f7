// ServiceWords.cpp -- scenario words that steer the local platform services and check what the game sent
// them.
#include "app/ServiceWords.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/ScenarioRunner.h"
#include "platform/PlatformServices.h"

namespace {
using Args = ScenarioRunner::Args;

// Reads the whole text as a decimal number, sign allowed: "-3" gives -3, while "4x" stops at the x
// and gives nullopt. Empty text is refused first because strtoll would report it as 0.
std::optional<std::int64_t> ParseInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE) return std::nullopt;
    return value;
}

// "on|off" style choices: the index of `word` in `choices`, or nullopt.
std::optional<size_t> Choice(const std::string& word, std::initializer_list<const char*> choices) {
    // The order of the list matters to callers, which test the index against 0: "failed" in {"ok",
    // "failed"} gives 1, and so false.
    size_t i = 0;
    for (const char* c : choices) {
        if (word == c) return i;
        ++i;
    }
    return std::nullopt;
}

// "A|B|C" of the names of `reasons`.
template <class Reason>
std::string ReasonNames(std::span<const Reason> reasons) {
    // Built from the list of reasons itself, so the usage texts name each reason in that list
    // without a second copy to maintain.
    std::string out;
    for (Reason r : reasons) {
        if (!out.empty()) out += '|';
        out += ToString(r);
    }
    return out;
}

// A recorded event of either analytics sink: the publisher's "event" and the crash log's "log_event".
bool IsEvent(const CallRecord& r) {
    return (r.service == "analytics" && r.call == "event") ||
           (r.service == "crash_reports" && r.call == "log_event");
}

// The level an event carries: the publisher's level, or the crash log's "LEVEL"/"Level" parameter.
std::optional<std::int64_t> EventLevel(const CallRecord& r) {
    // The two sinks store the level in different places: analytics at the top of its parameters,
    // the crash log inside a nested "params" object. A level that is missing or not an integer,
    // such as the string "4", counts as no level.
    const Json& p = r.params;
    if (r.service == "analytics") {
        if (p.contains("level") && p["level"].is_number_integer()) return p["level"].get<std::int64_t>();
        return std::nullopt;
    }
    // A record without nested parameters yields an empty object, so the loop finds nothing and the
    // result is nullopt. "LEVEL" is tried before "Level".
    const Json params = p.value("params", Json::object());
    for (const char* key : {"LEVEL", "Level"})
        if (params.contains(key) && params[key].is_number_integer()) return params[key].get<std::int64_t>();
    return std::nullopt;
}

// Returns copies in recorded order, from both sinks. A record without a name compares as null,
// which equals no text, so it is left out.
std::vector<CallRecord> EventsNamed(const CallRecorder& recorder, const std::string& name) {
    std::vector<CallRecord> out;
    for (const auto& r : recorder.Records())
        if (IsEvent(r) && r.params.value("name", Json()) == name) out.push_back(r);
    return out;
}

// "analytics level 4, crash_reports level 4" for the events found, or the names that were seen instead.
std::string DescribeEvents(const CallRecorder& recorder, const std::vector<CallRecord>& found) {
    // Two kinds of answer for a failure message: if events of the wanted name exist, their sinks
    // and levels; otherwise the names that were recorded, so a misspelt name in a script is easy
    // to spot.
    std::string out;
    for (const auto& r : found) {
        auto level = EventLevel(r);
        out += fmt::format("{}{} {}", out.empty() ? "" : ", ", r.service,
                           level ? fmt::format("level {}", *level) : std::string("without a level"));
    }
    if (!out.empty()) return out;
    // A set, so an event sent many times is named once and the names come out sorted.
    std::set<std::string> names;
    for (const auto& r : recorder.Records())
        if (IsEvent(r)) names.insert(r.params.value("name", std::string()));
    if (names.empty()) return "no events at all";
    std::string seen;
    for (const auto& n : names) seen += (seen.empty() ? "" : ", ") + n;
    return "none; events seen: " + seen;
}

// `f` turns one record's parameters into text; entries are parted by semicolons.
std::string DescribeRecords(const std::vector<CallRecord>& records,
                            const std::function<std::string(const Json&)>& f) {
    if (records.empty()) return "none";
    std::string out;
    for (const auto& r : records) out += (out.empty() ? "" : "; ") + f(r.params);
    return out;
}
}  // namespace

// The words keep references to the services, not to this object, so the services must outlive the
// runner's use of the words.
void ServiceWords::Register(ScenarioRunner& runner) const {
    AddRemoteWords(runner);
    AddAdsWords(runner);
    AddPurchaseWords(runner);
    AddExpectWords(runner);
    AddEventsWords(runner);
}

// ---- control surface ---------------------------------------------------------------------------------

void ServiceWords::AddRemoteWords(ScenarioRunner& runner) const {
    // A local reference lets the lambda capture the services themselves instead of `this`. The
    // other groups of words do the same.
    PlatformServices& services = services_;
    runner.AddWord("remote set", [&services](const Args& a, std::string& failure) {
        // The comma operator stores the usage text in `failure` and then returns false. The words
        // below report wrong arguments in this same way.
        if (a.size() != 2) return failure = "usage: remote set KEY VALUE", false;
        services.Analytics().SetRemoteText(a[0], a[1]);
        return true;
    });
}

void ServiceWords::AddAdsWords(ScenarioRunner& runner) const {
    AdsService& ads = services_.Ads();
    runner.AddWord("ads rewarded", [&ads](const Args& a, std::string& failure) {
        // The argument count is tested before a[0] is read; a wrong count and an unknown word both
        // end as nullopt and get the usage text.
        auto choice = a.size() == 1 ? Choice(a[0], {"available", "unavailable"}) : std::nullopt;
        if (!choice) return failure = "usage: ads rewarded available|unavailable", false;
        ads.SetRewardedAvailable(*choice == 0);
        return true;
    });
    runner.AddWord("ads init", [&ads](const Args& a, std::string& failure) {
        auto choice = a.size() == 1 ? Choice(a[0], {"ok", "failed"}) : std::nullopt;
        if (!choice) return failure = "usage: ads init ok|failed", false;
        ads.SetStartInitialises(*choice == 0);
        return true;
    });
    runner.AddWord("ads result", [&ads](const Args& a, std::string& failure) {
        auto result = a.size() == 1 ? ParseRewardedResult(a[0]) : std::nullopt;
        if (!result) return failure = "usage: ads result finished|skipped|failed", false;
        ads.SetRewardedResult(*result);
        return true;
    });
    // A video a person is still watching: "ads hold" keeps each shown video open (as the window's video
    // panel does) until "ads end RESULT" closes it, so a script can change scenes while a video plays.
    runner.AddWord("ads hold", [&ads](const Args& a, std::string& failure) {
        if (!a.empty()) return failure = "usage: ads hold", false;
        // Setting a presenter would replace the one already there, such as the window's overlay,
        // so the word refuses instead.
        if (ads.HasPresenter()) return failure = "ads hold: a presenter already shows the ads", false;
        // This presenter takes the video and never answers, which is what keeps it open.
        ads.SetPresenter([](const AdShowing&) {});
        return true;
    });
    runner.AddWord("ads end", [&ads](const Args& a, std::string& failure) {
        auto result = a.size() == 1 ? ParseRewardedResult(a[0]) : std::nullopt;
        if (!result) return failure = "usage: ads end finished|skipped|failed", false;
        const auto& showing = ads.Showing();
        // An open interstitial is refused as well, because EndRewarded answers a rewarded video
        // only.
        if (!showing || showing->kind != AdKind::Rewarded)
            return failure = "ads end: no rewarded video is open (ads hold, then a request)", false;
        // The result has to be given while the presenter is still set: removing the presenter ends
        // an open video by itself, and the script's chosen result would be lost. Afterwards no
        // presenter is left, so a script needs "ads hold" again before the next video it wants to
        // keep open.
        ads.EndRewarded(*result);
        ads.SetPresenter({});
        return true;
    });
    runner.AddWord("ads interstitial", [&ads](const Args& a, std::string& failure) {
        auto choice = a.size() == 1 ? Choice(a[0], {"ready", "unready"}) : std::nullopt;
        if (!choice) return failure = "usage: ads interstitial ready|unready", false;
        ads.SetInterstitialReady(*choice == 0);
        return true;
    });
}

void ServiceWords::AddPurchaseWords(ScenarioRunner& runner) const {
    AnalyticsService& analytics = services_.Analytics();
    PurchaseService& store = services_.Purchases();
    ServicesPlatform& platform = services_.Services();
    runner.AddWord("iap barred", [&analytics](const Args& a, std::string& failure) {
        if (a.size() > 1) return failure = "usage: iap barred [MESSAGE]", false;
        // The message is optional; without one an empty text is passed.
        analytics.SetPurchasingBarred(true, a.empty() ? std::string() : a[0]);
        return true;
    });
    runner.AddWord("iap unbarred", [&analytics](const Args& a, std::string& failure) {
        if (!a.empty()) return failure = "usage: iap unbarred", false;
        analytics.SetPurchasingBarred(false);
        return true;
    });
    runner.AddWord("iap verdict", [&analytics](const Args& a, std::string& failure) {
        auto choice = a.size() == 1 ? Choice(a[0], {"verified", "refused"}) : std::nullopt;
        if (!choice) return failure = "usage: iap verdict verified|refused", false;
        analytics.SetVerificationVerified(*choice == 0);
        return true;
    });
    runner.AddWord("iap next", [&store](const Args& a, std::string& failure) {
        if (a.size() == 1 && a[0] == "delivered") {
            store.SetNextPurchaseDelivered();
            return true;
        }
        // The count is checked before a[0] and a[1] are read. A wrong count, a first word other
        // than "failed" and an unknown reason all leave nullopt, so one usage message covers them.
        auto reason = a.size() >= 2 && a.size() <= 3 && a[0] == "failed" ? ParsePurchaseFailureReason(a[1])
                                                                         : std::nullopt;
        if (!reason)
            return failure = "usage: iap next delivered | iap next failed REASON [MESSAGE], REASON one of " +
                             ReasonNames(AllPurchaseFailureReasons()),
                   false;
        store.SetNextPurchaseFails(*reason, a.size() == 3 ? a[2] : std::string());
        return true;
    });
    runner.AddWord("iap init", [&store](const Args& a, std::string& failure) {
        if (a.size() == 1 && a[0] == "ok") {
            store.SetInitialiseSucceeds();
            return true;
        }
        std::optional<InitFailureReason> reason;
        // Unlike "iap next failed", the reason may be left out: "iap init failed" alone means
        // PurchasingUnavailable. A reason that is given but unknown still gives nullopt and the
        // usage text, not the default.
        if (!a.empty() && a[0] == "failed" && a.size() <= 3)
            reason = a.size() >= 2 ? ParseInitFailureReason(a[1]) : InitFailureReason::PurchasingUnavailable;
        if (!reason)
            return failure = "usage: iap init ok | iap init failed [REASON [MESSAGE]], REASON one of " +
                             ReasonNames(AllInitFailureReasons()),
                   false;
        store.SetInitialiseFails(*reason, a.size() == 3 ? a[2] : std::string());
        return true;
    });
    runner.AddWord("services init", [&platform](const Args& a, std::string& failure) {
        if (a.size() == 1 && a[0] == "ok") {
            platform.SetInitialiseSucceeds();
            return true;
        }
        if (a.empty() || a[0] != "failed" || a.size() > 2)
            return failure = "usage: services init ok | services init failed [WHY]", false;
        // WHY is free text, passed on as written; without it the reason is "unavailable".
        platform.SetInitialiseFails(a.size() == 2 ? a[1] : std::string("unavailable"));
        return true;
    });
}

// ---- expectations and the record -----------------------------------------------------------------------

void ServiceWords::AddExpectWords(ScenarioRunner& runner) const {
    PlatformServices& services = services_;
    runner.AddWord("expect event", [&services](const Args& a, std::string& failure) {
        std::optional<std::int64_t> level;
        // A level that does not parse stays empty, and the next test then rejects it: "expect
        // event NAME level 4x" has three arguments but no level, so it fails with the usage text
        // instead of matching any level.
        if (a.size() == 3 && a[1] == "level") level = ParseInteger(a[2]);
        if (a.empty() || (a.size() != 1 && !level))
            return failure = "usage: expect event NAME [level N]", false;
        const CallRecorder& recorder = services.Recorder();
        const auto found = EventsNamed(recorder, a[0]);
        // One match from either sink is enough. Without a level the first event of that name
        // passes; with one, an event that carries no level never matches, since an empty optional
        // differs from a number.
        for (const auto& r : found)
            if (!level || EventLevel(r) == level) return true;
        failure = fmt::format("expected event {}{}, found {}", a[0],
                              level ? fmt::format(" level {}", *level) : "", DescribeEvents(recorder, found));
        return false;
    });
    runner.AddWord("expect no event", [&services](const Args& a, std::string& failure) {
        if (a.size() != 1) return failure = "usage: expect no event NAME", false;
        // The check covers everything recorded since the record was last cleared, and an event
        // counts whatever its level.
        const auto found = EventsNamed(services.Recorder(), a[0]);
        if (found.empty()) return true;
        failure =
            fmt::format("expected no event {}, found {}", a[0], DescribeEvents(services.Recorder(), found));
        return false;
    });
    runner.AddWord("expect report", [&services](const Args& a, std::string& failure) {
        auto kind = a.size() == 3 ? ParseLevelReport(a[0]) : std::nullopt;
        auto level = a.size() == 3 ? ParseInteger(a[1]) : std::nullopt;
        if (!kind || !level) return failure = "usage: expect report started|completed|failed LEVEL ID", false;
        const AnalyticsService& analytics = services.Analytics();
        // Kind, level and id must all match in one report. On failure the reports of the same kind
        // are listed with any level and id, so a near miss shows up in the message.
        if (!analytics.FindLevelReports(*kind, static_cast<int>(*level), a[2]).empty()) return true;
        failure = fmt::format("expected level {} report {} \"{}\", found {}", a[0], *level, a[2],
                              DescribeRecords(analytics.FindLevelReports(*kind), [](const Json& p) {
                                  // dump() writes a missing field as null and puts text in quotes,
                                  // so an absent id can be told from an empty one.
                                  return fmt::format("{} {}", p.value("level", Json()).dump(),
                                                     p.value("id", Json()).dump());
                              }));
        return false;
    });
    runner.AddWord("expect transaction", [&services](const Args& a, std::string& failure) {
        auto amount = a.size() == 2 ? ParseInteger(a[0]) : std::nullopt;
        if (!amount) return failure = "usage: expect transaction AMOUNT SOURCE", false;
        const AnalyticsService& analytics = services.Analytics();
        // Amount and source must both match. The failure message lists the recorded transactions
        // without that filter, to show what was sent instead.
        if (!analytics.FindTransactions(*amount, a[1]).empty()) return true;
        failure = fmt::format(
            "expected transaction {} {}, found {}", *amount, a[1],
            DescribeRecords(services.Recorder().Find("analytics", "transaction"), [](const Json& p) {
                return fmt::format("{} {}", p.value("amount", Json()).dump(),
                                   p.value("source", std::string()));
            }));
        return false;
    });
}

void ServiceWords::AddEventsWords(ScenarioRunner& runner) const {
    PlatformServices& services = services_;
    runner.AddWord("events clear", [&services](const Args& a, std::string& failure) {
        if (!a.empty()) return failure = "usage: events clear", false;
        // Later expectations then see only what is recorded from here on, which lets a script test
        // one step at a time.
        services.Recorder().Clear();
        return true;
    });
    runner.AddWord("print events", [&services, &runner](const Args& a, std::string& failure) {
        if (!a.empty()) return failure = "usage: print events", false;
        // Each record becomes one line of JSON, as the indent of -1 asks for. Invalid UTF-8 is
        // replaced, because the default handler would throw and stop the printing.
        for (const Json& line : services.Recorder().ToJson())
            runner.out() << line.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
        return true;
    });
}
