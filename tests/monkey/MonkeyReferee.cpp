// MonkeyReferee.cpp -- the rules checked after each action of the random player, and the game read for them.
#include "monkey/MonkeyReferee.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "economy/IAPCatalogue.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "progression/HeartSystem.h"
#include "progression/LiveSettings.h"
#include "screens/UIManager.h"

namespace {

// Reads the game into snapshots and decides whether an action broke a rule. Take() collects what
// is saved, what the live objects hold and what the fail panel shows; Judge() compares two
// snapshots over a window, using the recorded service calls to explain a change. The purchase
// rules run first, as they fill delivered_, which the coin and heart rules use to find what a
// granted purchase contains. Deliveries, verdicts, an owed reward and the counts of the current
// level play last from one window to the next, so windows must be given in order and without gaps.
constexpr double kStartingCoins = 1000.0;  // what the game reads while no balance is saved
constexpr int kReturnLevelIndex = UIManager::kReturnLevel;
// Whole coins: a balance off by less than this is the same balance.
constexpr double kCoinTolerance = 0.5;
// Seconds of slack in the heart countdown (saved dates hold whole seconds).
constexpr double kCountdownSlack = 1.5;

bool Shown(const GameObject* object) {
    return object && object->activeInHierarchy();
}

GameObject* FindBelow(Transform& root, const std::string& name) {
    Transform* found = root.FindDeep(name);
    return found ? found->gameObject() : nullptr;
}

// The whole number a label shows; none when it shows none.
std::optional<int> NumberOn(const GameObject* label) {
    const Text* text = label ? label->GetComponent<Text>() : nullptr;
    if (!text) return std::nullopt;
    char* end = nullptr;
    // Takes the digits at the start of the text: "900" and "900 coins" both give 900, while a
    // label that begins with a word, or a negative number, gives none.
    const long value = std::strtol(text->text().c_str(), &end, 10);
    if (end == text->text().c_str() || value < 0) return std::nullopt;
    return static_cast<int>(value);
}

bool Is(const CallRecord& r, const char* service, const char* call) {
    return r.service == service && r.call == call;
}

// A rewarded video that played to its end for a placement starting with `prefix`.
int Watched(const std::vector<CallRecord>& records, const std::string& prefix) {
    int n = 0;
    for (const CallRecord& r : records)
        if (Is(r, "ads", "rewarded_result") && r.params.value("result", "") == "finished" &&
            r.params.value("placement", "").rfind(prefix, 0) == 0)
            ++n;
    return n;
}

// A level play begins: a regular level's start report, or a challenge's start event.
bool PlayStarts(const CallRecord& r) {
    return Is(r, "analytics", "level_started") ||
           (Is(r, "analytics", "event") && r.params.value("name", "").rfind("Challenge_", 0) == 0 &&
            r.params.value("name", "").ends_with("_start"));
}

double CoinsOf(const IAPProduct& product) {
    double coins = 0;
    for (const IAPProduct::Grant& g : product.grants)
        if (g.step == IAPProduct::Step::Coins) coins += g.amount;
    return coins;
}

bool GivesUnlimitedHearts(const IAPProduct& product) {
    return std::any_of(product.grants.begin(), product.grants.end(), [](const IAPProduct::Grant& g) {
        return g.step == IAPProduct::Step::UnlimitedHearts;
    });
}

// A list that cannot be parsed does not throw; it becomes one made-up id, which JudgePurchases()
// then reports as granted but not delivered. A missing key reads as an empty list.
std::vector<std::string> GrantedIds(const DeviceStore& store) {
    std::vector<std::string> ids;
    const Json list = Json::parse(store.GetString("IAP_GrantedTransactions", "[]"), nullptr, false);
    if (!list.is_array()) return {"<not a list>"};
    for (const Json& id : list) ids.push_back(id.is_string() ? id.get<std::string>() : id.dump());
    return ids;
}

}  // namespace

MonkeyReferee::MonkeyReferee(Engine& engine) : engine_(&engine) {}

// Without a heart keeper the saved count stands in, or the default maximum if nothing is saved;
// heartKeeper tells the judging code which it got. For the saved heart count and the level index,
// -1 stands for a key that is not there.
MonkeyReferee::Snapshot MonkeyReferee::Take() {
    Snapshot s;
    Engine& engine = *engine_;
    const DeviceStore& store = engine.store();
    s.scene = engine.scenes().active().name;
    // Raw reads: a value the register would refuse must show here as what the game wrote.
    s.coins = store.HasKey("Player_Money") ? store.GetFloat("Player_Money") : kStartingCoins;
    s.coinsFinite = std::isfinite(s.coins);
    s.savedHearts = store.HasKey("Health_Count") ? store.GetInt("Health_Count") : -1;
    s.level = store.GetInt("LEVEL", 1);
    s.levelIndex = store.HasKey("LevelIndex") ? store.GetInt("LevelIndex") : -1;
    s.levelIndexIsLevel = s.levelIndex >= 3 && engine.scenes().Has(s.levelIndex);
    if (const HeartSystem* keeper = HeartSystem::instance) {
        s.heartKeeper = true;
        s.hearts = keeper->healthCount;
        s.maxHearts = keeper->liveSettings.maxLive;
        s.countdown = keeper->timer;
        s.heartInterval = keeper->liveSettings.timer;
        s.unlimited = keeper->unlimitedHeart;
        s.refillPrice = keeper->liveSettings.refillGold;
    } else {
        const LiveSettings defaults;
        s.hearts = s.savedHearts < 0 ? defaults.maxLive : s.savedHearts;
        s.maxHearts = defaults.maxLive;
        s.heartInterval = defaults.timer;
        s.refillPrice = defaults.refillGold;
    }
    if (UIManager* ui = UIManager::instance) {
        s.winShown = Shown(ui->winPanel);
        s.failShown = Shown(ui->failPanel);
        s.playing = ui->isPlay;
        // The price is read while the panel is open, because JudgeCoins() needs it after play has
        // gone on and takes it from the snapshot before. The time panel is looked at first, and a
        // label without a number leaves no price.
        if (s.failShown) {
            if (Shown(ui->failTime))
                s.continuePrice = NumberOn(FindBelow(ui->failTime->transform(), "continueText"));
            else if (Shown(ui->failMove))
                s.continuePrice = NumberOn(FindBelow(ui->failMove->transform(), "moveCountText"));
        }
    }
    s.granted = GrantedIds(store);
    return s;
}

std::vector<std::string> MonkeyReferee::Judge(const Snapshot& before, const Snapshot& after,
                                              const Window& window) {
    std::vector<std::string> out;
    JudgePurchases(before, after, window, out);
    JudgeCoins(before, after, window, out);
    JudgeHearts(before, after, window, out);
    JudgeLevels(before, after, window, out);
    if (auto file = CheckStoreFile()) out.push_back(*file);
    return out;
}

// Works on tallies for the whole run, since a purchase may be delivered in one window, verified in
// another and granted after a restart. The window's records are entered first, so that a grant can
// be matched with a delivery from the same window.
void MonkeyReferee::JudgePurchases(const Snapshot& before, const Snapshot& after, const Window& window,
                                   std::vector<std::string>& out) {
    for (const CallRecord& r : window.records) {
        if (Is(r, "purchases", "purchase_delivered"))
            delivered_[r.params.value("transactionId", "")] = r.params.value("productId", "");
        if (Is(r, "analytics", "verify_purchase_answer") && r.params.value("verified", false))
            ++verifiedAnswers_;
    }
    // The set drops repeats: three ids that make a set of two mean one was listed twice.
    std::set<std::string> unique(after.granted.begin(), after.granted.end());
    if (unique.size() != after.granted.size())
        out.push_back(
            fmt::format("a purchase is granted twice: \"IAP_GrantedTransactions\" lists an id twice"));
    for (const std::string& id : before.granted)
        if (!unique.contains(id))
            out.push_back(fmt::format("the granted purchase {} is no longer recorded as granted", id));
    for (const std::string& id : after.granted) {
        // An id stays in the saved list, so it is counted in the window where it first appears and
        // skipped later.
        if (grantedSeen_.contains(id)) continue;
        grantedSeen_.insert(id);
        ++totals_.purchasesGranted;
        if (!delivered_.contains(id))
            out.push_back(fmt::format("purchase {} is granted but the store never delivered it", id));
    }
    // Compares sums, because a verdict is not matched to an id: three grants need at least three
    // verified answers, and spare answers are allowed.
    if (static_cast<int>(grantedSeen_.size()) > verifiedAnswers_)
        out.push_back(fmt::format("{} purchases granted on {} verified verdicts", grantedSeen_.size(),
                                  verifiedAnswers_));
}

// Tries to explain the change in the balance. What surely moved it is summed in required, what may
// have moved it goes into groups of alternatives, and the change has to equal one of the possible
// totals.
void MonkeyReferee::JudgeCoins(const Snapshot& before, const Snapshot& after, const Window& window,
                               std::vector<std::string>& out) {
    if (!after.coinsFinite || after.coins < 0) {
        out.push_back(fmt::format("coins are {}", after.coins));
        return;
    }
    // What must have moved the balance: the spends the game reported (boosters) and the purchases granted.
    double required = 0;
    std::vector<std::string> known;
    // The rewards collected: a level's end announces its reward, owed until its panel is left through a
    // collect (a completion) or the level is left another way (the next level play starts).
    std::vector<int> rewards;
    bool completedUnannounced = false;
    for (const CallRecord& r : window.records) {
        // The order of the records matters: a new play drops an uncollected reward before anything
        // later in the window is read.
        if (PlayStarts(r)) owedReward_.reset();
        const bool completed =
            Is(r, "analytics", "level_completed") ||
            (Is(r, "analytics", "event") && r.params.value("name", "").ends_with("_completed"));
        if (completed) {
            if (owedReward_)
                rewards.push_back(*owedReward_);
            else
                completedUnannounced = true;
            owedReward_.reset();
        }
        // Coin movements go as "Gold" transactions (a sale is reported as one in its own currency).
        if (!Is(r, "analytics", "transaction") || r.params.value("currencyType", "") != "Gold") continue;
        const std::string source = r.params.value("source", "");
        const double amount = r.params.value("amount", 0.0);
        // owedReward_ is a member since a level's end and its collect can be separate actions. A
        // reward of 40 announced now adds nothing to the expected change until a completion moves
        // it into rewards.
        if (source == "LevelEnd") {
            owedReward_ = static_cast<int>(amount);
            continue;
        }
        required += amount;
        known.push_back(fmt::format("{} {:+.0f}", source, amount));
    }
    if (completedUnannounced) out.push_back("a level was completed without its end announcing a reward");
    // A pack is expected to pay out in the window where its id first appears as granted, whenever
    // it was delivered.
    for (const std::string& id : after.granted) {
        if (std::find(before.granted.begin(), before.granted.end(), id) != before.granted.end()) continue;
        const auto delivered = delivered_.find(id);
        const IAPProduct* product =
            delivered == delivered_.end() ? nullptr : IAPCatalogue::Find(delivered->second);
        if (!product) continue;
        required += CoinsOf(*product);
        known.push_back(fmt::format("{} {:+.0f}", product->id, CoinsOf(*product)));
    }

    // Choices the action may have made, one option from each group; a group with no 0 must be taken.
    std::vector<std::vector<double>> groups;
    const bool doubled = Watched(window.records, "X2Value") > 0;
    for (int reward : rewards) {
        // A reward of 40 may have paid 40, or 80 if a doubling video was watched; the plain 40
        // stays possible even then.
        std::vector<double> paid{static_cast<double>(reward)};
        if (doubled) paid.push_back(2.0 * reward);
        groups.push_back(paid);
    }
    // Play went on in the same level: the fail panel closed, play is on and the scene is the same.
    // A retry or a restart of the game can also close the panel, which the last two conditions
    // rule out.
    const bool continued =
        before.failShown && !after.failShown && after.playing && before.scene == after.scene &&
        std::none_of(window.records.begin(), window.records.end(), PlayStarts) && !window.relaunched;
    const bool continueWatched =
        Watched(window.records, "ExtraTime") + Watched(window.records, "ExtraMoveCount") > 0;
    if (continued) {
        ++totals_.continues;
        std::vector<double> paid;
        if (before.continuePrice) paid.push_back(-*before.continuePrice);
        if (continueWatched) paid.push_back(0.0);
        if (paid.empty()) out.push_back("play went on after a fail without a paid or watched continue");
        // An empty group would leave no sums at all and add a false coin error to the one just
        // reported, so 0 stands in.
        groups.push_back(paid.empty() ? std::vector<double>{0.0} : paid);
    }
    // Hearts that became full may have been bought or may have come from time, a video or a pack,
    // so the price is a possible spend and not a required one.
    if (after.heartKeeper && before.hearts < before.maxHearts && after.hearts >= after.maxHearts)
        groups.push_back({0.0, -static_cast<double>(before.refillPrice)});

    const double delta = after.coins - before.coins;
    // Adds one option from each group in every combination. From required 0, a group of 40 or 80
    // and a group of 0 or -900 give 40, -860, 80 and -820.
    std::vector<double> sums{required};
    for (const auto& group : groups) {
        std::vector<double> next;
        for (double s : sums)
            for (double option : group) next.push_back(s + option);
        sums = std::move(next);
    }
    const auto match = std::find_if(sums.begin(), sums.end(),
                                    [&](double s) { return std::fabs(s - delta) < kCoinTolerance; });
    if (match == sums.end()) {
        std::string explained;
        for (const std::string& k : known) explained += (explained.empty() ? "" : ", ") + k;
        std::string options;
        for (double s : sums) options += fmt::format("{}{:+.0f}", options.empty() ? "" : " or ", s);
        out.push_back(
            fmt::format("coins moved {:.0f} -> {:.0f} ({:+.0f}), which no known grant or spend "
                        "explains (reported: {}; the explainable changes: {})",
                        before.coins, after.coins, delta, explained.empty() ? "none" : explained, options));
    }
    // The totals take the net change of a window: 40 earned and 900 spent in one action count as
    // 860 spent.
    if (delta > 0) totals_.coinsEarned += delta;
    if (delta < 0) totals_.coinsSpent -= delta;
}

// The ranges and the saved count are checked whether or not a keeper exists, but a change is
// judged just when one exists at both ends, as the count is otherwise read from the store or a
// default. A loss may be one heart per action; a rise needs a refill, a video or time to explain
// it.
void MonkeyReferee::JudgeHearts(const Snapshot& before, const Snapshot& after, const Window& window,
                                std::vector<std::string>& out) {
    const int cap = after.maxHearts + 1;  // a video watched as the countdown fills the last heart
    if (after.hearts < 0 || after.hearts > cap)
        out.push_back(fmt::format("{} hearts, outside 0 to {} (maximum {} and one watched)", after.hearts,
                                  cap, after.maxHearts));
    if (after.savedHearts < -1 || after.savedHearts > cap)
        out.push_back(fmt::format("the saved heart count is {}", after.savedHearts));
    if (after.heartKeeper && after.savedHearts >= 0 && after.savedHearts != after.hearts)
        out.push_back(
            fmt::format("the heart keeper holds {} hearts but saved {}", after.hearts, after.savedHearts));
    if (!before.heartKeeper || !after.heartKeeper) return;
    const int change = after.hearts - before.hearts;
    if (change < 0) {
        totals_.heartsSpent -= change;
        if (change < -1) out.push_back(fmt::format("one action took {} hearts", -change));
        return;
    }
    if (change == 0) return;
    const int watched = Watched(window.records, "AddHeart");
    // Set by what can fill the hearts at one stroke: unlimited hearts beginning, a newly granted
    // pack that gives them, or a refill paid in coins.
    bool filled = after.unlimited && !before.unlimited;
    for (const std::string& id : after.granted) {
        if (std::find(before.granted.begin(), before.granted.end(), id) != before.granted.end()) continue;
        const auto d = delivered_.find(id);
        const IAPProduct* p = d == delivered_.end() ? nullptr : IAPCatalogue::Find(d->second);
        filled = filled || (p && GivesUnlimitedHearts(*p));
    }
    // A refill paid for: the coins dropped by the refill's price.
    filled = filled || (before.hearts < before.maxHearts && after.hearts >= after.maxHearts &&
                        std::fabs((before.coins - after.coins) - before.refillPrice) < kCoinTolerance);
    // Even a refill stops at the maximum, plus one for each video watched; more than that has to
    // be explained by time below.
    if (filled && after.hearts <= after.maxHearts + watched) return;
    // Hearts that time gives back: the countdown ran out once, then once per whole interval.
    int fromTime = 0;
    const double interval = std::max(1.0f, before.heartInterval);
    // With 100 s left on the countdown, an interval of 1800 s and 2000 s passed, (2000 + 1.5 -
    // 100) / 1800 is just over 1, so time explains two hearts. With 50 s passed it explains none.
    if (window.forwardSeconds + kCountdownSlack >= before.countdown)
        fromTime = 1 + static_cast<int>(std::floor(
                           (window.forwardSeconds + kCountdownSlack - before.countdown) / interval));
    if (change > fromTime + watched)
        out.push_back(fmt::format(
            "hearts rose {} -> {} with {:.0f} s passed (countdown {:.0f} s of {:.0f}), "
            "{} heart video(s) watched and no refill",
            before.hearts, after.hearts, window.forwardSeconds, before.countdown, interval, watched));
}

// Counts ends and completions per play in members, because a play can span many actions. A
// completed challenge is an event and not a level_completed, so it does not add to completions and
// must leave "LEVEL" alone.
void MonkeyReferee::JudgeLevels(const Snapshot& before, const Snapshot& after, const Window& window,
                                std::vector<std::string>& out) {
    int completions = 0;
    for (const CallRecord& r : window.records) {
        if (PlayStarts(r)) {
            endsThisPlay_ = 0;
            completionsThisPlay_ = 0;
        } else if (Is(r, "analytics", "transaction") && r.params.value("source", "") == "LevelEnd") {
            if (++endsThisPlay_ > 1) out.push_back("one level play ended twice (two rewards announced)");
        } else if (Is(r, "analytics", "level_completed")) {
            ++completions;
            ++totals_.levelsWon;
            if (++completionsThisPlay_ > 1) out.push_back("one level play was completed twice");
            // Several levels can be completed in one window: with "LEVEL" at 7 before, the first
            // must report 7 and the second 8.
            const int reported = r.params.value("level", -1);
            if (reported != before.level + completions - 1)
                out.push_back(fmt::format("level {} reported completed while \"LEVEL\" was {}", reported,
                                          before.level + completions - 1));
        } else if (Is(r, "analytics", "level_failed")) {
            ++totals_.levelsFailed;
        }
    }
    totals_.videosWatched += Watched(window.records, "");
    if (after.winShown && after.failShown) out.push_back("the win panel and the fail panel are both open");
    if (after.level != before.level + completions)
        out.push_back(fmt::format("\"LEVEL\" moved {} -> {} with {} level(s) completed", before.level,
                                  after.level, completions));
    if (after.levelIndex != -1 && !after.levelIndexIsLevel)
        out.push_back(fmt::format("\"LevelIndex\" {} names no level scene", after.levelIndex));
    if (completions > 0) {
        // The index moves in step with the completed levels, except that it may go to
        // kReturnLevelIndex instead.
        if (after.levelIndex != before.levelIndex + completions && after.levelIndex != kReturnLevelIndex)
            out.push_back(fmt::format("\"LevelIndex\" moved {} -> {} with {} level(s) completed",
                                      before.levelIndex, after.levelIndex, completions));
    } else if (before.levelIndex != -1 && before.levelIndexIsLevel && after.levelIndex != before.levelIndex) {
        // An index that was unsaved or named no level before is not held to this and may change.
        out.push_back(fmt::format("\"LevelIndex\" moved {} -> {} with no level completed", before.levelIndex,
                                  after.levelIndex));
    }
}

// Opens the file on a second, read-only connection, so it sees what was written and not what the
// game's store holds in memory. Returns the first problem found, or none.
std::optional<std::string> MonkeyReferee::CheckStoreFile() const {
    const DeviceStore& store = engine_->store();
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(store.Path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed as
        // well; closing a null one does nothing.
        sqlite3_close(raw);
        return fmt::format("the store file {} cannot be opened", store.Path());
    }
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    // True just when the rows ran out normally; a locked or damaged file ends the loop with
    // another code and counts as unreadable. The statement is finalized before returning, since an
    // open one would keep the connection from closing.
    auto query = [&](const char* sql, auto&& onRow) -> bool {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db.get(), sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) onRow(stmt);
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    };
    std::string check;
    // SQLite answers with the single row "ok" when it finds nothing wrong and with descriptions of
    // the problems otherwise; the rows are joined, so other text fails.
    if (!query("PRAGMA quick_check",
               [&](sqlite3_stmt* s) { check += reinterpret_cast<const char*>(sqlite3_column_text(s, 0)); }) ||
        check != "ok")
        return fmt::format("the store file fails its check: {}", check.empty() ? "unreadable" : check);
    // The file holds what the game holds: every frame commits, and the action ended on a frame.
    std::map<std::string, std::string> file;
    if (!query("SELECT key, type, value FROM kv", [&](sqlite3_stmt* s) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const int type = sqlite3_column_int(s, 1);
            std::string value;
            // Both sides are turned into text by the same rules, so the maps can be compared
            // directly. A float is narrowed first: 0.1 kept as a double would print as
            // 0.10000000149011612 and differ from the game's 0.1.
            if (type == static_cast<int>(DeviceStore::Type::Int))
                value = std::to_string(sqlite3_column_int(s, 2));
            else if (type == static_cast<int>(DeviceStore::Type::Float))
                value = fmt::format("{}", static_cast<float>(sqlite3_column_double(s, 2)));
            else
                value = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            file[key] = value;
        }))
        return std::string("the store file's rows cannot be read");
    std::map<std::string, std::string> held;
    for (const std::string& key : store.Keys()) {
        switch (store.TypeHeld(key).value_or(DeviceStore::Type::Text)) {
            case DeviceStore::Type::Int:
                held[key] = std::to_string(store.GetInt(key));
                break;
            case DeviceStore::Type::Float:
                held[key] = fmt::format("{}", store.GetFloat(key));
                break;
            case DeviceStore::Type::Text:
                held[key] = store.GetString(key);
                break;
        }
    }
    if (file == held) return std::nullopt;
    // Names the first key that differs. contains() is asked before file[key], which would
    // otherwise insert an empty entry.
    for (const auto& [key, value] : held)
        if (!file.contains(key) || file[key] != value)
            return fmt::format("the store file holds \"{}\" = {} but the game holds {}", key,
                               file.contains(key) ? file[key] : "nothing", value);
    for (const auto& [key, value] : file)
        if (!held.contains(key)) return fmt::format("the store file holds \"{}\" the game deleted", key);
    return std::string("the store file and the game's store differ");
}
