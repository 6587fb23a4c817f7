// SoundWords.h -- the scenario runner's words for the game's sound cues, read from the cue history (every
// cue is recorded there, with or without a player, so headless scripts check what a player would hear).
#pragma once

class ScenarioRunner;

class SoundWords {
public:
    // Adds to `runner`; both words look at the cues played since the last `expect sound` (or since the
    // words were added), and only `expect sound` starts a new stretch:
    //   expect sound CUE        CUE was played (tap, slide-out, bounce, win, fail, button)
    //   expect no sound [CUE]   no cue was played, or not CUE
    static void Register(ScenarioRunner& runner);
};
