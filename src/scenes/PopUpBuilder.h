// PopUpBuilder.h -- a regular level screen's offer pop-ups: the controller with its scene values, one panel
// per offer on a canvas of its own (over the level screen and its end panels, under the shops that a claim
// opens), and the column of icons the panels fly into, drawn on the level screen under its end panels.
#pragma once

#include "scenes/PopUpSettings.h"

class PopUpController;
class Transform;
class UIManager;

class PopUpBuilder {
public:
    static constexpr int kSortingOrder = 8;

    explicit PopUpBuilder(const PopUpSettings& settings) : settings_(settings) {}
    // Builds nothing (and returns null) when the settings hold no pop-up.
    PopUpController* Build(UIManager& screen) const;

private:
    void BuildIcons(PopUpController& controller, UIManager& screen) const;
    void BuildPanel(Transform& canvas, int index) const;

    const PopUpSettings& settings_;
};
