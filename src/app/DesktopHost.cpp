// DesktopHost.cpp -- SDL2 window and GLES context, input translation, the frame loop and the window modes.
#include "app/DesktopHost.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/ScenarioRunner.h"
#include "app/ScreenshotWords.h"
#include "level/ObjectRotate.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/SpriteCatalogue.h"

namespace {

// The cluster's default turning rate (RotateSpeed's default): a drag across the whole screen width turns
// the cluster by about half a turn at this speed.
constexpr float kDefaultTurnSpeed = 75.0f;
constexpr float kDegreesPerScreenWidth = 180.0f;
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

DesktopHost::DesktopHost(Engine& engine, const Options& options) : engine_(engine), options_(options) {}

std::unique_ptr<DesktopHost> DesktopHost::Open(Engine& engine, const Options& options, std::string& error) {
    std::unique_ptr<DesktopHost> host(new DesktopHost(engine, options));
    if (!host->Start(error)) return nullptr;
    return host;
}

bool DesktopHost::Start(std::string& error) {
    // The font atlas rasterises on a worker thread while the window and its context open.
    ui_ = std::make_unique<UIRenderer>(SpriteCatalogue::Load(options_.assetsDir + "/sprites.json"));
    ui_->PrepareFonts(options_.assetsDir + "/fonts");
    // Touches arrive as finger events only; SDL's synthetic mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // An ES context through EGL, as on phones: on X11 it opens far faster than through GLX.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("no window can open here ({})", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // 4x multisampling when the display offers it, else none.
    for (int samples : {4, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow("hookle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                                   options_.height, flags);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) break;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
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
    UpdateScreenSize();
    return true;
}

DesktopHost::~DesktopHost() {
    // The renderers' GL objects go while their context is still current.
    ui_.reset();
    cluster_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

void DesktopHost::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;  // minimised: keep the last size
    drawable_ = {w, h};
    Screen::SetSize(w, h);
    const float pixelsPerUnit = static_cast<float>(w) * kDefaultTurnSpeed *
                                ObjectRotate::kDegreesPerAxisUnit / kDegreesPerScreenWidth;
    engine_.input().SetAxisPixelsPerUnit(pixelsPerUnit);
}

glm::ivec2 DesktopHost::drawableSize() const {
    return drawable_;
}

glm::vec2 DesktopHost::ToScreen(glm::vec2 windowPoint) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    const glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(std::max(w, 1), std::max(h, 1));
    // Window coordinates run from the top; the engine's screen from the bottom.
    return {windowPoint.x * scale.x, static_cast<float>(drawable_.y) - windowPoint.y * scale.y};
}

void DesktopHost::OnMouse(glm::vec2 windowPoint, int held) {
    if (!fingers_.empty()) return;  // a touch owns the pointer while it lasts
    InputState& input = engine_.input();
    if (held < 0)
        input.SetPointerPosition(ToScreen(windowPoint));
    else
        input.SetPointer(ToScreen(windowPoint), held == 1);
}

void DesktopHost::OnFinger(const SDL_TouchFingerEvent& finger, bool down, bool up) {
    InputState& input = engine_.input();
    if (down && std::find(fingers_.begin(), fingers_.end(), finger.fingerId) == fingers_.end())
        fingers_.push_back(finger.fingerId);
    const bool primary = !fingers_.empty() && fingers_.front() == finger.fingerId;
    const glm::vec2 point{finger.x * static_cast<float>(drawable_.x),
                          (1.0f - finger.y) * static_cast<float>(drawable_.y)};
    if (primary) input.SetPointer(point, !up);
    if (up) std::erase(fingers_, finger.fingerId);
    // The next finger still down becomes the pointer where it is now, without a new press.
    input.SetTouchCount(static_cast<int>(fingers_.size()));
}

bool DesktopHost::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.SetFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.SetFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) OnMouse({e.motion.x, e.motion.y}, -1);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    OnMouse({e.button.x, e.button.y}, e.type == SDL_MOUSEBUTTONDOWN ? 1 : 0);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                OnFinger(e.tfinger, e.type == SDL_FINGERDOWN, e.type == SDL_FINGERUP);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!e.key.repeat)
                    engine_.input().SetKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            default:
                break;
        }
    }
    return open;
}

void DesktopHost::Draw(bool present) {
    UpdateScreenSize();
    const int w = drawable_.x, h = drawable_.y;
    const Camera* camera = Camera::main();
    glViewport(0, 0, w, h);
    const glm::vec4 bg = camera ? camera->backgroundColor : glm::vec4(0.93f, 0.95f, 0.98f, 1.0f);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ui_->BeginFrame(w, h);
    ui_->Draw(UIRenderer::Layer::Behind);
    cluster_->Draw(camera, w, h, false);
    ui_->Draw(UIRenderer::Layer::InFront);
    ui_->EndFrame();
    if (present) SDL_GL_SwapWindow(window_);
}

Screenshot DesktopHost::Capture() const {
    return Screenshot::Capture(drawable_.x, drawable_.y);
}

void DesktopHost::RunLoop(int maxFrames) {
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (int frame = 0; (maxFrames <= 0 || frame < maxFrames) && PumpEvents(); ++frame) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        engine_.Frame(std::clamp(dt, 0.0f, kMaxFrameTime));
        Draw();
        if (frame == 0) firstPresentMs_ = MillisecondsSinceProcessStart();
    }
    // Closing is a focus loss first, so the game saves as it would when a phone leaves it.
    engine_.SetFocus(false);
}

int DesktopHost::RunWindow(Engine& engine, const CommandLine& cl) {
    std::string error;
    auto host = Open(engine, {.width = cl.width, .height = cl.height}, error);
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
    host->RunLoop(cl.firstFrameReport ? 1 : 0);
    if (cl.firstFrameReport)
        std::cout << fmt::format("hookle: first frame presented {:.1f} ms after the process started\n",
                                 host->firstPresentMs_);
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
    int code = 0;
    if (runner) {
        ScreenshotWords::Register(*runner, *host);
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
