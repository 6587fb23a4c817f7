// GameApp.cpp -- the program's modes over one GameSession.
#include "app/GameApp.h"

#include <algorithm>
#include <iostream>

#include "app/Autoplay.h"
#include "app/BalanceReport.h"
#include "app/CommandLine.h"
#include "app/EconomySim.h"
#include "app/GameSession.h"
#include "app/LevelWords.h"
#include "app/PurchaseWords.h"
#include "app/ScenarioRunner.h"
#include "app/ServiceWords.h"
#include "data/SavedKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "progression/LiveSettings.h"

namespace {

// Loads the start scene for a window mode; false (said on stdout) when the build registers none.
bool LoadStartScene(GameSession& session) {
    // A negative index means that no scene is registered.
    const int start = session.StartScene();
    if (start < 0) {
        std::cout << "hookle: no scene is registered in this build; nothing to show.\n";
        return false;
    }
    // The scene is loaded here, before the caller hands the engine to a front end.
    session.engine().LoadSceneNow(start);
    return true;
}

// Runs the start scene for a set number of frames without a window. A build without scenes returns
// 0: having nothing to run does not count as a failure.
int RunBoot(GameSession& session, const CommandLine& cl) {
    Engine& engine = session.engine();
    const int start = session.StartScene();
    if (start < 0) {
        std::cout << "hookle: no scene is registered in this build; nothing to run.\n";
        return 0;
    }
    std::cout << "hookle: headless run of "
              << (start == 0 ? "the boot scene" : "scene " + std::to_string(start)) << " for " << cl.frames
              << " frames\n";
    engine.LoadSceneNow(start);
    // Each frame advances by the same fixed time, so the simulated span depends on the frame count
    // and not on the machine's speed.
    for (int i = 0; i < cl.frames; ++i) engine.Frame(ScenarioRunner::kFrameTime);
    std::cout << "hookle: ended in scene '" << engine.scenes().active().name << "'\n";
    return 0;
}

// The balancing bot over the levels asked for; 1 when any level was lost or the report not written.
int RunAutoplay(Engine& engine, const CommandLine& cl) {
    AutoplaySettings settings;
    settings.firstLevel = cl.firstLevel;
    settings.lastLevel = cl.lastLevel;
    settings.challenges = cl.challenges;
    settings.careless = cl.careless;
    settings.rescues = cl.rescues;
    settings.seed = cl.seed;
    // The assets folder is a string literal set when the program is built, joined here to the file
    // name, so the path does not come from the command line.
    settings.modes = Autoplay::LoadModes(HOOKLE_ASSETS_DIR "/level_modes.json");
    const std::vector<LevelOutcome> outcomes = Autoplay(engine, settings, std::cout).PlayAll();
    const auto lost =
        std::count_if(outcomes.begin(), outcomes.end(), [](const LevelOutcome& o) { return !o.won; });
    std::cout << "hookle: autoplay won " << outcomes.size() - lost << " of " << outcomes.size()
              << (cl.challenges ? " challenge plays" : " levels") << "; report " << cl.report << "\n";
    // Written before the result is decided, so a run with lost levels still leaves its report.
    const bool written = BalanceReport::Write(outcomes, cl.report);
    // An empty run counts as a failure too; otherwise a range that plays no level would pass with
    // nothing lost.
    return lost == 0 && !outcomes.empty() && written ? 0 : 1;
}

// The economy simulation; 1 when a day broke an invariant or the report was not written.
int RunEconomy(GameSession& session, const CommandLine& cl) {
    // Sessions per day, plays per session, continues per play and the booster reserve are not set
    // here, so they keep the struct's defaults of 3, 6, 2 and 20.
    EconomySettings settings;
    settings.days = cl.economyDays;
    // A careful player never loses and so never meets the economy's sinks: the careless bot is the default.
    settings.careless = cl.carelessGiven ? cl.careless : 0.3;
    settings.rewardedRate = cl.rewardedRate;
    settings.seed = cl.seed;
    settings.modes = Autoplay::LoadModes(HOOKLE_ASSETS_DIR "/level_modes.json");
    EconomySim sim(session.engine(), session.services(), settings, std::cout);
    const std::vector<EconomyDay> days = sim.Run();
    // Day 0 stands for "none" in both results, which is why the output below turns 0 into "never".
    const int outOfCoins = EconomySim::FirstDayOutOf(days, false);
    const int outOfHearts = EconomySim::FirstDayOutOf(days, true);
    std::cout << "hookle: economy over " << days.size() << " days; first out of coins: "
              << (outOfCoins ? "day " + std::to_string(outOfCoins) : std::string("never"))
              << "; first out of hearts: "
              << (outOfHearts ? "day " + std::to_string(outOfHearts) : std::string("never")) << "; report "
              << cl.report << "\n";
    // Picks the day by hearts spent, not by plays lost. On a tie max_element returns the earliest
    // day, and for an empty list it returns end(), hence the check before it is read.
    const auto longest = std::max_element(
        days.begin(), days.end(),
        [](const EconomyDay& a, const EconomyDay& b) { return a.streakHearts < b.streakHearts; });
    if (longest != days.end())
        std::cout << "hookle: longest run without a win: " << longest->streakPlays << " plays, "
                  << longest->streakHearts << " hearts, "
                  << EconomySim::RefillsIn(longest->streakHearts, LiveSettings{}.maxLive)
                  << " heart refills (day " << longest->day << ")\n";
    std::cout << "hookle: the days:\n" << EconomySim::DayTable(days);
    // The prices are the ones noted while the simulation ran, so this has to come after Run.
    std::cout << "hookle: what each coin pack buys at these prices:\n"
              << EconomySim::PackTable(EconomySim::PackValues(days, sim.BoosterPrices(), sim.RefillGold()));
    // The chart is attempted only when the table was written; either one failing makes the exit
    // code 1.
    const bool written = EconomySim::WriteCsv(days, cl.report) &&
                         EconomySim::WriteSvg(days, cl.report, LiveSettings{}.maxLive);
    // The check starts from the saved game's starting money and the default heart maximum, the
    // same maximum the chart and the refill count above use.
    const std::vector<std::string> problems =
        EconomySim::Check(days, settings.days, SavedKeys::kStartingMoney, LiveSettings{}.maxLive);
    for (const std::string& problem : problems) std::cout << "hookle: economy: " << problem << "\n";
    return written && problems.empty() ? 0 : 1;
}

}  // namespace

// Settles usage errors first, with exit code 2, and builds the session only for a mode that can
// run. Otherwise the chosen mode gives the exit code.
int GameApp::Run(const std::vector<std::string>& args, const std::vector<SceneRegistrar>& registrars,
                 const FrontEnd& frontEnd) {
    std::string error;
    // An empty result means the arguments were not understood, and `error` then says why.
    const auto cl = CommandLine::Parse(args, error);
    if (!cl) {
        std::cerr << "hookle: " << error << "\n" << CommandLine::Usage();
        return 2;
    }
    // Asking for a screenshot counts as drawing, even without the window option.
    const bool drawn = cl->window || !cl->screenshot.empty();
    // The headless option alone is not enough: it needs a script, the boot run, autoplay or at
    // least one economy day. With none of them the usage is printed and the code is 2.
    const bool headlessRun =
        cl->headless && (!cl->script.empty() || cl->boot || cl->autoplay || cl->economyDays > 0);
    // Help wins over any mode given with it and returns 0; the same text shown for lack of a mode
    // returns 2.
    if (cl->help || (!drawn && !headlessRun)) {
        std::cout << CommandLine::Usage();
        return cl->help ? 0 : 2;
    }
    // Either front-end function may be empty in a program built without a window, so the one
    // needed is checked before it can be called.
    if ((cl->window && !frontEnd.window) || (!cl->screenshot.empty() && !frontEnd.screenshot)) {
        std::cerr << "hookle: this program has no window front-end; use --headless\n";
        return 2;
    }
    // Declared before everything that uses the engine or the services, so it outlives the runner
    // and the modes below.
    GameSession session({.storePath = cl->storePath,
                         .eventsFile = cl->eventsFile,
                         .remoteFile = cl->remoteFile,
                         .developer = cl->developer},
                        registrars);
    Engine& engine = session.engine();

    int code = 0;
    // The order of the branches settles which mode runs when several are given: a script comes
    // before autoplay, autoplay before the economy, and a drawn scene after those.
    if (!cl->script.empty()) {
        ScenarioRunner runner(engine, std::cout);
        ServiceWords(session.services()).Register(runner);
        LevelWords::Register(runner);
        PurchaseWords(session.services()).Register(runner);
        // With a screenshot path the front end receives the runner and takes over running the
        // script. Words that need a DesktopHost, such as the gallery's, cannot be registered here
        // because this function has none.
        code =
            cl->screenshot.empty() ? runner.RunFile(cl->script) : frontEnd.screenshot(engine, *cl, &runner);
    } else if (cl->autoplay) {
        code = RunAutoplay(engine, *cl);
    } else if (cl->economyDays > 0) {
        code = RunEconomy(session, *cl);
    } else if (drawn) {
        // When no scene is registered, `code` stays 0 and no front end is started.
        if (LoadStartScene(session))
            code = cl->window ? frontEnd.window(engine, *cl) : frontEnd.screenshot(engine, *cl, nullptr);
    } else {
        // Only the boot option can lead here: the checks above let a run that is not drawn through
        // only with a mode, and the other modes have their own branches.
        code = RunBoot(session, *cl);
    }
    return code;  // the session shuts the engine down before its services go
}
