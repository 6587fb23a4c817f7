// CommandLine.h -- the game program's options, parsed from its arguments: the headless runner, the desktop
// window and the screenshot run.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool boot = false;       // headless: run the boot scene for `frames` frames
    int frames = 600;        // headless boot run length
    std::string script;      // headless: run this scenario script
    std::string storePath;   // empty: the user's data folder (or $HOOKLE_STORE)
    std::string remoteFile;  // remote settings as a JSON file (also $HOOKLE_REMOTE)
    std::string eventsFile;  // platform-service calls appended as JSON lines
    bool developer = false;  // developer keys and tools
    bool window = false;     // play in a desktop window
    std::string screenshot;  // draw the run in a window and write this PNG after the last frame
    int width = 540;         // window size in screen coordinates (--size WxH)
    int height = 960;
    bool framesGiven = false;  // --frames was given (a screenshot of the start scene then runs that many)
    bool firstFrameReport = false;  // window: print the time from process start to the first frame, exit
    bool autoplay = false;          // headless: the balancing bot plays `firstLevel`..`lastLevel`
    int firstLevel = 1;
    int lastLevel = 100;
    bool challenges = false;  // first..last are challenge numbers (--levels cA-cB)
    double careless = 0.0;    // chance of a random tap
    bool carelessGiven = false;
    bool rescues = true;  // the bot may rescue a level with a booster's free stock (--no-rescues: never)
    unsigned long long seed = 1;              // the bot's random draws
    std::string report = "docs/balance.csv";  // the bot's CSV; the SVG chart goes beside it
    bool reportGiven = false;
    int economyDays = 0;        // headless: the economy simulation over this many days (0: none)
    double rewardedRate = 0.5;  // the simulated player's chance of watching an offered video

    // Parses `args` (without the program name); nullopt and `error` set on a bad argument.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
