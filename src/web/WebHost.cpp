// WebHost.cpp -- the WebGL2 context, the page's event handlers, the animation frame and the drawing.
#include "web/WebHost.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "app/WebPage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteCatalogue.h"
#include "render/FrameComposer.h"

namespace {

using Phase = PointerFeed::Phase;

// The canvas's top-left corner in client (viewport) coordinates, for events registered on the window.
// clang-format off
EM_JS(void, hookle_canvas_origin, (double* left, double* top), {
    const rect = document.querySelector('#canvas').getBoundingClientRect();
    HEAPF64[left >> 3] = rect.left;
    HEAPF64[top >> 3] = rect.top;
});
// clang-format on

// The canvas's CSS box, watched instead of read every frame: reading it forces the browser to lay the page
// out. The observer sets the flag after any change (and once at the start); the host reads the size then.
// clang-format off
EM_JS(void, hookle_observe_canvas_size, (int* changed), {
    Module.hookleCanvasObserver = new ResizeObserver(() => { HEAP32[changed >> 2] = 1; });
    Module.hookleCanvasObserver.observe(document.querySelector('#canvas'));
});
EM_JS(void, hookle_stop_observing_canvas_size, (), {
    if (Module.hookleCanvasObserver) Module.hookleCanvasObserver.disconnect();
    Module.hookleCanvasObserver = null;
});
// clang-format on

// pagehide reaches the game through an exported function; html5.h has no handler for it.
// clang-format off
EM_JS(void, hookle_listen_pagehide, (), {
    window.addEventListener('pagehide', () => Module._hookle_page_hidden());
});
// clang-format on

glm::vec2 CanvasPoint(long clientX, long clientY) {
    double left = 0, top = 0;
    hookle_canvas_origin(&left, &top);
    return {static_cast<float>(clientX - left), static_cast<float>(clientY - top)};
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (!WebHost::current) return EM_FALSE;
    const Phase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Phase::Down
                        : type == EMSCRIPTEN_EVENT_MOUSEUP ? Phase::Up
                                                           : Phase::Move;
    if (phase != Phase::Move && e->button != 0) return EM_FALSE;  // the primary button only
    WebHost::current->pointer().Mouse(CanvasPoint(e->clientX, e->clientY), phase);
    return phase == Phase::Down ? EM_TRUE : EM_FALSE;
}

// Touches: only the changed points of each event; returning true stops the browser's own scrolling and the
// mouse events it would make up from the touch (they would press twice).
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (!WebHost::current) return EM_FALSE;
    const Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Phase::Down
                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::Move
                                                             : Phase::Up;  // touchend, touchcancel
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        WebHost::current->pointer().Finger(t.identifier, CanvasPoint(t.clientX, t.clientY), phase);
    }
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (!WebHost::current || e->repeat) return EM_FALSE;
    WebHost::current->engine().input().SetKey(WebPage::KeyName(e->key), type == EMSCRIPTEN_EVENT_KEYDOWN);
    // What the key types, for the game's focused text field.
    if (type == EMSCRIPTEN_EVENT_KEYDOWN)
        WebHost::current->engine().input().AddText(WebPage::TypedText(e->key));
    return EM_FALSE;  // the page's own keys (reload, zoom) keep working
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (WebHost::current) WebHost::current->SetPageVisible(!e->hidden);
    return EM_FALSE;
}

void OnAnimationFrame(void* host) {
    static_cast<WebHost*>(host)->Frame();
}

// The first drawn frame as a performance mark (the measurements read the time from navigation to it).
// clang-format off
EM_JS(void, hookle_mark_first_frame, (), { performance.mark('hookle-first-frame'); });
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void hookle_page_hidden() {
    if (WebHost::current) WebHost::current->SetPageVisible(false);
}

WebHost::WebHost(Engine& engine) : engine_(engine), pointer_(engine.input()) {}

std::unique_ptr<WebHost> WebHost::Open(Engine& engine, const std::string& assetsDir, std::string& error) {
    std::unique_ptr<WebHost> host(new WebHost(engine));
    if (!host->Init(assetsDir, error)) return nullptr;
    return host;
}

bool WebHost::Init(const std::string& assetsDir, std::string& error) {
    // The drawing buffer gets its size before the context exists: resizing it afterwards makes the browser
    // allocate the context's buffers a second time.
    FollowCanvasSize();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.alpha = EM_FALSE;
    // The renderers use WebGL2's core alone; asking the browser for each of its extensions at creation took
    // longer than creating the context itself.
    attributes.enableExtensionsByDefault = EM_FALSE;
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context_ <= 0) {
        error = "this browser offers no WebGL2 context";
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    // Both programs compile in the GPU process while the font atlas is rasterised here; each Init then waits
    // only for what is left of its program's compile.
    cluster_ = std::make_unique<ClusterRenderer>();
    cluster_->Compile();
    // The page has no developer window, and its only bold text is the sprites' captions.
    ui_ = std::make_unique<UIRenderer>(SpriteCatalogue::LoadShared(assetsDir + "/sprites.json"),
                                       UIRenderer::Options{.toolFont = false, .fullBold = false});
    if (!ui_->InitWithoutWindows(assetsDir + "/fonts")) {
        error = "the UI renderer did not start";
        return false;
    }
    if (!cluster_->Init()) {
        error = "the cluster renderer did not start";
        return false;
    }
    composer_ = std::make_unique<FrameComposer>(*cluster_, *ui_);
    return true;
}

WebHost::~WebHost() {
    if (current == this) current = nullptr;
    hookle_stop_observing_canvas_size();
    composer_.reset();
    ui_.reset();
    cluster_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebHost::Start() {
    current = this;
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    // Moves and releases anywhere on the page, so a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    hookle_listen_pagehide();
    hookle_observe_canvas_size(&canvasResized_);
    lastFrameMs_ = emscripten_get_now();
    emscripten_set_main_loop_arg(OnAnimationFrame, this, 0, EM_FALSE);
}

void WebHost::SetPageVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    engine_.SetFocus(visible);
    // A page shown again does not replay the time it was hidden.
    if (visible) lastFrameMs_ = emscripten_get_now();
    // A page shown again may have lost its canvas's picture.
    if (visible && composer_) composer_->Invalidate();
}

void WebHost::FollowCanvasSize() {
    // A zoom or a move to another screen may change the ratio alone, which the observer does not report.
    const double ratio = emscripten_get_device_pixel_ratio();
    if (!canvasResized_ && ratio == canvasRatio_) return;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const glm::ivec2 drawable{static_cast<int>(std::lround(cssWidth * ratio)),
                              static_cast<int>(std::lround(cssHeight * ratio))};
    if (drawable.x <= 0 || drawable.y <= 0) return;  // not laid out yet: read again next frame
    canvasResized_ = 0;
    canvasRatio_ = ratio;
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    if (width != drawable.x || height != drawable.y)
        emscripten_set_canvas_element_size(kCanvas, drawable.x, drawable.y);
    pointer_.Resize(drawable, {static_cast<float>(cssWidth), static_cast<float>(cssHeight)});
}

void WebHost::Frame() {
    const double now = emscripten_get_now();
    const float dt = static_cast<float>((now - lastFrameMs_) / 1000.0);
    lastFrameMs_ = now;
    FollowCanvasSize();
    // A page shown again after a while: the engine drops the time beyond its longest frame.
    engine_.Frame(dt);
    Draw();
    lastFrameWorkMs_ = emscripten_get_now() - now;
    if (!firstFrameMarked_) hookle_mark_first_frame();
    firstFrameMarked_ = true;
}

void WebHost::Draw() {
    composer_->Draw(pointer_.drawable().x, pointer_.drawable().y,
                    drawEveryFrame_ ? FrameComposer::When::Always : FrameComposer::When::Changed);
}
