// ServiceOverlay.cpp -- the ad and store panels of the desktop window: their model (countdowns, the answers
// they give the services) and their drawing in the game's look, scaled to the window.
#include "app/ServiceOverlay.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace {

// The game's palette (sprites.json): slate ink, the green of confirming buttons, the warning red, and the
// reward yellow.
const ImVec4 kSlate{0.169f, 0.184f, 0.271f, 1.0f};
const ImVec4 kGreen{0.184f, 0.749f, 0.310f, 1.0f};
const ImVec4 kRed{0.878f, 0.282f, 0.282f, 1.0f};
const ImVec4 kBlue{0.090f, 0.400f, 0.827f, 1.0f};
const ImVec4 kYellow{1.0f, 0.824f, 0.247f, 1.0f};
const ImVec4 kMist{0.92f, 0.93f, 0.96f, 1.0f};
const ImVec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

constexpr float kPi = 3.14159265f;

// Scales red, green and blue but leaves alpha alone, so a shaded button stays as opaque as its
// fill. A factor above 1 can push a channel past 1 (0.96 * 1.08 is 1.037); ImGui clamps it when it
// packs the colour.
ImVec4 Shade(ImVec4 c, float f) {
    return {c.x * f, c.y * f, c.z * f, c.w};
}
ImU32 U32(ImVec4 c, float alpha = 1.0f) {
    return ImGui::GetColorU32(ImVec4(c.x, c.y, c.z, c.w * alpha));
}

// Fast at first, slow at the end: t = 0.5 gives 1 - 0.125 = 0.875. The clamp holds the result at 1
// once the time has run past the slide.
float EaseOutCubic(float t) {
    const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - u * u * u;
}

// Text of `font` at `pixels`, centred on x at the top y.
void CentredText(ImDrawList& list, ImFont* font, float pixels, ImVec2 topCentre, ImU32 colour,
                 const char* text) {
    // Measured with no width limit and no wrapping, so the text stays on one line. It goes
    // straight to the draw list and does not move ImGui's layout cursor.
    const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text);
    list.AddText(font, pixels, ImVec2(topCentre.x - size.x * 0.5f, topCentre.y), colour, text);
}

// Makes `pixels` the current window's text size in `font`, which is rasterised at its own size.
void UseFont(ImFont* font, float pixels) {
    // The scale belongs to the current ImGui window, not to the font, and PopFont does not undo
    // it. Code that draws widgets therefore sets it again for its own text: a font rasterised at
    // 48 and wanted at 24 gets a scale of 0.5.
    ImGui::SetWindowFontScale(pixels / font->FontSize);
}

// A large pill-shaped button at `pos` of `size`, in `fill` with `ink` text; true when clicked.
bool PillButton(const char* label, ImVec2 pos, ImVec2 size, ImVec4 fill, ImVec4 ink, ImFont* font,
                bool enabled = true) {
    ImGui::SetCursorScreenPos(pos);
    ImGui::PushFont(font);
    UseFont(font, size.y * 0.42f);
    // A corner radius of half the height turns the short ends into half circles.
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, size.y * 0.5f);
    ImGui::PushStyleColor(ImGuiCol_Button, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Shade(fill, 1.08f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, Shade(fill, 0.86f));
    ImGui::PushStyleColor(ImGuiCol_Text, ink);
    if (!enabled) ImGui::BeginDisabled();
    const bool clicked = ImGui::Button(label, size);
    if (!enabled) ImGui::EndDisabled();
    // The counts must match the four colours and one variable pushed above, or the style leaks
    // into later widgets.
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar();
    ImGui::PopFont();
    return clicked && enabled;
}

}  // namespace

std::string ServiceOverlay::InterstitialTitle(int source) {
    // The game's interstitial sources: the values the ad layer passes for these moments.
    constexpr int kLevelComplete = 1, kRestart = 3;
    switch (source) {
        case kLevelComplete:
            return "Level complete";
        case kRestart:
            return "Level restart";
        case kDeveloperSource:
            return "Developer window";
        default:
            return "Interstitial";
    }
}

ServiceOverlay::ServiceOverlay(AdsService& ads, PurchaseService& purchases)
    : ads_(ads), purchases_(purchases) {}

ServiceOverlay::~ServiceOverlay() {
    // The presenters capture `this`, so they must be gone before the object is. If the overlay is
    // not installed this does nothing, and a presenter set by someone else stays in place.
    SetInstalled(false);
}

void ServiceOverlay::SetInstalled(bool installed) {
    if (installed == installed_) return;
    installed_ = installed;
    if (installed) {
        ads_.SetPresenter([this](const AdShowing& showing) { OnShowAd(showing); });
        purchases_.SetPresenter([this](const StoreProduct& product) { OnShowPurchase(product); });
        return;
    }
    // The services end what is still open once their presenter is gone.
    panel_ = Panel::None;
    // An empty function removes a presenter. panel_ is already None here, so the overlay holds no
    // panel that could answer for an ad or purchase the services are ending.
    ads_.SetPresenter({});
    purchases_.SetPresenter({});
}

// Turns the service's request into panel state: the title comes from the placement for a rewarded
// video and from the source number for an interstitial. duration_ keeps the full length so that
// DrawVideo can show remaining_ as a share of it.
void ServiceOverlay::OnShowAd(const AdShowing& showing) {
    const bool rewarded = showing.kind == AdKind::Rewarded;
    panel_ = rewarded ? Panel::Rewarded : Panel::Interstitial;
    placement_ = rewarded ? showing.placement : InterstitialTitle(showing.source);
    duration_ = rewarded ? kRewardedSeconds : kInterstitialSeconds;
    remaining_ = duration_;
}

// Restarts the slide from the bottom and resets the fail reason, so a reason picked for an earlier
// purchase does not carry over. SetFailReason therefore has to be called after the sheet has
// opened.
void ServiceOverlay::OnShowPurchase(const StoreProduct& product) {
    panel_ = Panel::Store;
    product_ = product;
    sheetTime_ = 0.0f;
    failReason_ = PurchaseFailureReason::PaymentDeclined;
}

void ServiceOverlay::Update(float dt) {
    // A negative step counts as zero, so a countdown can never grow again.
    dt = std::max(dt, 0.0f);
    if (panel_ == Panel::Store) sheetTime_ += dt;
    if (panel_ != Panel::Rewarded && panel_ != Panel::Interstitial) return;
    // Stops at exactly zero, which is what CanClose tests. An interstitial then stays open at zero
    // until Close is called, while a rewarded video ends in the same update, by the same path as
    // its button.
    remaining_ = std::max(0.0f, remaining_ - dt);
    if (panel_ == Panel::Rewarded && remaining_ <= 0.0f) WatchToEnd();
}

// Two decimals whatever the currency, so 4.5 is shown as "4.50".
std::string ServiceOverlay::PriceText() const {
    return fmt::format("{:.2f} {}", product_.localizedPrice, product_.isoCurrencyCode);
}

// Halfway through the slide, at 0.125 of 0.25 seconds, the sheet is already 0.875 up.
float ServiceOverlay::sheetShown() const {
    return panel_ == Panel::Store ? EaseOutCubic(sheetTime_ / kSheetSlideSeconds) : 0.0f;
}

// ---- Buttons ----

void ServiceOverlay::WatchToEnd() {
    // The panel check lets an answer through once. panel_ is cleared before the service is told,
    // here and in the other buttons: a panel opened during that call would be wiped if the
    // clearing came after it.
    if (panel_ != Panel::Rewarded) return;
    panel_ = Panel::None;
    ads_.EndRewarded(RewardedResult::Finished);
}

void ServiceOverlay::Skip() {
    if (panel_ != Panel::Rewarded) return;
    panel_ = Panel::None;
    ads_.EndRewarded(RewardedResult::Skipped);
}

void ServiceOverlay::Close() {
    // CanClose also checks that the panel is an interstitial, so no separate panel test is needed.
    if (!CanClose()) return;
    panel_ = Panel::None;
    ads_.CloseInterstitial();
}

void ServiceOverlay::Buy() {
    if (panel_ != Panel::Store) return;
    panel_ = Panel::None;
    purchases_.BuyOpenPurchase();
}

void ServiceOverlay::Cancel() {
    if (panel_ != Panel::Store) return;
    panel_ = Panel::None;
    purchases_.FailOpenPurchase(PurchaseFailureReason::UserCancelled);
}

void ServiceOverlay::Fail() {
    if (panel_ != Panel::Store) return;
    panel_ = Panel::None;
    purchases_.FailOpenPurchase(failReason_);
}

// ---- Drawing ----

void ServiceOverlay::Draw(float width, float height, ImFont* regular, ImFont* bold) {
    if (!IsOpen() || !regular || !bold) return;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(width, height));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    // The window has no background because the panels paint their own backdrop. Mouse input stays
    // on, since the buttons need it.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse;
    if (ImGui::Begin("##service_overlay", nullptr, flags)) {
        if (panel_ == Panel::Store)
            DrawSheet(width, height, regular, bold);
        else
            DrawVideo(width, height, regular, bold);
    }
    // ImGui wants End after each Begin, even when Begin returned false, so it stands outside the
    // if.
    ImGui::End();
    ImGui::PopStyleVar(3);
}

void ServiceOverlay::DrawVideo(float w, float h, ImFont* regular, ImFont* bold) {
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const bool rewarded = panel_ == Panel::Rewarded;
    // Sizes derive from this, so the layout keeps its proportions in a wide window: 1920 x 1080
    // gives min(1920, 607.5) = 607.5, and 540 x 960 gives 540.
    const float unit = std::min(w, h * 0.5625f);  // the width of a portrait screen that fits the window
    list.AddRectFilled(ImVec2(0, 0), ImVec2(w, h), U32(ImVec4(0.07f, 0.08f, 0.12f, 0.96f)));
    CentredText(list, regular, unit * 0.045f, ImVec2(w * 0.5f, h * 0.12f), U32(kMist, 0.7f),
                rewarded ? "Rewarded video" : "Advertisement");
    CentredText(list, bold, unit * 0.075f, ImVec2(w * 0.5f, h * 0.12f + unit * 0.07f), U32(kWhite),
                placement_.c_str());

    // The countdown: a ring emptying with the time left, the whole seconds in its middle.
    const ImVec2 centre(w * 0.5f, h * 0.44f);
    const float radius = unit * 0.2f, thickness = radius * 0.14f;
    const ImVec4 accent = rewarded ? kYellow : kBlue;
    list.AddCircle(centre, radius, U32(kMist, 0.15f), 64, thickness);
    // The share of time left, 1 down to 0; a zero duration gives 0 instead of a division by zero.
    const float left = duration_ > 0 ? remaining_ / duration_ : 0.0f;
    if (left > 0.0f) {
        // Angles start at the right and grow clockwise because y points down, so minus a quarter
        // turn is the top. With half the time left the arc covers the right half, from top to
        // bottom.
        const float start = -kPi * 0.5f;
        list.PathArcTo(centre, radius, start, start + left * 2.0f * kPi, 64);
        list.PathStroke(U32(accent), ImDrawFlags_None, thickness);
    }
    // Rounded up, so 2.1 seconds reads 3 and 0 appears only when the countdown has really ended.
    const std::string seconds = fmt::format("{}", static_cast<int>(std::ceil(remaining_)));
    CentredText(list, bold, radius * 0.9f, ImVec2(centre.x, centre.y - radius * 0.52f), U32(kWhite),
                seconds.c_str());
    const std::string caption = rewarded     ? fmt::format("Your reward in {} s", seconds)
                                : CanClose() ? std::string("You can close the ad now")
                                             : fmt::format("You can close the ad in {} s", seconds);
    CentredText(list, regular, unit * 0.045f, ImVec2(w * 0.5f, centre.y + radius * 1.35f), U32(kMist, 0.8f),
                caption.c_str());

    const ImVec2 size(unit * 0.72f, unit * 0.14f);
    const float x = (w - size.x) * 0.5f;
    if (rewarded) {
        // `rewarded` was read before the buttons, so the Skip button is still drawn in the frame
        // where this one closes the panel.
        if (PillButton("Watch to end", ImVec2(x, h * 0.70f), size, kGreen, kWhite, bold)) WatchToEnd();
        if (PillButton("Skip", ImVec2(x, h * 0.70f + size.y * 1.3f), size, ImVec4(0.25f, 0.27f, 0.36f, 1.0f),
                       kMist, bold))
            Skip();
    } else if (PillButton("Close", ImVec2(x, h * 0.74f), size, kGreen, kWhite, bold, CanClose())) {
        // The button is disabled until the countdown ends, and Close tests the same condition
        // itself for callers that do not go through Draw.
        Close();
    }
}

void ServiceOverlay::DrawSheet(float w, float h, ImFont* regular, ImFont* bold) {
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const float shown = sheetShown();
    const float unit = std::min(w, h * 0.5625f);
    list.AddRectFilled(ImVec2(0, 0), ImVec2(w, h), U32(ImVec4(0, 0, 0, 0.55f * shown)));

    const float sheetHeight = std::min(h * 0.9f, unit * 1.05f);
    // At 0 the top lies on the window's lower edge, at 1 the whole sheet is in view. The contents
    // are placed relative to `top`, so they slide along with it.
    const float top = h - sheetHeight * shown;
    const float pad = unit * 0.08f;
    list.AddRectFilled(ImVec2(0, top), ImVec2(w, h + 1), U32(kWhite), unit * 0.06f,
                       ImDrawFlags_RoundCornersTop);
    list.AddRectFilled(ImVec2(w * 0.5f - unit * 0.06f, top + unit * 0.025f),
                       ImVec2(w * 0.5f + unit * 0.06f, top + unit * 0.037f), U32(kSlate, 0.2f), unit * 0.01f);
    CentredText(list, regular, unit * 0.042f, ImVec2(w * 0.5f, top + pad), U32(kSlate, 0.6f),
                "Confirm purchase");
    CentredText(list, bold, unit * 0.058f, ImVec2(w * 0.5f, top + pad + unit * 0.07f), U32(kSlate),
                product_.id.c_str());
    CentredText(list, bold, unit * 0.1f, ImVec2(w * 0.5f, top + pad + unit * 0.15f), U32(kGreen),
                PriceText().c_str());
    CentredText(list, regular, unit * 0.036f, ImVec2(w * 0.5f, top + pad + unit * 0.28f), U32(kSlate, 0.5f),
                "Local store: nothing is charged");

    const float full = std::min(w - 2 * pad, unit * 0.84f);
    const float x = (w - full) * 0.5f;
    const ImVec2 big(full, unit * 0.13f);
    float y = top + pad + unit * 0.37f;
    // Two half buttons and a gap of half a pad fill the row exactly: with unit 540, pad is 43.2
    // and full 453.6, so each is 216 wide and 216 + 21.6 + 216 = 453.6.
    const ImVec2 half((full - pad * 0.5f) * 0.5f, unit * 0.11f);
    const float row = y + big.y * 1.25f;
    // A button closes the sheet; the rest of this frame's sheet is still drawn.
    if (PillButton("Buy", ImVec2(x, y), big, kGreen, kWhite, bold)) Buy();
    if (PillButton("Cancel", ImVec2(x, row), half, kMist, kSlate, bold)) Cancel();
    if (PillButton("Fail", ImVec2(x + half.x + pad * 0.5f, row), half, kRed, kWhite, bold)) Fail();
    y = row;

    // The reason a "Fail" gives, under the buttons.
    y += half.y * 1.3f;
    ImGui::SetCursorScreenPos(ImVec2(x, y));
    ImGui::PushFont(regular);
    UseFont(regular, unit * 0.04f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, unit * 0.02f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(unit * 0.03f, unit * 0.02f));
    // The sheet is white, so text and frames get their own colours here instead of the current
    // ImGui style's.
    ImGui::PushStyleColor(ImGuiCol_Text, kSlate);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, kMist);
    ImGui::PushStyleColor(ImGuiCol_PopupBg, kWhite);
    ImGui::PushStyleColor(ImGuiCol_Header, Shade(kMist, 0.95f));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, Shade(kMist, 0.9f));
    ImGui::PushStyleColor(ImGuiCol_Button, Shade(kMist, 0.92f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Shade(kMist, 0.88f));
    ImGui::TextUnformatted("Fail reason");
    // After a line of text ImGui returns to the window's left edge; this restores the sheet's x
    // and keeps the new y.
    ImGui::SetCursorScreenPos(ImVec2(x, ImGui::GetCursorScreenPos().y));
    ImGui::SetNextItemWidth(full);
    if (ImGui::BeginCombo("##fail_reason", ToString(failReason_))) {
        UseFont(regular, unit * 0.04f);  // the list is a window of its own
        // The pick is only stored here; the Fail button reads it when it is clicked.
        for (PurchaseFailureReason reason : AllPurchaseFailureReasons())
            if (ImGui::Selectable(ToString(reason), reason == failReason_)) failReason_ = reason;
        ImGui::EndCombo();
    }
    ImGui::PopStyleColor(7);
    ImGui::PopStyleVar(2);
    ImGui::PopFont();
}
