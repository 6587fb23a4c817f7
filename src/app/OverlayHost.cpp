// OverlayHost.cpp -- window events into ImGui's input, the input the game must not see, and the overlays'
// frame.
#include "app/OverlayHost.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <fstream>

#include "platform/engine/Log.h"

namespace {
// The developer window's text, in screen points (scaled by the display's pixel ratio).
constexpr float kToolFontPoints = 16.0f;
// The pickers the game shows (the developer panel's background and piece pickers).
constexpr const char* kPickerNames[] = {"picker", "picker2"};
// Used twice for each picker: as the window's padding and, doubled, as the width taken off the
// picker inside it.
constexpr float kPickerPadding = 12.0f;

// ImGui looks up each named key through KeyMap, which holds an index into KeysDown. OnKey fills
// KeysDown by SDL scancode, so the values here must be scancodes too, not SDL key codes. The
// letters are those ImGui uses for its text-editing shortcuts.
void MapKeys(ImGuiIO& io) {
    const std::pair<ImGuiKey, SDL_Scancode> keys[] = {{ImGuiKey_Tab, SDL_SCANCODE_TAB},
                                                      {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
                                                      {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
                                                      {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
                                                      {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
                                                      {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
                                                      {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
                                                      {ImGuiKey_Home, SDL_SCANCODE_HOME},
                                                      {ImGuiKey_End, SDL_SCANCODE_END},
                                                      {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
                                                      {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
                                                      {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
                                                      {ImGuiKey_Space, SDL_SCANCODE_SPACE},
                                                      {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
                                                      {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
                                                      {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
                                                      {ImGuiKey_A, SDL_SCANCODE_A},
                                                      {ImGuiKey_C, SDL_SCANCODE_C},
                                                      {ImGuiKey_V, SDL_SCANCODE_V},
                                                      {ImGuiKey_X, SDL_SCANCODE_X},
                                                      {ImGuiKey_Y, SDL_SCANCODE_Y},
                                                      {ImGuiKey_Z, SDL_SCANCODE_Z}};
    for (const auto& [key, scancode] : keys) io.KeyMap[key] = scancode;
}

// Drawable pixels per window point, taken from the width alone: a window 800 points wide with a
// 1600-pixel drawable gives 2. A width of zero gives 1 instead of a division by zero.
float PixelRatio(SDL_Window* window) {
    int w = 1, h = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
}
}  // namespace

// Needs a current ImGui context, since the body writes to its IO. Members are built in the order
// the header declares them, so `serviceOverlay_` must stay declared before `developer_`, which
// receives its address. `services_` is a reference, so the services must outlive this object.
OverlayHost::OverlayHost(SDL_Window* window, PlatformServices& services, const Fonts& fonts)
    : window_(window),
      services_(services),
      serviceOverlay_(services.Ads(), services.Purchases()),
      developer_(services, &serviceOverlay_),
      fonts_(fonts) {
    ImGuiIO& io = ImGui::GetIO();
    MapKeys(io);
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    serviceOverlay_.SetInstalled(true);
}

OverlayHost::~OverlayHost() {
    // The destructor body runs before the members are destroyed, so the overlay is still whole
    // while it is being uninstalled.
    serviceOverlay_.SetInstalled(false);
}

// ---- Input ----

void OverlayHost::OnEvent(const SDL_Event& e) {
    ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL can also report a touch as mouse events marked SDL_TOUCH_MOUSEID. The finger
            // cases below handle touches, so those copies are dropped here and for the buttons;
            // otherwise one touch would act twice and a second finger could move the pointer.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                OnPointer(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The position goes first, so the press or release lands where it happened even if no
            // motion event came before it.
            OnPointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.button.button == SDL_BUTTON_LEFT) OnButton(0, e.type == SDL_MOUSEBUTTONDOWN);
            if (e.button.button == SDL_BUTTON_RIGHT) OnButton(1, e.type == SDL_MOUSEBUTTONDOWN);
            if (e.button.button == SDL_BUTTON_MIDDLE) OnButton(2, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL:
            // Added up rather than assigned, because several wheel events can arrive between two
            // frames; ImGui clears the sums when a frame ends.
            io.MouseWheel += static_cast<float>(e.wheel.y);
            io.MouseWheelH += static_cast<float>(e.wheel.x);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // The first finger down is ImGui's mouse until it lifts.
            if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = e.tfinger.fingerId;
            // If finger 5 comes down and then finger 7, the events of 7 are ignored. When 5 lifts,
            // 7 does not take over, because only a new finger-down sets `finger_`.
            if (e.tfinger.fingerId != finger_) break;
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            // SDL gives finger positions as fractions of the window, while OnPointer expects
            // window points: 0.5 across an 800-point window is 400, which a pixel ratio of 2 then
            // makes 800 pixels.
            OnPointer(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
            if (e.type != SDL_FINGERMOTION) OnButton(0, e.type == SDL_FINGERDOWN);
            // Cleared only after the release has been passed on; cleared any earlier, the check
            // above would drop the finger-up and leave the button held.
            if (e.type == SDL_FINGERUP) finger_ = -1;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            OnKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            // Key repeat is left out, or holding F1 would make the developer window flicker open
            // and shut.
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F1) developer_.Toggle();
            break;
        case SDL_TEXTINPUT:
            io.AddInputCharactersUTF8(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            // -FLT_MAX is ImGui's mark for no mouse position. Without it the last position would
            // stay, and an overlay there would remain hovered after the pointer left.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
            break;
        default:
            break;
    }
}

void OverlayHost::OnPointer(float windowX, float windowY) {
    // ImGui draws in drawable pixels, which a high-density display makes larger than window points.
    const float ratio = PixelRatio(window_);
    ImGui::GetIO().MousePos = ImVec2(windowX * ratio, windowY * ratio);
}

// ImGui samples MouseDown once per frame, so a click that starts and ends between two frames would
// go unnoticed. A release is therefore applied at once only if Draw has run since the press;
// otherwise it is noted for Draw to apply. A new press cancels a waiting release, so down, up,
// down within one frame reads as a single held press.
void OverlayHost::OnButton(int button, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    if (down) {
        io.MouseDown[button] = true;
        unseenPress_[button] = true;
        pendingRelease_[button] = false;
    } else if (unseenPress_[button]) {
        pendingRelease_[button] = true;
    } else {
        io.MouseDown[button] = false;
    }
}

void OverlayHost::OnKey(int scancode, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    // The array has a fixed size, so the scancode is checked before it serves as an index.
    if (scancode >= 0 && scancode < static_cast<int>(IM_ARRAYSIZE(io.KeysDown))) io.KeysDown[scancode] = down;
    // Modifiers come from SDL's overall state, not from this key, so either Shift counts and
    // releasing one while the other is held keeps KeyShift set.
    const SDL_Keymod mods = SDL_GetModState();
    io.KeyShift = (mods & KMOD_SHIFT) != 0;
    io.KeyCtrl = (mods & KMOD_CTRL) != 0;
    io.KeyAlt = (mods & KMOD_ALT) != 0;
    io.KeySuper = (mods & KMOD_GUI) != 0;
}

bool OverlayHost::TakesPointer() const {
    // ImGui works out WantCaptureMouse when a frame starts, so the answer reflects the latest
    // frame, not events received since. An open service panel counts wherever the pointer is.
    return serviceOverlay_.IsOpen() || ImGui::GetIO().WantCaptureMouse;
}

bool OverlayHost::TakesKeyboard() const {
    // WantTextInput is set only while a text field is active, so an overlay that merely has the
    // focus leaves the keys to the game.
    return ImGui::GetIO().WantTextInput;
}

// ---- Frame ----

void OverlayHost::Update(float dt) {
    serviceOverlay_.Update(dt);
    developer_.AddFrameTime(dt);
}

void OverlayHost::Draw(int width, int height) {
    // This frame has seen every press so far; a release that waited for it applies from the next frame.
    ImGuiIO& io = ImGui::GetIO();
    // Must run once per frame, after ImGui::NewFrame has read MouseDown. For a quick click, frame
    // 1 starts with the button down, this loop then lifts it, and frame 2 starts with it up, which
    // ImGui takes as a click.
    for (size_t b = 0; b < unseenPress_.size(); ++b) {
        unseenPress_[b] = false;
        if (pendingRelease_[b]) io.MouseDown[b] = false;
        pendingRelease_[b] = false;
    }
    DrawColorPickers(static_cast<float>(height));
    serviceOverlay_.Draw(static_cast<float>(width), static_cast<float>(height), fonts_.regular, fonts_.bold);
    // The tool font is rasterised large; its scale brings it to its point size on this display.
    if (fonts_.tool) fonts_.tool->Scale = kToolFontPoints * PixelRatio(window_) / fonts_.tool->FontSize;
    developer_.Draw(fonts_.tool);
}

// With a height of 1000 and an area at y = 100, 400 wide and 300 tall, the window's top is 1000 -
// 100 - 300 = 600. The picker's width is the smaller of 400 and 300 * 1.15 = 345, less 24 of
// padding: 321. The factor above 1 leaves room for the hue bar beside the square.
void OverlayHost::DrawColorPickers(float height) {
    constexpr ImGuiWindowFlags kFixed = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar;
    for (const char* name : kPickerNames) {
        ColorPicker& picker = services_.Picker(name);
        const PickerArea& area = picker.Area();
        // An area without a size is skipped too, because ImGui reads a zero window size as a
        // request to fit the content.
        if (!picker.IsOpen() || area.width <= 0.0f || area.height <= 0.0f) continue;
        // The game's area has its origin at the bottom-left; ImGui's windows at the top-left.
        ImGui::SetNextWindowPos(ImVec2(area.x, height - area.y - area.height));
        ImGui::SetNextWindowSize(ImVec2(area.width, area.height));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kPickerPadding, kPickerPadding));
        // The name is also ImGui's identity for the window, so the names must differ from one
        // another. It keeps the "##colour" controls apart as well, since their ids are built on
        // the window's.
        ImGui::Begin(name, nullptr, kFixed);
        // The picker's square and hue bar fit the area's shorter side.
        ImGui::SetNextItemWidth(std::min(area.width, area.height * 1.15f) - 2.0f * kPickerPadding);
        const PickerColor& c = picker.Color();
        // The control edits three channels only, so the alpha is carried over unchanged in
        // SetColor, which is called only in frames where the person changes the colour.
        float rgb[3] = {c.r, c.g, c.b};
        if (ImGui::ColorPicker3("##colour", rgb,
                                ImGuiColorEditFlags_NoSidePreview | ImGuiColorEditFlags_NoInputs |
                                    ImGuiColorEditFlags_PickerHueBar))
            picker.SetColor({rgb[0], rgb[1], rgb[2], c.a});
        // End must follow every Begin, whatever Begin returned, and the pushed padding must be
        // popped in the same pass, or it would carry over to the windows drawn next.
        ImGui::End();
        ImGui::PopStyleVar();
    }
}
