// EconomySim.cpp -- the simulated player's days: sessions of level plays through the map, the fail panel,
// the heart panel and the win panel, with the UTC clock moved on between sessions and while waiting.
#include "app/EconomySim.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>

#include "app/Autoplay.h"
#include "boosters/Booster.h"
#include "boosters/BoosterManager.h"
#include "data/SavedKeys.h"
#include "economy/IAPCatalogue.h"
#include "level/LevelManager.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Button.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "progression/HeartSystem.h"
#include "screens/UIManager.h"

namespace {

constexpr float kLoadSeconds = 0.1f;
constexpr float kBootSeconds = 10.0f;   // the boot scene hands over to the map well within this
constexpr float kPanelSeconds = 6.0f;   // the win panel follows the last piece within this
constexpr float kAnswerSeconds = 0.2f;  // a rewarded video's result arrives on a later drain
constexpr double kDaySeconds = 24.0 * 3600.0;

// An object that is active itself but sits under a hidden parent counts as hidden, and so does a
// null pointer, so callers may pass panel fields unchecked.
bool Shown(const GameObject* object) {
    return object && object->activeInHierarchy();
}

// The descendant of `root` named `name`, depth first; null when none.
GameObject* FindBelow(Transform& root, const std::string& name) {
    Transform* found = root.FindDeep(name);
    return found ? found->gameObject() : nullptr;
}

// The whole number a price label shows; -1 when it shows none.
int PriceOn(const GameObject* label) {
    // strtol stops at the first character that is no digit, so "900 coins" reads as 900. When
    // nothing was parsed, `end` stays at the start of the text, which tells a label such as "Free"
    // (-1) from a real price of 0.
    const Text* text = label ? label->GetComponent<Text>() : nullptr;
    if (!text) return -1;
    char* end = nullptr;
    const long price = std::strtol(text->text().c_str(), &end, 10);
    return end != text->text().c_str() && price >= 0 ? static_cast<int>(price) : -1;
}

}  // namespace

struct EconomySim::Bot {
    std::unique_ptr<Autoplay> autoplay;
};

EconomySim::EconomySim(Engine& engine, PlatformServices& services, const EconomySettings& settings,
                       std::ostream& out)
    : engine_(engine),
      services_(services),
      settings_(settings),
      out_(out),
      random_(static_cast<std::uint32_t>(settings.seed * 7919u + 17u)) {}

// Defaulted here and not in the header because destroying the bot needs the complete Bot type,
// which is defined just above.
EconomySim::~EconomySim() = default;

std::vector<EconomyDay> EconomySim::Run() {
    AutoplaySettings play;
    play.careless = settings_.careless;
    play.seed = settings_.seed;
    play.modes = settings_.modes;
    play.buyBoosters = true;
    // The callback runs in the middle of PlayOpened and gets no day of its own, so it reaches the
    // current one through today_. Outside the day loop that pointer is null and the answer is
    // false, no continue.
    play.onFail = [this] { return today_ && OnFail(*today_); };
    bot_ = std::make_unique<Bot>();
    bot_->autoplay = std::make_unique<Autoplay>(engine_, play, out_);
    // The player never pays money; every offered video plays to its end when the player watches it.
    services_.Ads().SetRewardedAvailable(true);
    services_.Ads().SetRewardedResult(RewardedResult::Finished);
    // A fixed start date makes the run independent of the machine's clock. It is set before the
    // boot scene loads, so whatever that scene reads from the clock is already simulated time;
    // Clock::Reset at the end undoes it.
    Clock::Set(*Clock::ParseIso("2027-01-01T08:00:00Z"));

    // The boot scene starts the services (the ad manager lives on from it) and hands over to the map.
    engine_.scenes().RequestLoad(0);
    bot_->autoplay->Run(kBootSeconds);

    std::vector<EconomyDay> days;
    CallRecorder& calls = services_.Recorder();
    for (int d = 1; d <= settings_.days; ++d) {
        EconomyDay& day = days.emplace_back();
        // The next emplace_back may move the rows, so this pointer and `day` hold for one pass of
        // the loop and are taken anew in each.
        today_ = &day;
        day.day = d;
        // The extremes start from the real state of the morning. Left at a default of zero, the
        // lowest values could not rise to what was actually seen, because Observe only widens the
        // range.
        day.heartsMin = day.heartsMax = Hearts();
        day.coinsMin = Coins();
        // A run without a win carried over from the day before is under way today too.
        day.streakPlays = streakPlays_;
        day.streakHearts = streakHearts_;
        day.streakRefills = RefillsIn(streakHearts_, MaxHearts());
        // The recorder counts over the whole run, so a day's own number is the count at its end
        // less the count taken here, before its first session.
        const size_t interstitialsBefore = calls.Count("ads", "interstitial_shown");
        const size_t rewardedBefore = calls.Count("ads", "show_rewarded");
        const size_t purchasesBefore = calls.Count("purchases", "start_purchase");
        // Sessions start at even distances: 4 a day are 21600 seconds apart, and one that used
        // 3600 is followed by 18000 away. A session that waited for hearts beyond its gap is
        // followed by the next at once, so the simulated day then grows longer than 24 hours.
        const double gap = kDaySeconds / std::max(1, settings_.sessionsPerDay);
        for (int s = 0; s < settings_.sessionsPerDay; ++s) {
            const Clock::TimePoint start = Clock::UtcNow();
            Session(day);
            const double used = std::chrono::duration<double>(Clock::UtcNow() - start).count();
            if (used < gap) Away(gap - used);
        }
        day.interstitials = static_cast<int>(calls.Count("ads", "interstitial_shown") - interstitialsBefore);
        day.rewardedWatched = static_cast<int>(calls.Count("ads", "show_rewarded") - rewardedBefore);
        day.purchasesStarted = static_cast<int>(calls.Count("purchases", "start_purchase") - purchasesBefore);
        // The closing values are read after the last stretch away, so heartsEnd includes the
        // hearts that came back during it.
        OpenMap();
        day.levelReached = SavedKeys::LEVEL.Get(1);
        day.coinsEnd = Coins();
        day.heartsEnd = Hearts();
        out_ << fmt::format(
                    "day {:>2}: level {}, {} plays ({} won), coins {:.0f} (+{:.0f}, -{:.0f} continues, "
                    "-{:.0f} "
                    "boosters, -{:.0f} hearts), hearts {} (spent {}, waited {}), {} interstitials\n",
                    d, day.levelReached, day.plays, day.won, day.coinsEnd, day.coinsEarned,
                    day.spentContinues, day.spentBoosters, day.spentHearts, day.heartsEnd, day.heartsSpent,
                    day.heartsWaited, day.interstitials)
             << std::flush;
    }
    today_ = nullptr;
    Clock::Reset();
    return days;
}

// Each round gets a heart, opens the level from the map, lets the bot play it and then collects
// the win or gives up, which leads back to the map for the next round. A step that fails ends the
// session early, and a level that did not open is not counted as a play.
void EconomySim::Session(EconomyDay& day) {
    if (!OpenMap()) return;
    int waitedInARow = 0;
    for (int p = 0; p < settings_.playsPerSession; ++p) {
        if (!GetHeart(day, waitedInARow)) return;
        const int level = SavedKeys::LEVEL.Get(1);
        if (!Click("playBtn")) return;
        bot_->autoplay->Run(kLoadSeconds);
        if (!LevelManager::Instance || !UIManager::instance) {
            Log::Warning("Economy: the map's play button opened no level; the session ends");
            return;
        }
        // Both this reset and NotePrices must come before PlayOpened: a fail during the play calls
        // OnFail, which checks the continue count and works out its coin reserve from the booster
        // prices.
        continuesThisPlay_ = 0;
        NotePrices();
        const LevelOutcome o = bot_->autoplay->PlayOpened(level);
        ++day.plays;
        day.boostersUsed += o.boostersUsed;
        day.spentBoosters += o.boosterCoins;
        // Looked at before the win is collected, so coinsMin catches the balance after the play's
        // spending and not the one already raised by the reward.
        Observe(day);
        // GiveUp adds to the day's total, so the difference across this play is what EndPlay adds
        // to the streak.
        const int heartsBefore = day.heartsSpent;
        if (o.won) {
            ++day.won;
            CollectWin(day);
        } else {
            ++day.lost;
            GiveUp(day);
        }
        EndPlay(day, o.won, day.heartsSpent - heartsBefore);
        Observe(day);
    }
}

// Tries the ways to a heart in the order of their cost to the player: a video, then a refill for
// coins, then waiting. True means at least one heart is there to play with; false ends the
// session.
bool EconomySim::GetHeart(EconomyDay& day, int& waitedInARow) {
    while (Hearts() <= 0) {
        // The map's play button opens the heart panel when no heart is left.
        Click("playBtn");
        bot_->autoplay->Run(kAnswerSeconds);
        // Fetched again on each pass because OpenMap further down reloads the scene, and a pointer
        // kept from before might not outlive that.
        const HeartSystem* hearts = HeartSystem::instance;
        if (!hearts) return false;
        if (Chance(settings_.rewardedRate) && Click("rwAddLive")) {
            bot_->autoplay->Run(kAnswerSeconds);
            if (Hearts() > 0) {
                ++day.heartsWatched;
                break;
            }
        }
        const float coins = Coins();
        if (coins >= static_cast<float>(hearts->liveSettings.refillGold) && Click("coinAddLive")) {
            // The cost is measured as the drop in the saved balance, not taken from refillGold, so
            // the books stay right whatever the button really charged.
            day.spentHearts += coins - Coins();
            ++day.heartRefills;
            if (Hearts() > 0) break;
        }
        // Out of videos and coins: the player puts the game away until the next heart is back. Time away
        // counts in whole heart intervals, so the wait is one interval, not what the countdown shows.
        const float seconds = hearts->liveSettings.timer + 1.0f;
        Away(seconds);
        day.waitedMinutes += seconds / 60.0f;
        ++day.heartsWaited;
        day.longestWaitHearts = std::max(day.longestWaitHearts, ++waitedInARow);
        if (!OpenMap()) return false;
        Observe(day);
        if (Hearts() <= 0) {
            // The heart keeper gave nothing back for a full countdown away: the session ends rather than wait
            // on.
            Log::Warning("Economy: no heart came back after waiting for one; the session ends");
            return false;
        }
    }
    if (Hearts() > 0) waitedInARow = 0;
    return Hearts() > 0;
}

// The clock moves while the game is out of focus, so code that reacts to the focus coming back
// sees the whole absence at once. The short run afterwards gives it frames to act in before the
// caller reads hearts or coins.
void EconomySim::Away(double seconds) {
    engine_.SetFocus(false);
    Clock::Advance(seconds);
    engine_.SetFocus(true);
    bot_->autoplay->Run(kAnswerSeconds);
}

// Requests the load even when the map is already active, which also gets rid of a panel left open
// on it. The load is carried out while the bot runs, so the scene name is checked only after that.
bool EconomySim::OpenMap() {
    engine_.scenes().RequestLoad("LevelMap");
    bot_->autoplay->Run(kLoadSeconds);
    return engine_.scenes().active().name == "LevelMap";
}

// Answers whether the play goes on. A continue counts once the fail panel is really gone, not when
// a button took the click; videos and purchases share the limit of continuesPerPlay.
bool EconomySim::OnFail(EconomyDay& day) {
    const UIManager* ui = UIManager::instance;
    if (!ui || continuesThisPlay_ >= settings_.continuesPerPlay) return false;
    const bool time = Shown(ui->timerLast);
    GameObject* offer = time ? ui->failTime : ui->failMove;
    if (!offer) return false;
    const std::string buy = time ? "continueBtn" : "keepPlayingMoveBtn";
    const std::string video = time ? "timeAdBtn" : "moveAdBtn";
    const std::string label = time ? "continueText" : "moveCountText";
    // A video that leaves the fail panel up does not end the attempt: control falls through to the
    // purchase below.
    if (Chance(settings_.rewardedRate) && Click(video, offer)) {
        bot_->autoplay->Run(kAnswerSeconds);
        if (UIManager::instance && !Shown(UIManager::instance->failPanel)) {
            ++continuesThisPlay_;
            ++day.continuesWatched;
            return true;
        }
    }
    const int price = PriceOn(FindBelow(offer->transform(), label));
    const float coins = Coins();
    const float dearest =
        boosterPrices_.empty() ? 0.0f : *std::max_element(boosterPrices_.begin(), boosterPrices_.end());
    // The player keeps enough for reserveRescues of the dearest booster. With 2 rescues and a
    // dearest price of 900 the reserve is 1800: a 500 continue is refused at 2200 coins, which
    // would leave 1700, and bought at 2300. An unreadable price (-1) is refused too.
    const float reserve = static_cast<float>(settings_.reserveRescues) * dearest;
    if (price < 0 || coins - static_cast<float>(price) < reserve) return false;
    if (!Click(buy, offer)) return false;
    bot_->autoplay->Run(kAnswerSeconds);
    if (!UIManager::instance || Shown(UIManager::instance->failPanel)) return false;
    ++continuesThisPlay_;
    ++day.continuesBought;
    day.spentContinues += coins - Coins();
    return true;
}

void EconomySim::CollectWin(EconomyDay& day) {
    // The win panel shows the plain collect button (below the x2 level, its second form) and the x2 video.
    auto collect = [] {
        const UIManager* ui = UIManager::instance;
        // The cast gives this return the same type as the one below; a bare nullptr would make the
        // lambda's deduced return types differ and fail to compile.
        if (!ui) return static_cast<GameObject*>(nullptr);
        return Shown(ui->nextBtn) ? ui->nextBtn : Shown(ui->nextBtn2) ? ui->nextBtn2 : nullptr;
    };
    // Polls in steps of 0.2 seconds, about 30 at most, and stops as soon as a collect button
    // shows.
    for (float waited = 0.0f; waited < kPanelSeconds && !collect(); waited += kAnswerSeconds)
        bot_->autoplay->Run(kAnswerSeconds);
    // Taken before either button is pressed, so coinsEarned covers the reward in whichever form it
    // is paid, plain or by video.
    const float coins = Coins();
    GameObject* x2 = UIManager::instance ? UIManager::instance->x2Value : nullptr;
    bool collected = false;
    if (Shown(x2) && Chance(settings_.rewardedRate) && ClickObject(x2)) {
        bot_->autoplay->Run(kAnswerSeconds);
        // The video counts as collected only if it led back to the map. Otherwise the plain button
        // is looked for again, so a video without a result does not lose the win.
        collected = engine_.scenes().active().name == "LevelMap";
    }
    if (!collected) {
        GameObject* next = collect();
        if (!next || !ClickObject(next)) {
            Log::Warning("Economy: a won level showed no collect button");
            return;
        }
    }
    bot_->autoplay->Run(kLoadSeconds);
    day.coinsEarned += Coins() - coins;
}

void EconomySim::GiveUp(EconomyDay& day) {
    const UIManager* ui = UIManager::instance;
    const int hearts = Hearts();
    // The offer's close control leads to the retry choice; its give-up button spends a heart.
    if (ui && Shown(ui->failPanel)) {
        GameObject* offer = Shown(ui->failTime) ? ui->failTime : ui->failMove;
        if (offer && Shown(offer)) Click("closeBtn", offer);
        // The button's name depends on which form of the panel is up. The loop stops at the first
        // one that takes the click, so a single give-up is made.
        for (const char* giveUp : {"rtBtn2", "rtBtnHard2", "rtBtnVeryHard2"})
            if (Click(giveUp)) break;
        bot_->autoplay->Run(kLoadSeconds);
    }
    // Clamped because a heart that comes back during the run above would otherwise turn the loss
    // into a negative number and lower the day's total.
    day.heartsSpent += std::max(0, hearts - Hearts());
    if (engine_.scenes().active().name != "LevelMap") OpenMap();
}

// Names such as "closeBtn" can occur in more than one panel, so callers that mean a certain panel
// pass it as `inside`. Without it the search takes in the whole scene, inactive objects included,
// and TryClick decides whether the button can be pressed.
bool EconomySim::Click(const std::string& name, GameObject* inside) {
    GameObject* object =
        inside ? FindBelow(inside->transform(), name) : GameObject::FindIncludingInactive(name);
    return ClickObject(object);
}

bool EconomySim::ClickObject(GameObject* object) {
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    std::string why;
    return button && button->TryClick(why);
}

// The running streak lives in members because it may cross midnight, while the day keeps the
// longest it saw. A win clears the running count but leaves the day's maximum standing.
void EconomySim::EndPlay(EconomyDay& day, bool won, int heartsSpent) {
    if (won) {
        streakPlays_ = streakHearts_ = 0;
        return;
    }
    ++streakPlays_;
    streakHearts_ += heartsSpent;
    day.streakPlays = std::max(day.streakPlays, streakPlays_);
    day.streakHearts = std::max(day.streakHearts, streakHearts_);
    day.streakRefills = std::max(day.streakRefills, RefillsIn(streakHearts_, MaxHearts()));
}

// Rounds up the hearts beyond the first bar to whole bars. With a bar of 5: 5 hearts give 0
// refills, 6 to 10 give 1, and 11 give 2. A maximum of zero is treated as 1 to avoid dividing by
// zero.
int EconomySim::RefillsIn(int hearts, int maxHearts) {
    const int bar = std::max(1, maxHearts);
    // The first full bar is the hearts the player had; every bar beyond it had to come back first.
    return (std::max(0, hearts - bar) + bar - 1) / bar;
}

// Called with a level open, where the booster data can be reached. When a manager is absent the
// last known prices stay. Their order matters, since PackValues picks prices by position.
void EconomySim::NotePrices() {
    const BoosterManager* boosters = BoosterManager::Instance;
    if (boosters && boosters->booster) {
        boosterPrices_.clear();
        for (const Booster::BoosterData& data : boosters->booster->boosterDatas)
            boosterPrices_.push_back(data.price);
    }
    if (HeartSystem::instance)
        refillGold_ = static_cast<float>(HeartSystem::instance->liveSettings.refillGold);
}

int EconomySim::MaxHearts() const {
    return HeartSystem::instance ? HeartSystem::instance->liveSettings.maxLive : LiveSettings{}.maxLive;
}

// Sees only the moments at which it is called, so a new step that changes hearts or coins needs a
// call of its own to show up in the day's extremes.
void EconomySim::Observe(EconomyDay& day) {
    day.heartsMin = std::min(day.heartsMin, Hearts());
    day.heartsMax = std::max(day.heartsMax, Hearts());
    day.coinsMin = std::min(day.coinsMin, Coins());
}

// The draw divided by 2^32 lies in [0, 1), so a chance of 1 is certain to hit. A chance of zero or
// less returns before drawing and leaves the random sequence where it was.
bool EconomySim::Chance(double p) {
    if (p <= 0.0) return false;
    return static_cast<std::uint32_t>(random_()) / 4294967296.0 < p;
}

// The running heart system is asked first; the saved count stands in while no scene has created
// one.
int EconomySim::Hearts() const {
    return HeartSystem::instance ? HeartSystem::instance->healthCount : SavedKeys::Health_Count.Get();
}

float EconomySim::Coins() {
    return SavedKeys::Player_Money.Get(SavedKeys::kStartingMoney);
}

// Returns 0 when it never happened, which cannot be mistaken for a day because they count from 1.
// For coins the day's lowest balance decides, so a day that ended well above the limit can still
// be the answer.
int EconomySim::FirstDayOutOf(const std::vector<EconomyDay>& days, bool hearts) {
    for (const EconomyDay& d : days)
        if (hearts ? d.heartsWaited > 0 : d.coinsMin < 500.0f) return d.day;
    return 0;
}

std::vector<PackValue> EconomySim::PackValues(const std::vector<EconomyDay>& days,
                                              const std::vector<float>& boosterPrices, float refillGold) {
    // The player's average daily spending over all three sinks turns a pack into days of play:
    // 10000 coins spent in 8 days are 1250 a day, so a pack of 5000 lasts 4.0 days. With no days
    // or no spending the result stays 0, which PackTable prints as "-".
    float spent = 0.0f;
    for (const EconomyDay& d : days) spent += d.spentContinues + d.spentBoosters + d.spentHearts;
    const float perDay = days.empty() ? 0.0f : spent / static_cast<float>(days.size());
    // Whole uses only: 5000 coins at a price of 900 are 5. An unknown price arrives as 0 and gives
    // 0 uses instead of a division by zero.
    auto uses = [](float coins, float price) { return price > 0.0f ? std::floor(coins / price) : 0.0f; };
    auto priceOf = [&](size_t i) { return i < boosterPrices.size() ? boosterPrices[i] : 0.0f; };
    // The move offer's lowest price (its first rung), which every play starts from.
    constexpr float kFirstMoveContinue = 500.0f;
    std::vector<PackValue> packs;
    for (const IAPProduct& product : IAPCatalogue::Products()) {
        float coins = 0.0f;
        bool onlyCoins = true;
        for (const IAPProduct::Grant& g : product.grants) {
            if (g.step == IAPProduct::Step::Coins) coins += g.amount;
            // A pack that also grants boosters, unlimited hearts or the removal of ads is left
            // out, because its price cannot be set against coins alone.
            onlyCoins = onlyCoins && g.step != IAPProduct::Step::Boosters &&
                        g.step != IAPProduct::Step::UnlimitedHearts && g.step != IAPProduct::Step::NoAds;
        }
        if (coins <= 0.0f || !onlyCoins) continue;
        PackValue& v = packs.emplace_back();
        v.id = std::string(product.id);
        v.dollars = product.price;
        v.coins = coins;
        v.freezes = uses(coins, priceOf(0));
        v.magnets = uses(coins, priceOf(1));
        v.ghosts = uses(coins, priceOf(2));
        v.moveContinues = uses(coins, kFirstMoveContinue);
        v.heartRefills = uses(coins, refillGold);
        v.days = perDay > 0.0f ? coins / perDay : 0.0f;
    }
    std::sort(packs.begin(), packs.end(),
              [](const PackValue& a, const PackValue& b) { return a.coins < b.coins; });
    return packs;
}

// Two columns hold a pair of values, so 18 arguments fill 16 columns. The heading, the dash row
// and the format string must change together.
std::string EconomySim::DayTable(const std::vector<EconomyDay>& days) {
    std::string table =
        "| Day | Level reached | Plays | Won | Coins earned | Spent: continues | Spent: boosters | Spent: "
        "hearts | "
        "Boosters used | Continues (bought / watched) | Hearts spent | Hearts waited for | Longest run "
        "without a "
        "win (plays / hearts) | Interstitials | Coins at end | Hearts at end |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const EconomyDay& d : days)
        table += fmt::format(
            "| {} | {} | {} | {} | {:.0f} | {:.0f} | {:.0f} | {:.0f} | {} | {} / {} | {} | {} | {} / {} | {} "
            "| "
            "{:.0f} | {} |\n",
            d.day, d.levelReached, d.plays, d.won, d.coinsEarned, d.spentContinues, d.spentBoosters,
            d.spentHearts, d.boostersUsed, d.continuesBought, d.continuesWatched, d.heartsSpent,
            d.heartsWaited, d.streakPlays, d.streakHearts, d.interstitials, d.coinsEnd, d.heartsEnd);
    return table;
}

std::string EconomySim::PackTable(const std::vector<PackValue>& packs) {
    std::string table =
        "| Pack | Price (USD) | Coins | Ghosts | Magnets | Freezes | First move continues | Heart refills | "
        "Days of this player's spending |\n|---|---|---|---|---|---|---|---|---|\n";
    for (const PackValue& v : packs)
        table +=
            fmt::format("| {} | {:.2f} | {:.0f} | {:.0f} | {:.0f} | {:.0f} | {:.0f} | {:.0f} | {} |\n", v.id,
                        v.dollars, v.coins, v.ghosts, v.magnets, v.freezes, v.moveContinues, v.heartRefills,
                        v.days > 0.0f ? fmt::format("{:.1f}", v.days) : std::string("-"));
    return table;
}

bool EconomySim::WriteCsv(const std::vector<EconomyDay>& days, const std::string& path) {
    std::ofstream out(path);
    if (!out) {
        Log::Error(fmt::format("Economy: cannot write '{}'", path));
        return false;
    }
    // The column names and the arguments below match by position alone: 29 of each, in the same
    // order. A new field has to be added at the same place in both, and in the format string.
    out << "day,plays,won,lost,level_reached,coins_earned,spent_continues,spent_boosters,spent_hearts,"
           "continues_bought,continues_watched,boosters_used,hearts_spent,hearts_watched,heart_refills,"
           "hearts_waited,waited_minutes,longest_wait_hearts,rewarded_watched,interstitials,coins_end,"
           "coins_min,hearts_end,hearts_min,hearts_max,purchases_started,streak_plays,streak_hearts,streak_"
           "refills\n";
    for (const EconomyDay& d : days)
        out << fmt::format(
            "{},{},{},{},{},{:.0f},{:.0f},{:.0f},{:.0f},{},{},{},{},{},{},{},{:.0f},{},{},{},{:.0f},"
            "{:.0f},{},{},{},{},{},{},{}\n",
            d.day, d.plays, d.won, d.lost, d.levelReached, d.coinsEarned, d.spentContinues, d.spentBoosters,
            d.spentHearts, d.continuesBought, d.continuesWatched, d.boostersUsed, d.heartsSpent,
            d.heartsWatched, d.heartRefills, d.heartsWaited, d.waitedMinutes, d.longestWaitHearts,
            d.rewardedWatched, d.interstitials, d.coinsEnd, d.coinsMin, d.heartsEnd, d.heartsMin, d.heartsMax,
            d.purchasesStarted, d.streakPlays, d.streakHearts, d.streakRefills);
    return static_cast<bool>(out);
}

bool EconomySim::WriteSvg(const std::vector<EconomyDay>& days, const std::string& csvPath, int maxLive) {
    constexpr double kW = 1000, kH = 420, kL = 60, kR = 60, kT = 56, kB = 40;
    // "out/run.csv" becomes "out/run.svg". A path without a dot is kept whole, since substr
    // accepts npos as a length, and gets the ending added.
    const std::string path = csvPath.substr(0, csvPath.rfind('.')) + ".svg";
    // The most hearts a run without a win may spend: a full bar and one heart refill.
    const double stuckAt = static_cast<double>((kMaxStuckRefills + 1) * std::max(1, maxLive));
    // The starting values keep both scales above zero, so the axis functions can divide by them,
    // and leave room for the dashed limit line: with a limit of 10 hearts the axis reaches at
    // least 12.
    double maxCoins = 1000, maxHearts = stuckAt + 2;
    for (const EconomyDay& d : days) {
        maxCoins = std::max(maxCoins, static_cast<double>(d.coinsEnd));
        maxHearts = std::max({maxHearts, static_cast<double>(d.heartsEnd),
                              static_cast<double>(d.heartsWaited), static_cast<double>(d.streakHearts)});
    }
    // At least 2, because the x positions divide by n - 1 and a single day would divide by zero.
    // With 30 days the first point lies at x = 60 and the last at 940.
    const size_t n = std::max<size_t>(days.size(), 2);
    auto x = [&](size_t i) {
        return kL + (kW - kL - kR) * static_cast<double>(i) / static_cast<double>(n - 1);
    };
    // SVG counts y downwards, so values are subtracted from the bottom edge: 0 lies at 380, the
    // maximum at 56 and half of it at 218.
    auto yc = [&](double v) { return kH - kB - (kH - kT - kB) * v / maxCoins; };
    auto yh = [&](double v) { return kH - kB - (kH - kT - kB) * v / maxHearts; };
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\">\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        "<line x1=\"{2}\" y1=\"{3}\" x2=\"{4}\" y2=\"{3}\" stroke=\"#888\"/>\n"
        "<text x=\"{2}\" y=\"20\" font-size=\"13\" fill=\"#1766d3\">coins at day end (left axis, max "
        "{5:.0f})</text>\n"
        "<text x=\"{6}\" y=\"20\" font-size=\"13\" fill=\"#d32f2f\" text-anchor=\"end\">hearts at day end, "
        "bars: hearts waited for (right axis, max {7:.0f})</text>\n"
        "<text x=\"{6}\" y=\"38\" font-size=\"13\" fill=\"#ef6c00\" text-anchor=\"end\">longest run without "
        "a "
        "win that day, in hearts; dashed: the most it may be, one heart refill ({8:.0f})</text>\n"
        "<line x1=\"{2}\" y1=\"{9:.1f}\" x2=\"{4}\" y2=\"{9:.1f}\" stroke=\"#ef6c00\" "
        "stroke-dasharray=\"6 4\"/>\n",
        kW, kH, kL, kH - kB, kW - kR, maxCoins, kW - kR, maxHearts, stuckAt,
        kH - kB - (kH - kT - kB) * stuckAt / maxHearts);
    for (size_t i = 0; i < days.size(); ++i) {
        const double bar = (kW - kL - kR) / static_cast<double>(n) * 0.4;
        const double top = yh(days[i].heartsWaited);
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"#f4b6b6\"/>\n",
            x(i) - bar / 2, top, bar, kH - kB - top);
        svg +=
            fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"10\" text-anchor=\"middle\">{}</text>\n",
                        x(i), kH - kB + 14, days[i].day);
    }
    // `y` picks the axis, yc for coins or yh for hearts, and `value` the field, so the three
    // curves share one way of building their points.
    auto line = [&](const char* colour, auto y, auto value) {
        std::string points;
        for (size_t i = 0; i < days.size(); ++i)
            points += fmt::format("{:.1f},{:.1f} ", x(i), y(value(days[i])));
        return fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>\n",
                           colour, points);
    };
    svg += line("#1766d3", yc, [](const EconomyDay& d) { return static_cast<double>(d.coinsEnd); });
    svg += line("#d32f2f", yh, [](const EconomyDay& d) { return static_cast<double>(d.heartsEnd); });
    svg += line("#ef6c00", yh, [](const EconomyDay& d) { return static_cast<double>(d.streakHearts); });
    svg += fmt::format(
        "<text x=\"{:.0f}\" y=\"{:.0f}\" font-size=\"12\" text-anchor=\"middle\">day</text>\n</svg>\n",
        kW / 2, kH - 6);
    // Binary mode keeps the line ends as written on Windows as well. The check after writing
    // covers a file that did not open too, since output to a failed stream leaves it failed.
    std::ofstream out(path, std::ios::binary);
    out << svg;
    if (!out) Log::Error(fmt::format("Economy: cannot write '{}'", path));
    return static_cast<bool>(out);
}

// Collects every broken rule instead of stopping at the first; an empty list means the run holds
// together. `startCoins` must be the balance before day 1, because the bookkeeping is carried
// forward from it.
std::vector<std::string> EconomySim::Check(const std::vector<EconomyDay>& days, int daysAsked,
                                           float startCoins, int maxHearts) {
    std::vector<std::string> problems;
    if (static_cast<int>(days.size()) != daysAsked)
        problems.push_back(fmt::format("{} day rows for {} days", days.size(), daysAsked));
    float coins = startCoins;
    int watched = 0;
    for (size_t i = 0; i < days.size(); ++i) {
        const EconomyDay& d = days[i];
        if (d.day != static_cast<int>(i) + 1)
            problems.push_back(fmt::format("row {} is day {}", i + 1, d.day));
        if (d.plays <= 0) problems.push_back(fmt::format("day {}: no plays", d.day));
        if (d.won + d.lost != d.plays)
            problems.push_back(
                fmt::format("day {}: {} won and {} lost of {} plays", d.day, d.won, d.lost, d.plays));
        if (d.coinsMin < 0.0f || d.coinsEnd < 0.0f)
            problems.push_back(
                fmt::format("day {}: coins fell to {:.0f}", d.day, std::min(d.coinsMin, d.coinsEnd)));
        // A day that starts with 1000, earns 300 and spends 500 must end at 800. The tolerance of
        // half a coin allows for float rounding.
        const float expected = coins + d.coinsEarned - d.spentContinues - d.spentBoosters - d.spentHearts;
        if (std::abs(expected - d.coinsEnd) > 0.5f)
            problems.push_back(fmt::format("day {}: the balance is {:.0f}, earnings less sinks give {:.0f}",
                                           d.day, d.coinsEnd, expected));
        if (d.purchasesStarted > 0)
            problems.push_back(fmt::format("day {}: {} money purchases started by a player who never pays",
                                           d.day, d.purchasesStarted));
        if (const int refills = RefillsIn(d.streakHearts, maxHearts); refills > kMaxStuckRefills)
            problems.push_back(
                fmt::format("day {}: stuck: {} plays in a row without a win spent {} hearts, {} heart "
                            "refills (at most {})",
                            d.day, d.streakPlays, d.streakHearts, refills, kMaxStuckRefills));
        // The next day starts from the recorded balance, not the expected one, so a mismatch is
        // reported on the day it arose and not again on each day after.
        coins = d.coinsEnd;
        // Hearts from videos may stand above the maximum and be kept for later days, so they are
        // summed over the run, this day's included before the test. With a maximum of 5 and 3
        // watched so far, up to 8 hearts pass.
        watched += d.heartsWatched;
        if (d.heartsMin < 0 || d.heartsMax > maxHearts + watched)
            problems.push_back(fmt::format("day {}: hearts ran from {} to {} (maximum {}, {} from videos)",
                                           d.day, d.heartsMin, d.heartsMax, maxHearts, watched));
    }
    return problems;
}
