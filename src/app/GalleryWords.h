// GalleryWords.h -- the scenario runner's words for the screen gallery, in a run drawn in a window: each
// state the script reaches is drawn into OUT/screens/NAME.png and audited (ScreenAudit), OUT/screens.md shows
// them all on one page, and the run fails on a finding that the list of known findings does not hold, or on a
// listed one that no longer occurs.
#pragma once

class DesktopHost;
class ScenarioRunner;

class GalleryWords {
public:
    // Adds to `runner` (the host must outlive it):
    //   gallery begin OUT KNOWN          pictures and page go under OUT (from the working directory); KNOWN
    //                                    is the list of known findings, beside the script
    //   gallery state NAME "CAPTION"     draws the current state as NAME and audits it
    //   gallery later NAME "CAPTION"     a state that cannot be reached yet: a line on the page, no picture
    //   gallery end                      writes the page, prints every finding, compares with the list
    static void Register(ScenarioRunner& runner, DesktopHost& host);
};
