// The draw list that the renderer paints: order across canvases and the tree, mask clips on maskable
// graphics, hidden mask graphics and disabled nested canvases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/UIFixture.h"
#include "platform/engine/Mask.h"

namespace {

// Builds a small UI tree on the fixture's root plus a second canvas, then compares the static
// Canvas::DrawList() with the exact order, clip and visible flag expected of each graphic, before
// and after parts of the tree are switched off.
class CanvasTest : public UIFixture {};

TEST_F(CanvasTest, DrawListPaintsBottomFirstWithTheClipOfTheMasksAbove) {
    // Made first yet expected last, so the list cannot simply follow creation order.
    MakeImage("top", &MakeCanvas("above", 3)->transform(), 0, 0, 10, 10);
    Image* window = MakeImage("window", root(), 100, 100, 200, 200);
    window->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    // The expected clip is the window's whole rect, not its overlap with this graphic.
    MakeImage("clipped", &window->transform(), -50, 0, 100, 100);
    MakeImage("unclipped", &window->transform(), 0, 0, 10, 10)->SetMaskable(false);
    RectTransform* sub = MakeRect("sub", root(), 0, 0, 10, 10);
    Canvas* subCanvas = sub->gameObject()->AddComponent<Canvas>();
    MakeImage("inSub", &sub->transform(), 0, 0, 10, 10);

    struct Seen {
        std::string name;
        std::optional<Rect> clip;
        bool visible;
        bool operator==(const Seen&) const = default;
    };
    auto seen = [] {
        std::vector<Seen> out;
        for (const Canvas::DrawItem& item : Canvas::DrawList())
            out.push_back({item.graphic->gameObject()->name, item.clip, item.visible});
        return out;
    };
    const Rect windowClip{100, 100, 200, 200};
    // A hidden mask graphic keeps its entry with visible false, and has no clip because a mask
    // clips only what lies below it.
    EXPECT_EQ(seen(), (std::vector<Seen>{{"window", std::nullopt, false},
                                         {"clipped", windowClip, true},
                                         {"unclipped", std::nullopt, true},
                                         {"inSub", std::nullopt, true},
                                         {"top", std::nullopt, true}}));

    subCanvas->SetEnabled(false);
    window->gameObject()->SetActive(false);
    // "clipped" and "unclipped" go with their inactive parent.
    EXPECT_EQ(seen(), (std::vector<Seen>{{"top", std::nullopt, true}}));
}

}  // namespace
