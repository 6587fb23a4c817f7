// Text.cpp -- settings of a text label.
#include "platform/engine/Text.h"

#include <algorithm>
#include <cassert>

void Text::SetFontSize(int size) {
    assert(size >= 1 && "font sizes are positive");
    fontSize_ = std::max(1, size);
}
