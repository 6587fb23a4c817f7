// color_picker.h -- a colour-picker control: its current colour (red, green, blue, alpha in 0..1), whether it
// is open, and a notice when the player picks another colour. Local implementation: records every change
// (service "color_picker", with the picker's name); the change notice reaches its handlers on a later drain
// of the main-thread queue. Reading the colour is not recorded: the game reads it every frame. The game says
// where on the screen the open control goes (its area); the desktop window draws it there.
#pragma once

#include <string>

#include "platform/LocalService.h"
#include "platform/Notice.h"

struct PickerColor {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const PickerColor&) const = default;
};

// Where the control is drawn, in screen pixels with the origin at the bottom-left corner.
struct PickerArea {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PickerArea&) const = default;
};

class ColorPicker : public LocalService {
public:
    using ChangeNotice = Notice<ColorPicker, PickerColor>;

    ColorPicker(MainThreadQueue& queue, CallRecorder& recorder, std::string name, PickerColor initial = {});

    const std::string& Name() const { return name_; }
    const PickerColor& Color() const { return color_; }
    bool IsOpen() const { return open_; }

    void Open();
    void Close();

    // The area the open control takes: set by the game as its layout moves (not recorded).
    const PickerArea& Area() const { return area_; }
    void SetArea(PickerArea area) { area_ = area; }

    // The player picks `color` (the overlay's drag areas, a test, a scenario). Channels are clamped to 0..1;
    // a colour with a channel that is not a number is ignored with one warning line. A different colour is
    // current at once and announced to the change handlers later.
    void SetColor(PickerColor color);
    ChangeNotice& Changed() { return changed_; }

private:
    std::string name_;
    PickerColor color_;
    bool open_ = false;
    PickerArea area_;
    ChangeNotice changed_;
};
