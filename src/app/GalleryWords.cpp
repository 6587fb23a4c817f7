// GalleryWords.cpp -- gallery begin, gallery state, gallery later, gallery end.
#include "app/GalleryWords.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <set>

#include "app/DesktopHost.h"
#include "app/KnownFindings.h"
#include "app/OverlayHost.h"
#include "app/ScenarioRunner.h"
#include "app/ScreenAudit.h"
#include "app/ScreenAuditCapture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Graphic.h"
#include "render/Screenshot.h"
#include "render/UIRenderer.h"

namespace {

namespace fs = std::filesystem;

// A colour channel an element changes by less than this between two frames tells nothing of its alpha.
constexpr float kMeasurableChannel = 0.08f;
// Pixels each side of a point averaged when a frame is sampled there.
constexpr int kSampleReach = 2;

// One row of the page. While `drawn` is false the state was only announced, so its empty
// `findings` means it was not audited, not that the audit found nothing.
struct Entry {
    std::string name;
    std::string caption;
    bool drawn = false;
    std::vector<ScreenAudit::Finding> findings;
};

// The state that the gallery words share between calls. `begun` gates every word but `gallery
// begin`, which replaces the whole struct, so entries of an earlier gallery never reach a new
// page.
struct Gallery {
    bool begun = false;
    fs::path out;
    std::string knownPath;
    KnownFindings known;
    std::vector<Entry> entries;
    std::chrono::steady_clock::time_point start;
};

// Averages the 5 x 5 block of pixels around `p` (25 samples with a reach of 2), so one odd pixel,
// such as an edge of a glyph, barely moves the result. The point is cut to whole pixels first.
glm::vec3 Sample(const Screenshot& shot, glm::vec2 p) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int dy = -kSampleReach; dy <= kSampleReach; ++dy)
        for (int dx = -kSampleReach; dx <= kSampleReach; ++dx) {
            sum += shot.At(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
            ++n;
        }
    return sum / static_cast<float>(n);
}

// How much of its colour the element puts on the frame at `p`: the frame drawn with and without it,
// against the element's own colour.
float MeasuredCover(DesktopHost& host, Graphic& graphic, const ScreenAudit::Element& element,
                    const Screenshot& with, glm::vec2 p) {
    // The element is hidden by its alpha for one extra draw and gets its own value back straight
    // after the capture. Without that, later probes and the next state would be drawn without it.
    const float alpha = graphic.alpha();
    graphic.SetAlpha(0.0f);
    host.Draw(false);
    const Screenshot without = host.Capture();
    graphic.SetAlpha(alpha);
    const glm::vec3 w = Sample(without, p), f = Sample(with, p);
    const glm::vec3 c(element.colour.r, element.colour.g, element.colour.b);
    float cover = 0.0f;
    // For a channel where the background is 0.2, the element 0.8 and the frame 0.5, the cover is
    // 0.3 / 0.6 = 0.5. Channels where element and background nearly match are skipped, since
    // dividing by a tiny difference would blow up noise. The strongest channel wins, and when all
    // three are skipped the cover is 0.
    for (int i = 0; i < 3; ++i)
        if (std::abs(c[i] - w[i]) > kMeasurableChannel)
            cover = std::max(cover, (f[i] - w[i]) / (c[i] - w[i]));
    return std::clamp(cover, 0.0f, 1.0f);
}

// Takes two pictures of the same moment, saves the full one, then audits the captured UI tree
// against both. Findings do not make the word fail: they are stored with the entry and judged
// together in End.
bool State(DesktopHost& host, Gallery& g, const std::string& name, const std::string& caption,
           std::string& failure) {
    host.PumpEvents();
    host.DrawUnderFrontUI();
    const Screenshot under = host.Capture();
    host.Draw(false);
    const Screenshot shot = host.Capture();
    const fs::path file = g.out / "screens" / (name + ".png");
    // The comma operator sets `failure` and then returns false; the same form is used for errors
    // throughout this file. The folder already exists because Begin made it.
    if (!shot.WritePng(file.string())) return failure = fmt::format("cannot write {}", file.string()), false;

    const UIRenderer& ui = host.ui();
    std::vector<Graphic*> graphics;
    // `graphics` is filled alongside `frame.elements`, and the probe below relies on the same
    // index meaning the same element in both.
    ScreenAudit::Frame frame = ScreenAuditCapture::Capture(
        name, ui.sprites(),
        [&ui](const Text& text, const Canvas::DrawItem& item) { return ui.TextLineBoxes(text, item); },
        &graphics);
    // Holds `under` by reference, so `frame` must not be kept beyond this function.
    frame.under = [&under](glm::vec2 p) {
        const glm::vec3 c = Sample(under, p);
        return Color(c.r, c.g, c.b, 1.0f);
    };
    const Camera* camera = Camera::main();
    // With no main camera the clear colour falls back to white.
    const glm::vec4 clear = camera ? camera->backgroundColor : glm::vec4(1.0f);
    frame.clear = Color(clear.r, clear.g, clear.b, 1.0f);
    // A service panel (a video, the store sheet) is drawn by the overlay over everything, outside the UI
    // tree: it stands in the frame as the full-screen panel it is, so the game's screen under it is out of
    // reach.
    if (OverlayHost* overlays = host.overlays(); overlays && overlays->services().IsOpen()) {
        // The panel has no Graphic behind it, so a null goes into `graphics` to keep both lists in
        // step. The probe answers 0 for it instead of trying to hide it.
        ScreenAudit::Element panel;
        panel.path = "ServiceOverlay";
        panel.rect = {0.0f, 0.0f, frame.screen.x, frame.screen.y};
        panel.colour = Color(0.1f, 0.11f, 0.16f, 0.92f);
        panel.raycastTarget = true;
        frame.elements.push_back(panel);
        graphics.push_back(nullptr);
    }
    // Each call that finds a Graphic draws and captures a whole frame, so the audit's cost grows
    // with the points it probes. `shot` has to stay the frame with everything visible, as it is
    // the "with" side of each measurement.
    const auto probe = [&](size_t index, glm::vec2 p) {
        Graphic* graphic = index < graphics.size() ? graphics[index] : nullptr;
        return graphic ? MeasuredCover(host, *graphic, frame.elements[index], shot, p) : 0.0f;
    };
    // The entry is added last, so a state whose picture could not be written gets no row.
    g.entries.push_back({name, caption, true, ScreenAudit::Run(frame, probe)});
    return true;
}

// A bare bar would open a new column in the Markdown table, so a caption "a|b" is written as
// "a\|b".
std::string Cell(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

// The audit column of a state: how many findings it still has, by rule.
std::string FindingsCell(const Entry& e) {
    // A state that was not drawn gets an empty cell, which keeps it apart from an audited state
    // without findings.
    if (!e.drawn) return "";
    if (e.findings.empty()) return "clean";
    // The map sorts by rule name, so the cell does not depend on the order of the findings: rules
    // b, a, b give "1 a, 2 b".
    std::map<std::string, int> rules;
    for (const ScreenAudit::Finding& f : e.findings) ++rules[f.rule];
    std::string text;
    for (const auto& [rule, count] : rules)
        text += fmt::format("{}{} {}", text.empty() ? "" : ", ", count, rule);
    return text;
}

// Rewrites the page from scratch, with the rows in the order the script added them.
bool WritePage(const Gallery& g, std::string& failure) {
    const fs::path page = g.out / "screens.md";
    std::ofstream md(page);
    if (!md) return failure = fmt::format("cannot write {}", page.string()), false;
    md << "# Every screen\n\n"
          "Each state below is reached by playing the game (`tests/scenarios/gallery/screens.scn`) and drawn "
          "by\n"
          "`hookle --screenshot` under Xvfb in its default 540 x 960 window; the CTest case `gallery.screens` draws them all "
          "and runs\n"
          "the screen audit over each (docs/screen-audit.md). The last column counts the audit's findings by "
          "rule;\n"
          "`tests/screens_known_findings.txt` lists those waiting for their fix.\n\n"
          "| State | What it shows | Picture | Audit |\n|---|---|---|---|\n";
    for (const Entry& e : g.entries) {
        // The picture's path is relative to the page, so the output folder can be moved as a
        // whole.
        const std::string picture =
            e.drawn ? fmt::format("<img src=\"screens/{}.png\" width=\"180\" alt=\"{}\">", e.name, e.name)
                    : "-";
        md << fmt::format("| `{}` | {} | {} | {} |\n", e.name, Cell(e.caption), picture, FindingsCell(e));
    }
    return true;
}

// The page is written before the findings are compared, so it is there to look at even when the
// comparison fails the run.
bool End(ScenarioRunner& runner, Gallery& g, std::string& failure) {
    if (!WritePage(g, failure)) return false;
    std::vector<ScreenAudit::Finding> all;
    std::set<std::string> states;
    size_t drawn = 0;
    for (const Entry& e : g.entries) {
        // States announced with `gallery later` were not audited, so their names stay out of the
        // set given to Compare.
        if (!e.drawn) continue;
        ++drawn;
        states.insert(e.name);
        all.insert(all.end(), e.findings.begin(), e.findings.end());
    }
    std::ostream& out = runner.out();
    // Compare yields both sides of the difference: findings the list does not hold, and listed
    // keys that did not turn up.
    const KnownFindings::Comparison c = g.known.Compare(all, states);
    for (const ScreenAudit::Finding& f : all)
        out << (g.known.keys().count(f.Key()) ? "known finding " : "NEW FINDING ") << f.Line() << "\n";
    for (const std::string& key : c.gone)
        out << "NO LONGER FOUND (remove it from " << g.knownPath << "): " << key << "\n";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - g.start).count();
    out << fmt::format(
        "gallery: {} states drawn and audited in {:.1f} s, {} findings ({} known, {} new), {} "
        "known findings gone\n",
        drawn, seconds, all.size(), c.known, c.unexpected.size(), c.gone.size());
    // Both sides must be empty. A listed finding that has gone fails the run too, which forces the
    // list to be kept up to date.
    if (c.unexpected.empty() && c.gone.empty()) return true;
    return failure = fmt::format("{} new findings, {} listed findings no longer found", c.unexpected.size(),
                                 c.gone.size()),
           false;
}

bool Begin(ScenarioRunner& runner, Gallery& g, const ScenarioRunner::Args& a, std::string& failure) {
    if (a.size() != 2) return failure = "usage: gallery begin OUT KNOWN", false;
    // Starts from an empty gallery with `begun` false, so a begin that fails below leaves the
    // other words refused.
    g = Gallery{};
    g.out = a[0];
    const fs::path script(runner.scriptPath());
    // KNOWN is resolved from the script's folder, not the working directory: script tests/a/b.scn
    // with ../list.txt gives tests/list.txt. An absolute KNOWN replaces the folder altogether.
    g.knownPath =
        (script.has_parent_path() ? script.parent_path() / a[1] : fs::path(a[1])).lexically_normal().string();
    std::error_code error;
    // Folders that already exist are no error, so a gallery can be drawn again into the same
    // place.
    fs::create_directories(g.out / "screens", error);
    if (error)
        return failure = fmt::format("cannot make {}: {}", (g.out / "screens").string(), error.message()),
               false;
    std::vector<std::string> errors;
    if (!KnownFindings::Load(g.knownPath, g.known, errors))
        return failure = fmt::format("cannot read the known findings {}", g.knownPath), false;
    // A list that was read but holds bad entries also stops the gallery; only the first error is
    // reported.
    if (!errors.empty()) return failure = fmt::format("{}: {}", g.knownPath, errors.front()), false;
    // Set only once the folder and the list are ready; the clock starts here, so setup is not in
    // the reported time.
    g.begun = true;
    g.start = std::chrono::steady_clock::now();
    return true;
}

}  // namespace

// The lambdas share ownership of the Gallery, which keeps it alive after Register returns. The
// runner and the host are held by reference.
void GalleryWords::Register(ScenarioRunner& runner, DesktopHost& host) {
    auto gallery = std::make_shared<Gallery>();
    runner.AddWord("gallery begin", [&runner, gallery](const ScenarioRunner::Args& a, std::string& failure) {
        return Begin(runner, *gallery, a, failure);
    });
    // The checks common to `state` and `later`. Names must be unique because a name is the
    // picture's file name: a second "map" would overwrite screens/map.png.
    const auto named = [gallery](const ScenarioRunner::Args& a, std::string& failure, const char* word) {
        if (!gallery->begun) return failure = "no gallery begun (gallery begin OUT KNOWN)", false;
        if (a.size() != 2) return failure = fmt::format("usage: gallery {} NAME \"CAPTION\"", word), false;
        for (const Entry& e : gallery->entries)
            if (e.name == a[0])
                return failure = fmt::format("a state named '{}' is already in the gallery", a[0]), false;
        return true;
    };
    runner.AddWord("gallery state",
                   [&host, gallery, named](const ScenarioRunner::Args& a, std::string& failure) {
                       // State runs only when the checks pass, so a refused call draws nothing and
                       // keeps the message set by `named`.
                       return named(a, failure, "state") && State(host, *gallery, a[0], a[1], failure);
                   });
    runner.AddWord("gallery later", [gallery, named](const ScenarioRunner::Args& a, std::string& failure) {
        if (!named(a, failure, "later")) return false;
        // The entry takes the name as well, so a later `gallery state` with the same name is
        // refused.
        gallery->entries.push_back({a[0], a[1], false, {}});
        return true;
    });
    runner.AddWord("gallery end", [&runner, gallery](const ScenarioRunner::Args& a, std::string& failure) {
        if (!gallery->begun) return failure = "no gallery begun (gallery begin OUT KNOWN)", false;
        if (!a.empty()) return failure = "usage: gallery end", false;
        // Cleared before End runs, so even after a failed end the script needs a new `gallery
        // begin`. The entries stay for End to read.
        gallery->begun = false;
        return End(runner, *gallery, failure);
    });
}
