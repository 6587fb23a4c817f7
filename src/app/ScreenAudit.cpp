// ScreenAudit.cpp -- the screen rules over a frame's description.
#include "app/ScreenAudit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/engine/Ink.h"

namespace {

// Rects may touch or overshoot by anti-aliasing and rounding; less than this is no fault.
constexpr float kSlackPixels = 1.0f;
// A graphic this transparent draws nothing anyone sees.
constexpr float kInvisibleAlpha = 0.05f;
// An image drawn over this share of a text's lines hides it.
constexpr float kCoveredTextShare = 0.1f;
// An image this opaque over all of a text's lines hides it entirely.
constexpr float kOpaque = 0.95f;

bool Within(const std::string& path, const std::string& root) {
    return path == root ||
           (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

// The innermost control an element at `path` belongs to, or none.
const ScreenAudit::Control* ControlOf(const ScreenAudit::Frame& frame, const std::string& path) {
    const ScreenAudit::Control* best = nullptr;
    for (const ScreenAudit::Control& c : frame.controls)
        if (Within(path, c.path) && (!best || c.path.size() > best->path.size())) best = &c;
    return best;
}

float Area(const Rect& r) {
    return std::max(r.width, 0.0f) * std::max(r.height, 0.0f);
}

bool Overlaps(const Rect& a, const Rect& b, float slack) {
    const Rect i = a.Intersect(b);
    return i.width > slack && i.height > slack;
}

// Inside a rounded rect: the rect less the corners outside their quarter circles.
bool InsideShape(const ScreenAudit::Element& e, glm::vec2 p) {
    if (!e.rect.Contains(p)) return false;
    const float r = std::min({e.radius, e.rect.width * 0.5f, e.rect.height * 0.5f});
    if (r <= 0.0f) return true;
    const glm::vec2 inner{std::clamp(p.x, e.rect.xMin() + r, e.rect.xMax() - r),
                          std::clamp(p.y, e.rect.yMin() + r, e.rect.yMax() - r)};
    const glm::vec2 d = p - inner;
    return d.x * d.x + d.y * d.y <= r * r;
}

Color Over(const Color& below, const Color& paint) {
    const float a = std::clamp(paint.a, 0.0f, 1.0f);
    return {below.r + (paint.r - below.r) * a, below.g + (paint.g - below.g) * a,
            below.b + (paint.b - below.b) * a, 1.0f};
}

// What is drawn at `p` before element `index`: the layer's base, then every image below it there.
Color Backdrop(const ScreenAudit::Frame& frame, size_t index, glm::vec2 p) {
    const ScreenAudit::Element& self = frame.elements[index];
    Color colour = self.front && frame.under ? frame.under(p) : frame.clear;
    for (size_t j = 0; j < index; ++j) {
        const ScreenAudit::Element& e = frame.elements[j];
        if (e.kind != ScreenAudit::Element::Kind::Image || !e.filled || e.front != self.front) continue;
        if (InsideShape(e, p)) colour = Over(colour, e.colour);
    }
    return colour;
}

std::string Hex(const Color& c) {
    return c.WithAlpha(1.0f).ToHex().substr(0, 7);
}

std::string Size(const Rect& r) {
    return fmt::format("{:.0f} x {:.0f} px", r.width, r.height);
}

Rect Union(const std::vector<Rect>& rects) {
    if (rects.empty()) return {};
    glm::vec2 lo = rects[0].min(), hi = rects[0].max();
    for (const Rect& r : rects) {
        lo = glm::min(lo, r.min());
        hi = glm::max(hi, r.max());
    }
    return Rect::FromMinMax(lo, hi);
}

Rect ScreenRect(const ScreenAudit::Frame& frame) {
    return {0.0f, 0.0f, frame.screen.x, frame.screen.y};
}

// A panel drawn after `index` that does not hold it: what the element shows lies under that panel.
const ScreenAudit::Element* PanelAbove(const ScreenAudit::Frame& frame, size_t index) {
    const std::string& path = frame.elements[index].path;
    for (size_t j = index + 1; j < frame.elements.size(); ++j) {
        const ScreenAudit::Element& e = frame.elements[j];
        if (ScreenAudit::IsPanel(frame, e) && !Within(path, e.path)) return &e;
    }
    return nullptr;
}

// The text is hidden: under a panel, or under an opaque image over all its lines.
bool TextHidden(const ScreenAudit::Frame& frame, size_t index) {
    if (PanelAbove(frame, index)) return true;
    const Rect ink = Union(frame.elements[index].lines);
    for (size_t j = index + 1; j < frame.elements.size(); ++j) {
        const ScreenAudit::Element& e = frame.elements[j];
        if (e.kind == ScreenAudit::Element::Kind::Image && e.filled && e.colour.a >= kOpaque &&
            Area(e.rect.Intersect(ink)) >= Area(ink) - kSlackPixels)
            return true;
    }
    return false;
}

bool Shown(const ScreenAudit::Element& e) {
    return e.colour.a > kInvisibleAlpha && Area(e.rect) > 0.0f;
}

}  // namespace

std::string ScreenAudit::Finding::Key() const {
    return fmt::format("{} {} {}", state, rule, path);
}

std::string ScreenAudit::Finding::Line() const {
    return fmt::format("{}: {}: {}: {}", state, path, rule, detail);
}

double ScreenAudit::RelativeLuminance(const Color& colour) {
    return Ink::RelativeLuminance(colour);
}

double ScreenAudit::ContrastRatio(const Color& a, const Color& b) {
    return Ink::ContrastRatio(a, b);
}

bool ScreenAudit::IsPanel(const Frame& frame, const Element& e) {
    return e.kind == Element::Kind::Image && e.front && e.raycastTarget && Shown(e) &&
           Area(e.rect.Intersect(ScreenRect(frame))) >= kFullScreenShare * Area(ScreenRect(frame));
}

std::vector<ScreenAudit::Finding> ScreenAudit::Run(const Frame& frame, const CoverageProbe& probe) {
    std::vector<Finding> out;
    CheckTexts(frame, out);
    CheckCoveredTexts(frame, out);
    CheckControls(frame, out);
    CheckCluster(frame, probe, out);
    CheckHints(frame, out);
    // One line per fault: a hand over two nested panels, say, is one finding.
    std::vector<Finding> unique;
    for (Finding& f : out)
        if (std::none_of(unique.begin(), unique.end(), [&f](const Finding& u) { return u.Key() == f.Key(); }))
            unique.push_back(std::move(f));
    return unique;
}

// Legibility and fit of every text a player sees. The caption of a control a player cannot work now (a
// disabled offer, washed out on purpose) needs no contrast, as WCAG's own exception for inactive
// components has it; it must still fit.
void ScreenAudit::CheckTexts(const Frame& frame, std::vector<Finding>& out) {
    for (size_t i = 0; i < frame.elements.size(); ++i) {
        const Element& t = frame.elements[i];
        if (t.kind != Element::Kind::Text || t.text.empty() || t.lines.empty() || !Shown(t)) continue;
        if (TextHidden(frame, i)) continue;
        const Rect ink = Union(t.lines);
        if (ink.width > t.rect.width + kSlackPixels || ink.height > t.rect.height + kSlackPixels)
            out.push_back({frame.state, "overflow", t.path,
                           fmt::format("\"{}\" takes {} in a rect of {}", t.text, Size(ink), Size(t.rect))});
        if (const Control* owner = ControlOf(frame, t.path); owner && !owner->interactable) continue;
        // The lowest contrast across each line: its middle and a quarter in from either end.
        double worst = 1e9;
        Color worstInk, worstBack;
        for (const Rect& line : t.lines)
            for (float along : {0.25f, 0.5f, 0.75f}) {
                const glm::vec2 p{line.xMin() + line.width * along, line.center().y};
                const Color back = Backdrop(frame, i, p);
                const Color ink = Over(back, t.colour);
                const double ratio = ContrastRatio(ink, back);
                if (ratio < worst) {
                    worst = ratio;
                    worstInk = ink;
                    worstBack = back;
                }
            }
        const bool large = t.points >= kLargePoints || (t.bold && t.points >= kLargeBoldPoints);
        const double needed = large ? kLargeContrast : kNormalContrast;
        if (worst < needed)
            out.push_back(
                {frame.state, "contrast", t.path,
                 fmt::format("\"{}\" {} on {}: contrast {:.2f} < {:.1f} ({:.1f} pt{})", t.text, Hex(worstInk),
                             Hex(worstBack), worst, needed, t.points, large ? ", large" : "")});
    }
}

// An image drawn on a text: over it, or under it the icon of the text's own control or of an image
// that holds the text.
void ScreenAudit::CheckCoveredTexts(const Frame& frame, std::vector<Finding>& out) {
    const auto controlOf = [&frame](const std::string& path) { return ControlOf(frame, path); };
    for (size_t i = 0; i < frame.elements.size(); ++i) {
        const Element& t = frame.elements[i];
        // A text under a panel is out of play; one hidden under an opaque image is covered all the more.
        if (t.kind != Element::Kind::Text || t.lines.empty() || !Shown(t) || PanelAbove(frame, i)) continue;
        const Control* control = controlOf(t.path);
        const Rect ink = Union(t.lines);
        const float screenArea = Area(ScreenRect(frame));
        for (size_t j = 0; j < frame.elements.size(); ++j) {
            const Element& e = frame.elements[j];
            if (j == i || e.kind != Element::Kind::Image || !Shown(e)) continue;
            // Above the text any image but a full-screen one (a panel, a tint: their own rules) covers it
            // with its shape; below it only an icon of the text's own control does (its fill is the text's
            // background).
            const bool above = j > i && e.filled && Area(e.rect) < kFullScreenShare * screenArea;
            const bool iconBelow =
                j < i && ((control && controlOf(e.path) == control) || Within(t.path, e.path));
            const std::optional<Rect> cover = above       ? std::optional<Rect>(e.rect)
                                              : iconBelow ? e.glyph
                                                          : std::nullopt;
            if (!cover) continue;
            const float covered = Area(cover->Intersect(ink));
            if (covered > kCoveredTextShare * Area(ink))
                out.push_back({frame.state, "covers-text", e.path + " on " + t.path,
                               fmt::format("{} of \"{}\" lies {} {} ({:.0f} %)", Size(cover->Intersect(ink)),
                                           t.text, j > i ? "under the image" : "on the icon", Size(*cover),
                                           100.0f * covered / Area(ink))});
        }
    }
}

// Targets, overlaps, the screen's edges and listeners of every control a player can work.
void ScreenAudit::CheckControls(const Frame& frame, std::vector<Finding>& out) {
    std::vector<const Control*> live;
    for (const Control& c : frame.controls) {
        if (!c.interactable) continue;
        if (c.element >= 0 && static_cast<size_t>(c.element) < frame.elements.size() &&
            PanelAbove(frame, static_cast<size_t>(c.element)))
            continue;  // under a panel: out of reach
        live.push_back(&c);
    }
    const Rect safe = Area(frame.safeArea) > 0.0f ? frame.safeArea : ScreenRect(frame);
    const float minimum = kMinimumTargetPoints * frame.pixelsPerPoint;
    for (const Control* c : live) {
        const Rect& r = c->rect;
        if (r.width + kSlackPixels < minimum || r.height + kSlackPixels < minimum)
            out.push_back({frame.state, "target", c->path,
                           fmt::format("{} {} = {:.0f} x {:.0f} pt < {:.0f} x {:.0f} pt", c->kind, Size(r),
                                       r.width / frame.pixelsPerPoint, r.height / frame.pixelsPerPoint,
                                       kMinimumTargetPoints, kMinimumTargetPoints)});
        if (r.xMin() < safe.xMin() - kSlackPixels || r.yMin() < safe.yMin() - kSlackPixels ||
            r.xMax() > safe.xMax() + kSlackPixels || r.yMax() > safe.yMax() + kSlackPixels)
            out.push_back(
                {frame.state, "off-screen", c->path,
                 fmt::format("{} from {:.0f},{:.0f} to {:.0f},{:.0f} leaves the safe area {:.0f},{:.0f} "
                             "to {:.0f},{:.0f}",
                             c->kind, r.xMin(), r.yMin(), r.xMax(), r.yMax(), safe.xMin(), safe.yMin(),
                             safe.xMax(), safe.yMax())});
        if (c->listeners == 0)
            out.push_back({frame.state, "dead", c->path,
                           fmt::format("{} is shown and interactable but nothing listens to it", c->kind)});
    }
    for (size_t a = 0; a < live.size(); ++a)
        for (size_t b = a + 1; b < live.size(); ++b) {
            const Control& x = *live[a];
            const Control& y = *live[b];
            if (Within(x.path, y.path) || Within(y.path, x.path)) continue;
            if (Overlaps(x.rect, y.rect, kSlackPixels))
                out.push_back({frame.state, "overlap", x.path + " & " + y.path,
                               fmt::format("the two controls share {}", Size(x.rect.Intersect(y.rect)))});
        }
}

// During play (no panel up) nothing full-screen over the cluster may hide its centre.
void ScreenAudit::CheckCluster(const Frame& frame, const CoverageProbe& probe, std::vector<Finding>& out) {
    if (!frame.clusterCentre) return;
    for (const Element& e : frame.elements)
        if (IsPanel(frame, e)) return;  // play is stopped
    const glm::vec2 centre = *frame.clusterCentre;
    const float screenArea = Area(ScreenRect(frame));
    for (size_t i = 0; i < frame.elements.size(); ++i) {
        const Element& e = frame.elements[i];
        if (e.kind != Element::Kind::Image || !e.front || !Shown(e) || !InsideShape(e, centre)) continue;
        if (Area(e.rect.Intersect(ScreenRect(frame))) < kFullScreenShare * screenArea) continue;
        const float cover = probe ? probe(i, centre) : (e.filled ? e.colour.a : 0.0f);
        if (cover > kMaximumClusterCover)
            out.push_back({frame.state, "cluster", e.path,
                           fmt::format("a full-screen graphic covers the cluster's centre at {:.0f},{:.0f} "
                                       "with alpha {:.2f} > {:.2f} during play",
                                       centre.x, centre.y, cover, kMaximumClusterCover)});
    }
}

// Tutorial hands belong to play: none is drawn over a panel.
void ScreenAudit::CheckHints(const Frame& frame, std::vector<Finding>& out) {
    for (size_t i = 0; i < frame.elements.size(); ++i) {
        const Element& panel = frame.elements[i];
        if (!IsPanel(frame, panel)) continue;
        for (size_t j = i + 1; j < frame.elements.size(); ++j) {
            const Element& hint = frame.elements[j];
            if (hint.hint && Shown(hint) && !Within(hint.path, panel.path))
                out.push_back({frame.state, "hint", hint.path,
                               fmt::format("a tutorial graphic is drawn over the panel {}", panel.path)});
        }
    }
}
