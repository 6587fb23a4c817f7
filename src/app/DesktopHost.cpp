// DesktopHost.cpp -- SDL2 window and GLES context, input translation, the frame loop and the window modes.
#include "app/DesktopHost.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <cstdlib>

#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/GalleryWords.h"
#include "app/OverlayHost.h"
#include "app/ScenarioRunner.h"
#include "app/ScreenshotWords.h"
#include "app/SdlLogRouting.h"
#include "app/SoundPlayer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteCatalogue.h"
#include "render/FrameComposer.h"

namespace {

// A screenshot of the start scene alone runs this many frames unless --frames says otherwise.
constexpr int kScreenshotFrames = 3;

// Read while the program's statics start: the stand-in for the process start where the kernel's is not
// readable.
const auto kStaticStart = std::chrono::steady_clock::now();

// Milliseconds since the kernel started this process (its start time in /proc, to the kernel's clock tick),
// or since the program's statics started where /proc is not there.
double MillisecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text;
    std::getline(stat, text);
    const size_t name = text.rfind(')');
    timespec now{};
    if (stat && name != std::string::npos && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        // Fields after the command name start with the third, the state; the start time is the 22nd.
        std::istringstream fields(text.substr(name + 1));
        std::string field;
        for (int i = 3; i < 22 && fields >> field;) ++i;
        unsigned long long ticks = 0;
        if (fields >> ticks) {
            const double startMs =
                static_cast<double>(ticks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
            return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6 -
                   startMs;
        }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStaticStart).count();
}

}  // namespace

DesktopHost::DesktopHost(Engine& engine, const Options& options)
    : engine_(engine), options_(options), pointer_(engine.input()) {}

std::unique_ptr<DesktopHost> DesktopHost::Open(Engine& engine, const Options& options, std::string& error) {
    std::unique_ptr<DesktopHost> host(new DesktopHost(engine, options));
    if (!host->Start(error)) return nullptr;
    return host;
}

bool DesktopHost::Start(std::string& error) {
    // The font atlas rasterises on a worker thread while the window and its context open.
    ui_ = std::make_unique<UIRenderer>(SpriteCatalogue::LoadShared(options_.assetsDir + "/sprites.json"));
    ui_->PrepareFonts(options_.assetsDir + "/fonts");
    // Touches arrive as finger events only; SDL's synthetic mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // An ES context through EGL, as on phones: on X11 it opens far faster than through GLX.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SdlLogRouting::Install();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("no window can open here ({})", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    if (options_.onScreen) {
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
            error = fmt::format(
                "no display here (DISPLAY and WAYLAND_DISPLAY are empty, SDL found only its '{}' driver); "
                "run headless instead: hookle --headless --boot",
                driver);
            return false;
        }
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // The window's own framebuffer is plain: frames are smoothed through a multisampled target of ours
    // (MultisampleTarget), which play makes only once the first frame is on screen.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window_ = SDL_CreateWindow("hookle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = fmt::format("no OpenGL ES 3.0 context ({})", SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    cluster_ = std::make_unique<ClusterRenderer>();
    if (!cluster_->Init()) {
        error = "the cluster renderer did not start";
        return false;
    }
    if (!ui_->Init(options_.assetsDir + "/fonts")) {
        error = "the UI renderer did not start";
        return false;
    }
    composer_ = std::make_unique<FrameComposer>(*cluster_, *ui_);
    UpdateScreenSize();
    if (!options_.smoothAfterFirstPresent) StartSmoothing();
    return true;
}

void DesktopHost::StartSmoothing() {
    if (multisample_) return;
    multisample_ = std::make_unique<MultisampleTarget>();
    composer_->Invalidate();
}

template <typename DrawFrame>
bool DesktopHost::DrawSmoothed(DrawFrame&& draw) {
    const int w = pointer_.drawable().x, h = pointer_.drawable().y;
    const bool smoothed = multisample_ && multisample_->Bind(w, h);
    const bool drawn = draw(w, h);
    if (smoothed && drawn) multisample_->Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return drawn;
}

DesktopHost::~DesktopHost() {
    sound_.reset();  // its device closes before SDL stops
    // The renderers' GL objects go while their context is still current.
    overlays_.reset();
    multisample_.reset();
    composer_.reset();
    ui_.reset();
    cluster_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

void DesktopHost::UpdateScreenSize() {
    int w = 0, h = 0, windowW = 1, windowH = 1;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    SDL_GetWindowSize(window_, &windowW, &windowH);
    pointer_.Resize({w, h}, {static_cast<float>(windowW), static_cast<float>(windowH)});
}

glm::ivec2 DesktopHost::drawableSize() const {
    return pointer_.drawable();
}

void DesktopHost::OnFinger(const SDL_TouchFingerEvent& finger, PointerFeed::Phase phase) {
    // SDL gives fingers in 0..1 of the window; the feed takes window units.
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    pointer_.Finger(finger.fingerId, {finger.x * static_cast<float>(w), finger.y * static_cast<float>(h)},
                    phase);
}

void DesktopHost::EnableOverlays() {
    if (overlays_) return;
    if (PlatformServices* services = PlatformServices::current)
        overlays_ = std::make_unique<OverlayHost>(
            window_, *services, OverlayHost::Fonts{ui_->regularFont(), ui_->boldFont(), ui_->toolFont()});
}

void DesktopHost::DisableOverlays() {
    overlays_.reset();
}

// An overlay over the game keeps the pointer from it; only the end of a press the game already holds
// gets through, so no press is left hanging.
bool DesktopHost::PointerBlocked(bool release) const {
    return overlays_ && overlays_->TakesPointer() && !(release && engine_.input().held());
}

bool DesktopHost::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (overlays_) overlays_->OnEvent(e);
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.SetFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.SetFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                // The window system may have lost the picture: the next frame draws it again.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) composer_->Invalidate();
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && !PointerBlocked(false))
                    pointer_.Mouse(glm::vec2(e.motion.x, e.motion.y), PointerFeed::Phase::Move);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                    !PointerBlocked(e.type == SDL_MOUSEBUTTONUP))
                    pointer_.Mouse(glm::vec2(e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN
                                                                          ? PointerFeed::Phase::Down
                                                                          : PointerFeed::Phase::Up);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                if (!PointerBlocked(e.type == SDL_FINGERUP))
                    OnFinger(e.tfinger, e.type == SDL_FINGERDOWN ? PointerFeed::Phase::Down
                                        : e.type == SDL_FINGERUP ? PointerFeed::Phase::Up
                                                                 : PointerFeed::Phase::Move);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Keys typed into an overlay's field are not the game's (M and K are developer keys).
                if (e.type == SDL_KEYDOWN && overlays_ && overlays_->TakesKeyboard()) break;
                if (!e.key.repeat)
                    engine_.input().SetKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                // Typed text for the game's focused text field, unless an overlay's field takes it.
                if (!overlays_ || !overlays_->TakesKeyboard()) engine_.input().AddText(e.text.text);
                break;
            default:
                break;
        }
    }
    return open;
}

void DesktopHost::Draw(bool present) {
    UpdateScreenSize();
    DrawSmoothed([&](int w, int h) {
        return composer_->Draw(w, h, FrameComposer::When::Always, [&] {
            if (overlays_) overlays_->Draw(w, h);
        });
    });
    if (present) {
        SDL_GL_SwapWindow(window_);
        ++presentedFrames_;
    } else {
        composer_->Invalidate();  // the back buffer is not what the window shows
    }
}

bool DesktopHost::Present() {
    UpdateScreenSize();
    const bool drawn = DrawSmoothed([&](int w, int h) {
        return composer_->Draw(w, h, FrameComposer::When::Changed, [&] {
            if (overlays_) overlays_->Draw(w, h);
        });
    });
    if (!drawn) return false;
    SDL_GL_SwapWindow(window_);
    ++presentedFrames_;
    return true;
}

void DesktopHost::DrawUnderFrontUI() {
    UpdateScreenSize();
    DrawSmoothed([&](int w, int h) {
        return composer_->Draw(w, h, FrameComposer::When::Always, {}, FrameComposer::Passes::UnderFrontUI);
    });
}

Screenshot DesktopHost::Capture() const {
    return Screenshot::Capture(pointer_.drawable().x, pointer_.drawable().y);
}

void DesktopHost::OpenSound() {
    if (!sound_) sound_ = SoundPlayer::Open();
}

double DesktopHost::FramePeriod() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

bool DesktopHost::WaitForFrame(uint64_t deadline) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now >= deadline) return true;
        const int ms = static_cast<int>(static_cast<double>(deadline - now) * 1000.0 / frequency);
        if (ms < 1) return true;  // less than the wait's resolution: the frame is due
        if (SDL_WaitEventTimeout(nullptr, ms) == 0) continue;
        // A press, release, key or window change is answered by a frame now; a move only feeds the pointer
        // (the frame at its time shows where it went).
        SDL_Event e;
        const bool answerNow = SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                               e.type != SDL_MOUSEMOTION && e.type != SDL_FINGERMOTION;
        if (answerNow) return true;
        if (!PumpEvents()) return false;
    }
}

void DesktopHost::RunLoop(int maxFrames) {
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto period = static_cast<Uint64>(FramePeriod() * frequency);
    for (int frame = 0; (maxFrames <= 0 || frame < maxFrames) && PumpEvents(); ++frame) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        if (overlays_) overlays_->Update(dt);
        engine_.Frame(dt);  // the engine drops what a stall adds beyond its longest frame
        // A swap waits for the display when vsync holds; a still frame does not swap.
        if (Present() && multisample_ && smoothPresentMs_ == 0.0)
            smoothPresentMs_ = MillisecondsSinceProcessStart();
        if (frame == 0) {
            firstPresentMs_ = MillisecondsSinceProcessStart();
            // The multisampled target costs a software driver a tenth of a second or more on its first
            // frame; the first picture is on screen before it, and the next frame is drawn smoothed.
            StartSmoothing();
            // Opening an audio device can take a tenth of a second (longer when the system has none to
            // find); the first frame does not wait for it either.
            OpenSound();
        }
        if (maxFrames > 0 && frame + 1 >= maxFrames) break;
        if (!WaitForFrame(now + period)) break;
    }
    // Closing is a focus loss first, so the game saves as it would when a phone leaves it.
    engine_.SetFocus(false);
}

int DesktopHost::RunWindow(Engine& engine, const CommandLine& cl) {
    std::string error;
    auto host = Open(engine,
                     {.width = cl.width, .height = cl.height, .onScreen = true, .smoothAfterFirstPresent = true},
                     error);
    if (!host) {
        std::cerr << "hookle: " << error << "\n";
        return 1;
    }
    // Links the game opens (contact mail, store page) go to the system's opener, for the schemes it uses.
    Application::SetUrlOpener([](const std::string& url) {
        const bool known =
            url.starts_with("mailto:") || url.starts_with("market://") || url.starts_with("https://");
        if (!known || SDL_OpenURL(url.c_str()) != 0)
            Log::Warning("DesktopHost: could not open the link " + url);
    });
    host->EnableOverlays();
    // The report plays up to the first smoothed frame, the second.
    host->RunLoop(cl.firstFrameReport ? 2 : 0);
    if (cl.firstFrameReport)
        std::cout << fmt::format(
            "hookle: first frame presented {:.1f} ms after the process started\n"
            "hookle: first multisampled frame presented {:.1f} ms after the process started\n",
            host->firstPresentMs_, host->smoothPresentMs_);
    Application::SetUrlOpener(nullptr);
    return 0;
}

int DesktopHost::RunScreenshot(Engine& engine, const CommandLine& cl, ScenarioRunner* runner) {
    std::string error;
    auto host = Open(engine, {.width = cl.width, .height = cl.height}, error);
    if (!host) {
        std::cerr << "hookle: " << error << "\n";
        return 1;
    }
    host->OpenSound();  // scripted runs hear their cues too (SDL's silent driver in the tests)
    int code = 0;
    if (runner) {
        ScreenshotWords::Register(*runner, *host);
        GalleryWords::Register(*runner, *host);
        code = runner->RunFile(cl.script);
    } else {
        const int frames = cl.framesGiven ? cl.frames : kScreenshotFrames;
        for (int i = 0; i < frames; ++i) {
            host->PumpEvents();
            engine.Frame(ScenarioRunner::kFrameTime);
        }
    }
    host->PumpEvents();
    host->Draw(false);
    if (!host->Capture().WritePng(cl.screenshot)) return 1;
    std::cout << "hookle: wrote " << cl.screenshot << "\n";
    return code;
}
