// LevelSheet.cpp -- scene by scene: the level keys, the scene, its caption figures, the framed camera, the
// offscreen draw and its read-back, then the grid and the PNG.
#include "LevelSheet.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <iostream>

#include "app/Autoplay.h"
#include "app/DesktopHost.h"
#include "data/SavedKeys.h"
#include "level/LevelManager.h"
#include "level/MoveControl.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "progression/ChallengeButton.h"
#include "progression/ChallengeManager.h"
#include "render/ClusterRenderer.h"
#include "render/Screenshot.h"
#include "scenes/ChallengePanelBuilder.h"
#include "scenes/GameScenes.h"
#include "screens/ListEntry.h"
#include "screens/UIManager.h"

namespace {

// Drawn at twice the thumbnail's size and averaged down: the edges come out smooth on any GL.
constexpr int kSupersample = 2;
// A narrow view keeps the cluster's far side from shrinking much; the view frames the bounding sphere.
constexpr float kFieldOfView = 30.0f;
// Thumbnail channels are kept to multiples of this: no visible banding at this size, and the PNG of 100
// thumbnails stays well under its size budget (the encoder compresses flat runs far better).
constexpr int kLevelStep = 8;
// Multiplies the camera distance, so the bounding sphere fills slightly less than the view and the
// cluster does not touch the thumbnail's edge.
constexpr float kFrameMargin = 1.04f;
constexpr SheetColour kPaper{244, 246, 250};
constexpr SheetColour kThumbBackground{226, 232, 241};
constexpr SheetColour kInk{38, 46, 60};
// The move label's colours by level mode (MoveControl): normal blue, hard purple, very hard red.
constexpr SheetColour kModeColours[] = {{23, 102, 211}, {113, 27, 237}, {163, 18, 18}};

// The clamp keeps the table index valid for a mode outside 0 to 2: a mode of 7 gives the very hard
// red, -1 the normal blue.
SheetColour ModeColour(int mode) {
    return kModeColours[std::clamp(mode, 0, 2)];
}

// From in front of the cluster, to the right and above, in the level camera's own axes.
void FrameCluster(Camera& camera) {
    ClusterRenderer::Batches batches;
    ClusterRenderer::Gather(batches);
    // Without a cube, the box below would keep its inverted start values and the radius would stay
    // 0, so the camera keeps the pose and planes the scene gave it.
    if (batches.cubes.empty()) return;
    // The box starts inside out, so the first cube sets both corners.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& cube : batches.cubes) {
        lo = glm::min(lo, glm::vec3(cube.model[3]));
        hi = glm::max(hi, glm::vec3(cube.model[3]));
    }
    // The middle of the box, not the mean of the cubes: many pieces crowded on one side do not
    // pull the view towards them.
    const glm::vec3 centre = (lo + hi) * 0.5f;
    float radius = 0.0f;
    for (const auto& cube : batches.cubes) {
        // Half the diagonal of a unit cube is sqrt(3)/2, about 0.866, rounded up here so that
        // corners stay inside the sphere in any rotation. The length of the first column is the
        // scale along x, taken to hold for the other two axes.
        const float cubeRadius = 0.87f * glm::length(glm::vec3(cube.model[0]));
        radius = std::max(radius, glm::length(glm::vec3(cube.model[3]) - centre) + cubeRadius);
    }
    Transform& t = camera.transform();
    // Copied before the transform is changed at the end, because the new pose is built from the
    // scene's own camera axes.
    const glm::vec3 forward = t.forward(), right = t.right(), up = t.up();
    // Normalised so that the distance below is the true one: with unit axes at right angles, the
    // raw sum is about 1.39 long.
    const glm::vec3 toCamera = glm::normalize(-forward + 0.75f * right + 0.6f * up);
    // The edge of the view has to touch the sphere, hence the sine and not the tangent. Half of 30
    // degrees gives radius / 0.259, or 3.86 radii, and 4.02 with the margin; the tangent would
    // give 3.73 and cut the sphere's rim.
    const float distance = kFrameMargin * radius / std::sin(glm::radians(kFieldOfView) / 2.0f);
    camera.fieldOfView = kFieldOfView;
    // The planes lie two radii either side of the centre, twice what the sphere needs. A radius of
    // 5 gives a distance of about 20.1, near 10.1 and far 30.1. The floor of 0.1 keeps the near
    // plane positive for a tiny cluster.
    camera.nearClipPlane = std::max(0.1f, distance - 2.0f * radius);
    camera.farClipPlane = distance + 2.0f * radius;
    camera.backgroundColor =
        glm::vec4(kThumbBackground.r, kThumbBackground.g, kThumbBackground.b, 255) / 255.0f;
    t.SetPosition(centre + toCamera * distance);
    // The look direction must have unit length, which negating the normalised vector keeps. The
    // left-handed form turns the camera's +Z towards the centre.
    t.SetRotation(glm::quatLookAtLH(-toCamera, up));
}

// Called before the scene is loaded, so that the keys already hold this level's values when it
// starts. The index uses the same sum as RegularEntries: level 1 is kFirstLevelIndex itself.
void SetLevelKeys(int level, int mode) {
    SavedKeys::LEVEL.Set(level);
    SavedKeys::LevelIndex.Set(GameScenes::kFirstLevelIndex + level - 1);
    SavedKeys::LevelMode.Set(mode);
}

}  // namespace

// The offscreen target in the hidden window's context: a colour and a depth renderbuffer.
struct LevelSheet::Gl {
    ClusterRenderer cluster;
    // Zero marks a name that was never generated, so the destructor also works after an Init that
    // stopped early.
    GLuint framebuffer = 0, colour = 0, depth = 0;
    int size = 0;

    // Both buffers need the same size to form one target. The framebuffer is left bound on return,
    // and a false result means that the target must not be drawn to.
    bool Init(int pixels) {
        size = pixels;
        if (!cluster.Init()) return false;
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colour);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // Deleting GL objects needs a live context. Run declares its Gl after the host, so it is
    // destroyed before the host.
    ~Gl() {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        for (GLuint* buffer : {&colour, &depth})
            if (*buffer) glDeleteRenderbuffers(1, buffer);
    }
};

LevelSheet::LevelSheet(const SheetOptions& options) : options_(options) {
    // The layout's cell and the drawn image must have the same side: Run passes the cell's width
    // and height to Blit along with DrawThumb's pixels, and a different width would misread the
    // rows.
    layout_.thumb = options.thumb;
}

LevelSheet::~LevelSheet() = default;

std::vector<LevelSheet::Entry> LevelSheet::RegularEntries(Engine& engine) const {
    std::vector<Entry> entries;
    for (int level = options_.firstLevel; level <= options_.lastLevel; ++level) {
        const int index = GameScenes::kFirstLevelIndex + level - 1;
        // The first index without a scene ends the list, so a range reaching too far is cut short:
        // in a build whose scenes end at level 100, 90-120 gives 90 to 100. A range that starts
        // beyond the end gives an empty list.
        if (!engine.scenes().Has(index)) break;  // past the last level
        Entry& entry = entries.emplace_back();
        entry.number = level;
        entry.buildIndex = index;
        entry.title = std::to_string(level);
    }
    return entries;
}

std::vector<LevelSheet::Entry> LevelSheet::ChallengeEntries(Engine& engine) const {
    std::vector<Entry> entries;
    for (int n = 1; n <= ChallengePanelBuilder::kChallenges; ++n) {
        const std::string scene = ChallengeButton::SceneName(n);
        // Unlike a regular level, a gap here does not end the list. Later entries keep their own
        // numbers, so without challenge 3 the sheet goes from C2 to C4.
        if (!engine.scenes().Has(scene)) {
            Log::Error(fmt::format("levelsheet: {} is not registered; left off the sheet", scene));
            continue;
        }
        Entry& entry = entries.emplace_back();
        entry.number = n;
        entry.challenge = true;
        entry.scene = scene;
        entry.title = fmt::format("C{}", n);
    }
    return entries;
}

std::vector<uint8_t> LevelSheet::DrawThumb(Gl& gl) const {
    Camera* camera = Camera::main();
    Screen::SetSize(gl.size, gl.size);  // the camera's aspect
    if (camera) FrameCluster(*camera);
    // Bound again for each thumbnail, because a scene load and an engine frame have run since the
    // last one. The capture is given only a size, so it has to follow the draw while this target
    // is bound.
    glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
    gl.cluster.Draw(camera, gl.size, gl.size, true);
    const Screenshot shot = Screenshot::Capture(gl.size, gl.size);
    // Each thumbnail pixel is the mean of its kSupersample x kSupersample drawn pixels.
    const int thumb = gl.size / kSupersample;
    // Filled with 255 because the loop writes only the three colour channels; alpha stays opaque.
    std::vector<uint8_t> out(static_cast<size_t>(thumb) * thumb * 4, 255);
    for (int y = 0; y < thumb; ++y)
        for (int x = 0; x < thumb; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kSupersample; ++dy)
                    for (int dx = 0; dx < kSupersample; ++dx)
                        sum += shot.rgba[((static_cast<size_t>(y) * kSupersample + dy) * gl.size +
                                          x * kSupersample + dx) *
                                             4 +
                                         c];
                const int mean = sum / (kSupersample * kSupersample);
                // Rounds to the nearest multiple of 8: a mean of 226 becomes 230 / 8 * 8 = 224.
                // From 252 up the result is 256, which without the limit would wrap to 0 in the
                // cast and turn white into black.
                out[(static_cast<size_t>(y) * thumb + x) * 4 + c] =
                    static_cast<uint8_t>(std::min(255, (mean + kLevelStep / 2) / kLevelStep * kLevelStep));
            }
    return out;
}

void LevelSheet::DrawCaption(SheetCanvas& canvas, const SheetRect& box, const Entry& entry) const {
    canvas.Fill(box, {255, 255, 255});
    const int bar = 5;
    const int parts = std::max<int>(static_cast<int>(entry.modes.size()), 1);
    // Each segment's height is the difference of two rounded edges, so the segments meet without
    // gaps and fill the strip exactly. A height of 34 in three parts gives edges 0, 11, 22 and 34.
    for (int i = 0; i < static_cast<int>(entry.modes.size()); ++i)
        canvas.Fill({box.x, box.y + box.height * i / parts, bar,
                     box.height * (i + 1) / parts - box.height * i / parts},
                    entry.modes[static_cast<size_t>(i)]);
    const int x = box.x + bar + 5;
    // The last colour tints the note: a regular level's own mode, or the hard colour for a
    // challenge.
    const SheetColour noteInk = entry.modes.empty() ? kInk : entry.modes.back();
    const int titleWidth = canvas.Text(bold_, x, box.y + 15, 15.0f, entry.title, kInk);
    canvas.Text(regular_, x + titleWidth + 7, box.y + 15, 12.5f, entry.detail, kInk);
    canvas.Text(regular_, x, box.y + 30, 12.0f, entry.note, noteInk);
}

std::vector<LevelSheet::Section> LevelSheet::Sections(Engine& engine) const {
    std::vector<Section> sections;
    if (options_.levels) {
        std::vector<Entry> entries = RegularEntries(engine);
        // Taken from the levels found, not from those asked for, and before the list is moved into
        // the section below.
        const std::string range =
            entries.empty() ? "none" : fmt::format("{}-{}", entries.front().number, entries.back().number);
        sections.push_back(
            {fmt::format("Levels {}   (pieces; moves and clock; bar: blue normal, purple hard, "
                         "red very hard)",
                         range),
             std::move(entries)});
    }
    if (options_.challenges)
        sections.push_back(
            {"Challenge levels   (one cluster for both difficulties; moves normal/hard, hard "
             "countdown; bar: normal, hard)",
             ChallengeEntries(engine)});
    return sections;
}

void LevelSheet::LoadAndDescribe(Engine& engine, Entry& entry) const {
    // The mode list starts at level 1, hence the minus one. Challenges, and levels beyond the end
    // of the list, fall back to mode 0.
    const size_t modeIndex = static_cast<size_t>(entry.number - 1);
    const int mode = !entry.challenge && modeIndex < modes_.size() ? modes_[modeIndex] : 0;
    // A challenge is opened from the level that unlocks it.
    SetLevelKeys(entry.challenge ? ChallengePanelBuilder::ReachLevel(entry.number, false) : entry.number,
                 mode);
    if (entry.challenge)
        engine.LoadSceneNow(entry.scene);
    else
        engine.LoadSceneNow(entry.buildIndex);
    engine.Frame(1.0f / 60.0f);  // every start has run
    // The figures come from the running scene, so they are read only after the frame above. An
    // absent manager gives a zero in the caption instead of stopping the sheet.
    entry.detail = fmt::format("{} pieces", LevelManager::Instance ? LevelManager::Instance->objectCount : 0);
    if (!entry.challenge) {
        entry.modes = {ModeColour(mode)};
        entry.note =
            fmt::format("{} moves, {:.0f} s", MoveControl::Instance ? MoveControl::Instance->moveCount : 0,
                        UIManager::instance ? UIManager::instance->timer : 0.0f);
        return;
    }
    // One scene serves both difficulties, so both colours are shown whatever mode was stored, and
    // the move counts come from the challenge list instead of the running scene.
    entry.modes = {ModeColour(0), ModeColour(1)};
    const ChallengeManager* manager = ChallengeManager::instance;
    const ChallengeData* c =
        manager ? ListEntry(manager->challengeLevels, entry.number - 1, "the challenge list") : nullptr;
    // The note needs both counts; otherwise it stays empty and the caption shows only its first
    // line.
    if (c && c->moveCount.size() >= 2)
        entry.note = fmt::format("{}/{} moves, {:.0f} s", c->moveCount[0], c->moveCount[1], c->challengeTime);
}

int LevelSheet::Run() {
    Engine::Options engineOptions;
    // SetLevelKeys overwrites saved keys for each entry. This is SQLite's name for a database held
    // only in memory, which keeps those writes out of a saved game.
    engineOptions.storePath = ":memory:";
    Engine engine(engineOptions);
    // Has to precede Sections, which asks the scene manager which levels exist.
    GameScenes::Register(engine.scenes(), HOOKLE_ASSETS_DIR);
    std::string error;
    const int pixels = options_.thumb * kSupersample;
    auto host = DesktopHost::Open(engine, {.width = pixels, .height = pixels, .hidden = true}, error);
    if (!host) {
        std::cerr << "levelsheet: " << error << "\n";
        return 1;
    }
    Gl gl;
    if (!gl.Init(pixels)) {
        std::cerr << "levelsheet: no offscreen framebuffer of " << pixels << " pixels\n";
        return 1;
    }
    // The results are not checked: a font that fails to load logs an error and leaves its text
    // blank, and the thumbnails are still worth writing.
    regular_.Load(HOOKLE_ASSETS_DIR "/fonts/DejaVuSans.ttf");
    bold_.Load(HOOKLE_ASSETS_DIR "/fonts/DejaVuSans-Bold.ttf");
    modes_ = Autoplay::LoadModes(HOOKLE_ASSETS_DIR "/level_modes.json");

    std::vector<Section> sections = Sections(engine);
    // All positions below are worked out from these counts, so no entry may be added or removed
    // after this point.
    std::vector<int> counts;
    for (const Section& s : sections) counts.push_back(static_cast<int>(s.entries.size()));
    // One empty section beside a filled one is allowed and keeps its title band; only a sheet
    // without a single entry stops here.
    if (std::all_of(counts.begin(), counts.end(), [](int n) { return n == 0; })) {
        std::cerr << "levelsheet: no level to draw\n";
        return 1;
    }
    SheetCanvas canvas(layout_.Width(), layout_.Height(counts), kPaper);
    for (int s = 0; s < static_cast<int>(sections.size()); ++s) {
        const SheetRect title = layout_.Title(counts, s);
        canvas.Text(bold_, title.x + 2, title.y + 23, 17.0f, sections[s].title, kInk);
        for (int i = 0; i < counts[s]; ++i) {
            Entry& entry = sections[s].entries[static_cast<size_t>(i)];
            // Each load replaces the scene, so the thumbnail must be drawn before the next entry
            // is loaded. The call also fills the caption fields that DrawCaption reads.
            LoadAndDescribe(engine, entry);
            const SheetRect box = layout_.Thumb(counts, s, i);
            canvas.Blit(box.x, box.y, box.width, box.height, DrawThumb(gl));
            DrawCaption(canvas, layout_.Caption(counts, s, i), entry);
        }
    }
    // Leaves the offscreen target unbound for the shutdown; its buffers are freed later, when Run
    // returns.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    engine.Shutdown();

    // A global setting of stb_image_write, so it must be set before the file is written.
    stbi_write_png_compression_level = 9;
    const Screenshot sheet{canvas.width(), canvas.height(), canvas.rgba()};
    if (!sheet.WritePng(options_.out)) return 1;
    std::cout << "levelsheet: wrote " << options_.out << " (" << canvas.width() << " x " << canvas.height()
              << ")\n";
    return 0;
}
