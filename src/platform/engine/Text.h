// Text.h -- a text label drawn in its rect: the string, its size in reference units, its alignment in the
// rect and its weight. Tests and the scenario runner read the string back.
#pragma once

#include <string>

#include "platform/engine/Graphic.h"

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Glyph height in reference units; at least 1.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    bool bold() const { return bold_; }
    void SetBold(bool value) { bold_ = value; }

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool bold_ = false;
};
