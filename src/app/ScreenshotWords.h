// ScreenshotWords.h -- the scenario runner's words for a run drawn in a window: write the current frame as
// a PNG and check a written PNG, so a script can prove that what the game holds is what the screen shows.
#pragma once

class DesktopHost;
class ScenarioRunner;

class ScreenshotWords {
public:
    // Adds to `runner` (the host must outlive it):
    //   screenshot FILE             draws the current state and writes it to FILE
    //   expect png FILE drawn       FILE is not blank: it holds many colours
    //   expect png FILE piece N     at the projected centre of a visible cell of the piece in slot N, FILE
    //                               shows that piece's colour (lit: any brightness from shade to highlight)
    //   overlays on                 the service overlays and the developer window, as in play
    //   overlays developer          shows or hides the developer window (developer mode only)
    //   overlays rewarded PLACEMENT a rewarded video shown by hand (the video panel)
    //   overlays interstitial N     an interstitial video for source N
    //   overlays skip               the open rewarded video's skip button
    static void Register(ScenarioRunner& runner, DesktopHost& host);
};
