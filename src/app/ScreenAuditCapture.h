// ScreenAuditCapture.h -- describes the live UI tree for the screen audit: every graphic of the canvases'
// draw list as drawn (sprite fill times draw colour, corner radius and icon box, as the UI renderer paints
// them), every drawn control with its listeners, and the cluster's projected centre. Text is laid out by
// the caller's layout (the renderer's, with its fonts), so the audit measures what the screen shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ScreenAudit.h"
#include "platform/engine/Canvas.h"

class Graphic;
class SpriteCatalogue;
class Text;

class ScreenAuditCapture {
public:
    // The screen boxes (pixels, origin bottom-left) of the lines `text` is drawn in for its draw item.
    using TextLayout = std::function<std::vector<Rect>(const Text& text, const Canvas::DrawItem& item)>;

    // The current screen as `state`. `under` and `clear` are left for the caller to fill in. The graphic
    // behind each element is in `graphics`, index for index (null for none), for probes that redraw.
    static ScreenAudit::Frame Capture(const std::string& state, const SpriteCatalogue& sprites,
                                      const TextLayout& layout, std::vector<Graphic*>* graphics = nullptr);

    // The object's names from its root, joined by '/'.
    static std::string PathOf(const GameObject& object);
};
