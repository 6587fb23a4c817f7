// ScreenAudit.h -- the checks a player would make on one drawn screen, over a flat description of what the
// screen shows (every drawn graphic in draw order and every control, in screen pixels): text that cannot be
// read against what lies under it, controls that overlap or stick out of the screen, targets too small for
// a finger, images drawn on text, controls that do nothing, graphics that hide the cluster during play, and
// tutorial hands drawn over a panel. One finding per fault, with the figures. The description is built from
// the live UI tree by ScreenAuditCapture; the rules here need neither the engine nor GL, so small hand-made
// screens test them.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Rect.h"

class ScreenAudit {
public:
    // A finger needs 44 points on a phone 375 points wide; the canvas is 1080 reference pixels wide.
    static constexpr float kPhonePointsWide = 375.0f;
    static constexpr float kMinimumTargetPoints = 44.0f;
    // Contrast ratios a text needs (large text reads at the lower one).
    static constexpr double kNormalContrast = 4.5;
    static constexpr double kLargeContrast = 3.0;
    // Large text: 18 print points, or 14 bold; a print point is 4/3 of a CSS pixel, which a phone point is.
    static constexpr float kLargePoints = 24.0f;
    static constexpr float kLargeBoldPoints = 18.67f;
    // A graphic over the cluster's centre may let at most this much of its colour through during play.
    static constexpr float kMaximumClusterCover = 0.35f;
    // A graphic this much of the screen's area counts as full-screen.
    static constexpr float kFullScreenShare = 0.9f;

    // One drawn graphic. Paths are the object's names from its root, joined by '/': an element belongs to
    // a control or a panel whose path is a prefix of its own.
    struct Element {
        enum class Kind { Image, Text };
        std::string path;
        Kind kind = Kind::Image;
        Rect rect;                  // its screen bounds in pixels (origin bottom-left), clipped by its masks
        Color colour;               // image: what its fill paints (alpha = opacity); text: the glyphs' colour
        float radius = 0.0f;        // image: corner radius in pixels
        bool filled = true;         // image: paints its rect (a shine's rays alone do not)
        std::optional<Rect> glyph;  // image: where its icon is drawn
        bool front = true;          // drawn over the cluster (false: the backdrop behind it)
        bool raycastTarget = false;
        bool hint = false;  // a pointing hand or another tutorial graphic
        // Text only.
        std::string text;
        float points = 0.0f;  // glyph height in points of the 375-point phone
        bool bold = false;
        std::vector<Rect> lines;  // each laid-out line's box, pixels
    };
    // One control the pointer can work (button, slider, toggle) that is drawn.
    struct Control {
        std::string path;
        std::string kind;  // "button", "slider", "toggle"
        Rect rect;         // screen bounds, pixels
        bool interactable = true;
        size_t listeners = 0;
        int element = -1;  // the draw index of its own graphic, or of the first graphic under it
    };
    struct Frame {
        std::string state;
        glm::vec2 screen{0.0f};  // pixels
        Rect safeArea;           // pixels; empty: the whole screen
        float pixelsPerPoint = 1.0f;
        std::vector<Element> elements;  // draw order, the backdrop's first
        std::vector<Control> controls;
        // The projected centre of the cluster, when a level is on screen.
        std::optional<glm::vec2> clusterCentre;
        // What lies under the UI drawn over the cluster at a screen point (backdrop and cluster as drawn);
        // none: the clear colour.
        std::function<Color(glm::vec2)> under;
        Color clear = Color::Black();
    };
    struct Finding {
        std::string state;
        std::string
            rule;  // contrast, overflow, overlap, covers-text, off-screen, target, dead, cluster, hint
        std::string path;
        std::string detail;
        // "state rule path": how the list of known findings names it.
        std::string Key() const;
        std::string Line() const;
    };
    // The share of its colour element `index` puts on the drawn frame at `point`, measured; the audit's
    // own estimate (its fill's alpha there) when none is given.
    using CoverageProbe = std::function<float(size_t index, glm::vec2 point)>;

    static std::vector<Finding> Run(const Frame& frame, const CoverageProbe& probe = {});

    // WCAG relative luminance of a colour's sRGB channels and the contrast ratio of two colours (1..21).
    static double RelativeLuminance(const Color& colour);
    static double ContrastRatio(const Color& a, const Color& b);
    // A graphic that stops play: a full-screen image over the cluster that catches the pointer.
    static bool IsPanel(const Frame& frame, const Element& element);

private:
    static void CheckTexts(const Frame& frame, std::vector<Finding>& out);
    static void CheckControls(const Frame& frame, std::vector<Finding>& out);
    static void CheckCoveredTexts(const Frame& frame, std::vector<Finding>& out);
    static void CheckCluster(const Frame& frame, const CoverageProbe& probe, std::vector<Finding>& out);
    static void CheckHints(const Frame& frame, std::vector<Finding>& out);
};
