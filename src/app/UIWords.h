// UIWords.h -- the scenario runner's words for the UI tree: clicking a button by name the way a finger
// would reach it (only when it is visible and interactable), typing into a text field, reading a text label, an image's sprite, a
// switch and the last link opened.
#pragma once

class ScenarioRunner;

class UIWords {
public:
    // Adds to `runner`:
    //   click NAME                 runs the listeners of the button on the object named NAME (or path suffix),
    //                              or flips the toggle there
    //   type NAME "TEXT"           types TEXT into the text field there (emptied first) and ends the edit
    //   expect text NAME "TEXT"    the text label on that object reads exactly TEXT
    //   expect sprite NAME SPRITE  the image on that object shows the sprite SPRITE
    //   expect switch NAME on|off  the switch (a 0..1 slider) on that object is at rest at that end
    //   expect fill NAME VALUE     the image on that object is filled to VALUE (0 to 1)
    //   expect interactable NAME true|false   the button on that object can be worked (its own switch)
    //   expect link "URL"          the last link the game opened (Application::OpenURL) is exactly URL
    static void Register(ScenarioRunner& runner);
};
