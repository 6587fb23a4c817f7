// DeveloperOverlay.cpp -- the F1 developer window: its model (frame times, remote settings through the
// analytics service, the call log tail) and its ImGui drawing.
#include "app/DeveloperOverlay.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>

#include "app/ServiceOverlay.h"
#include "data/RemoteSettings.h"
#include "platform/engine/Application.h"

namespace {

// Longest call-log line; a record with a long JSON text is cut there.
constexpr size_t kLogLineChars = 160;
// Room a text setting's edit buffer keeps beyond its current text.
constexpr size_t kTextRoom = 2048;
// What the window's own show buttons pass: a placement and source no game screen uses, so their records
// are told apart from the game's.
constexpr const char* kTryPlacement = "DeveloperWindow";
constexpr int kTrySource = ServiceOverlay::kDeveloperSource;

// There is one overload per setting class, so RemoteRegister's generic lambda picks the kind at
// compile time; a setting class that matches none of them does not build. The fallback is stored
// as JSON of the setting's own type, which AsBool and AsNumber rely on when they return it.
DeveloperOverlay::RemoteEntry Entry(const RemoteBool& s) {
    return {s.name(), DeveloperOverlay::RemoteKind::Bool, Json(s.fallback())};
}
DeveloperOverlay::RemoteEntry Entry(const RemoteInt& s) {
    return {s.name(), DeveloperOverlay::RemoteKind::Int, Json(s.fallback())};
}
DeveloperOverlay::RemoteEntry Entry(const RemoteFloat& s) {
    return {s.name(), DeveloperOverlay::RemoteKind::Float, Json(s.fallback())};
}
DeveloperOverlay::RemoteEntry Entry(const RemoteText& s) {
    return {s.name(), DeveloperOverlay::RemoteKind::Text, Json(s.fallback())};
}

// A shown value as the widget's kind: numbers and "true"/"1" texts as the game would read them, anything
// else as the default.
bool AsBool(const Json& v, const Json& def) {
    if (v.is_boolean()) return v.get<bool>();
    // A text other than these two reads as false, not as the default: "yes" gives false. A JSON
    // number is neither boolean nor text, so it takes the default.
    if (v.is_string()) return v == "true" || v == "1";
    return def.get<bool>();
}
double AsNumber(const Json& v, const Json& def) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        const std::string text = v.get<std::string>();
        char* end = nullptr;
        // strtod stops at the first character it cannot use, so `end` at the terminator means the
        // whole text was a number: "12" gives 12, "12px" gives the default. An empty text also
        // leaves `end` at the terminator, hence the separate check for it.
        const double d = std::strtod(text.c_str(), &end);
        if (!text.empty() && *end == '\0') return d;
    }
    return def.get<double>();
}
std::string AsText(const Json& v) {
    // dump() would put quotes around a string, so strings are taken as they are; other values
    // become their JSON text, such as 5 or true.
    return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace

const std::vector<DeveloperOverlay::RemoteEntry>& DeveloperOverlay::RemoteRegister() {
    // Built on the first call and kept for the life of the program, so references to its entries
    // stay valid. The rows of the settings table follow the order in which ForEach visits the
    // settings.
    static const std::vector<RemoteEntry> entries = [] {
        std::vector<RemoteEntry> all;
        RemoteSettings::ForEach([&](const auto& setting) { all.push_back(Entry(setting)); });
        return all;
    }();
    return entries;
}

const char* DeveloperOverlay::ToString(RemoteKind kind) {
    switch (kind) {
        case RemoteKind::Bool:
            return "bool";
        case RemoteKind::Int:
            return "int";
        case RemoteKind::Float:
            return "float";
        case RemoteKind::Text:
            return "text";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new kind lacks its case.
    return "?";
}

// `serviceOverlay` may be null; DrawFrameTimes then leaves out the checkbox that installs it.
DeveloperOverlay::DeveloperOverlay(PlatformServices& services, ServiceOverlay* serviceOverlay)
    : services_(services), serviceOverlay_(serviceOverlay) {}

// Returns whether the window changed. Outside developer mode `visible_` keeps its value, and Draw
// tests only that flag.
bool DeveloperOverlay::Toggle() {
    if (!Application::developerMode()) return false;
    visible_ = !visible_;
    return true;
}

// ---- Frame times ----

void DeveloperOverlay::AddFrameTime(float seconds) {
    // A negative time counts as zero, so it cannot pull the mean down.
    frames_[nextFrame_] = std::max(seconds, 0.0f);
    // A ring buffer: once it is full, the newest time replaces the oldest. With a window of 4, the
    // fifth time goes to slot 0.
    nextFrame_ = (nextFrame_ + 1) % kFrameWindow;
    // Until the ring is full, the filled slots are 0 to frameCount_ - 1, which is why frameStats
    // can loop from 0 in both states.
    frameCount_ = std::min(frameCount_ + 1, kFrameWindow);
}

DeveloperOverlay::FrameStats DeveloperOverlay::frameStats() const {
    FrameStats stats;
    stats.frames = frameCount_;
    // Without this return the mean would divide by zero and lastMs would come from a slot that
    // AddFrameTime has not written.
    if (frameCount_ == 0) return stats;
    float sum = 0;
    for (size_t i = 0; i < frameCount_; ++i) {
        sum += frames_[i];
        stats.worstMs = std::max(stats.worstMs, frames_[i] * 1000.0f);
    }
    // nextFrame_ is the slot to write next, so the newest time is one before it. Adding the window
    // size first keeps the index from going below zero: with a window of 4 and nextFrame_ at 0, (0
    // + 4 - 1) % 4 is slot 3.
    stats.lastMs = frames_[(nextFrame_ + kFrameWindow - 1) % kFrameWindow] * 1000.0f;
    stats.meanMs = sum / static_cast<float>(frameCount_) * 1000.0f;
    return stats;
}

// ---- Remote settings ----

bool DeveloperOverlay::IsRemote(const RemoteEntry& entry) const {
    return services_.Analytics().Remote().contains(entry.name);
}

Json DeveloperOverlay::CurrentValue(const RemoteEntry& entry) const {
    const auto& remote = services_.Analytics().Remote();
    const auto it = remote.find(entry.name);
    // A remote value wins whatever its JSON type; the As... helpers fit it to the widget. The
    // result is a copy, so a later SetRemote does not change it in the caller's hands.
    return it != remote.end() ? it->second : entry.fallback;
}

void DeveloperOverlay::SetRemote(const RemoteEntry& entry, Json value) {
    if (entry.kind == RemoteKind::Text)
        services_.Analytics().SetRemoteText(entry.name, AsText(value));
    else
        services_.Analytics().SetRemote(entry.name, std::move(value));
}

void DeveloperOverlay::ResetRemote(const RemoteEntry& entry) {
    services_.Analytics().RemoveRemote(entry.name);
    // DrawRemoteEntry fills an edit buffer only when there is none. If the old one stayed, the
    // field would go on showing the typed text after the reset.
    textEdits_.erase(entry.name);
}

// ---- Call log ----

std::vector<std::string> DeveloperOverlay::LogTail() const {
    const auto& records = services_.Recorder().Records();
    // The comparison comes before the subtraction because sizes are unsigned: 3 records less a
    // tail of 20 would wrap to a huge index. With 50 records and a tail of 20 the loop starts at
    // 30.
    const size_t first = records.size() > kLogTail ? records.size() - kLogTail : 0;
    std::vector<std::string> lines;
    for (size_t i = first; i < records.size(); ++i) {
        const CallRecord& r = records[i];
        std::string line = fmt::format("{} {} {}", r.service, r.call, r.params.dump());
        // The limit includes the dots: 157 bytes of the record and three dots make 160.
        if (line.size() > kLogLineChars) line = line.substr(0, kLogLineChars - 3) + "...";
        lines.push_back(std::move(line));
    }
    return lines;
}

// ---- Drawing ----

void DeveloperOverlay::Draw(ImFont* font) {
    if (!visible_) return;
    if (font) ImGui::PushFont(font);
    // Read after PushFont, so the sizes below scale with the font the window is drawn in.
    const float em = ImGui::GetFontSize();
    // A margin of one em on every side of the display, however small the window is or is made.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // With an em of 16 on a 540 by 960 display the room is 508 by 928, so the first size is 508 by
    // 640. The floor of ten em keeps the largest allowed size from dropping below the smallest one
    // on a tiny display.
    const ImVec2 room(std::max(display.x - 2 * em, em * 10), std::max(display.y - 2 * em, em * 10));
    ImGui::SetNextWindowPos(ImVec2(em, em), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(std::min(em * 34, room.x), std::min(em * 40, room.y)),
                             ImGuiCond_FirstUseEver);
    // Applied on every drawn frame, unlike the first-use position and size, so a window the user
    // has enlarged still shrinks with the display.
    ImGui::SetNextWindowSizeConstraints(ImVec2(em * 10, em * 10), room);
    ImGui::SetNextWindowBgAlpha(0.92f);
    // The title bar's close button clears `visible_`, and the next Draw then returns at its top.
    // Begin is false for a collapsed window, which skips the sections.
    if (ImGui::Begin("Developer (F1)", &visible_)) {
        // Every text wraps at the window's (or a table column's) right edge instead of running past it.
        ImGui::PushTextWrapPos(0.0f);
        // With an em of 16 a widget is 176 wide once the content is about 391 wide, and 45% of the
        // content below that, which leaves room for its label.
        ImGui::PushItemWidth(std::min(em * 11, ImGui::GetContentRegionAvail().x * 0.45f));
        DrawFrameTimes();
        DrawAds();
        DrawPurchases();
        DrawVerification();
        DrawRemoteSettings();
        DrawLog();
        ImGui::PopItemWidth();
        ImGui::PopTextWrapPos();
    }
    // ImGui wants End after each Begin, whatever Begin returned, so this stays outside the if.
    ImGui::End();
    if (font) ImGui::PopFont();
}

void DeveloperOverlay::DrawFrameTimes() {
    const FrameStats s = frameStats();
    ImGui::Text("Frame ms: last %.2f  mean %.2f  worst %.2f  (%zu frames)", s.lastMs, s.meanMs, s.worstMs,
                s.frames);
    if (!serviceOverlay_) return;
    // Read afresh on each draw, so the box follows an install or removal made elsewhere.
    bool on = serviceOverlay_->IsInstalled();
    if (ImGui::Checkbox("Service overlays (ads and store answered by hand)", &on))
        serviceOverlay_->SetInstalled(on);
}

void DeveloperOverlay::DrawAds() {
    if (!ImGui::CollapsingHeader("Ads", ImGuiTreeNodeFlags_DefaultOpen)) return;
    AdsService& ads = services_.Ads();
    // The checkboxes edit this local copy; the service changes only through the setters, on the
    // frame of a click.
    AdsControls c = ads.Controls();
    if (ImGui::Checkbox("Rewarded available", &c.rewardedAvailable))
        ads.SetRewardedAvailable(c.rewardedAvailable);
    if (ImGui::Checkbox("Interstitial ready", &c.interstitialReady))
        ads.SetInterstitialReady(c.interstitialReady);
    // The leading :: reaches the free ToString functions, which the class's own ToString would
    // otherwise hide.
    if (ImGui::BeginCombo("Next rewarded result", ::ToString(c.rewardedResult))) {
        for (auto r : {RewardedResult::Finished, RewardedResult::Skipped, RewardedResult::Failed})
            if (ImGui::Selectable(::ToString(r), r == c.rewardedResult)) ads.SetRewardedResult(r);
        ImGui::EndCombo();
    }
    if (ads.HasPresenter()) ImGui::TextDisabled("The video panel decides the result while overlays are on.");
    if (ImGui::Button("Show rewarded")) ads.ShowRewarded(0, kTrySource, kTryPlacement);
    ImGui::SameLine();
    if (ImGui::Button("Show interstitial")) ads.ShowInterstitial(kTrySource);
}

void DeveloperOverlay::DrawPurchases() {
    if (!ImGui::CollapsingHeader("Purchases", ImGuiTreeNodeFlags_DefaultOpen)) return;
    PurchaseService& store = services_.Purchases();
    // An empty value means the next purchase is delivered. `next == r` is then false for each
    // reason, so "delivered" alone shows as selected.
    const auto next = store.NextPurchaseFailure();
    if (ImGui::BeginCombo("Next purchase", next ? ::ToString(*next) : "delivered")) {
        if (ImGui::Selectable("delivered", !next)) store.SetNextPurchaseDelivered();
        for (PurchaseFailureReason r : AllPurchaseFailureReasons())
            if (ImGui::Selectable(::ToString(r), next == r)) store.SetNextPurchaseFails(r);
        ImGui::EndCombo();
    }
    const auto init = store.InitialiseFailure();
    if (ImGui::BeginCombo("Initialisation", init ? ::ToString(*init) : "succeeds")) {
        if (ImGui::Selectable("succeeds", !init)) store.SetInitialiseSucceeds();
        for (InitFailureReason r : AllInitFailureReasons())
            if (ImGui::Selectable(::ToString(r), init == r)) store.SetInitialiseFails(r);
        ImGui::EndCombo();
    }
    ImGui::TextDisabled("Initialisation outcomes apply to the next scene's store.");
    // Buying goes to the listener of the scene that initialised the store; without one there is nothing
    // to buy.
    if (!store.IsInitialised() || store.Products().empty()) {
        ImGui::TextDisabled("No initialised store in this scene.");
    } else {
        // The products can be fewer than when one was picked: index 4 with 3 products becomes 2.
        // The empty list is handled above, as size() - 1 would wrap there.
        tryProduct_ = std::min(tryProduct_, store.Products().size() - 1);
        if (ImGui::BeginCombo("Product", store.Products()[tryProduct_].id.c_str())) {
            for (size_t i = 0; i < store.Products().size(); ++i)
                if (ImGui::Selectable(store.Products()[i].id.c_str(), i == tryProduct_)) tryProduct_ = i;
            ImGui::EndCombo();
        }
        ImGui::SameLine();
        if (ImGui::Button("Start purchase")) store.StartPurchase(store.Products()[tryProduct_].id);
    }
    if (store.HasPresenter()) ImGui::TextDisabled("The store sheet answers purchases while overlays are on.");
}

void DeveloperOverlay::DrawVerification() {
    if (!ImGui::CollapsingHeader("Verification", ImGuiTreeNodeFlags_DefaultOpen)) return;
    AnalyticsService& analytics = services_.Analytics();
    // Both boxes edit flags of this window and pass them on when clicked; unlike in DrawAds,
    // nothing is read back from the service.
    if (ImGui::Checkbox("Purchases verified", &verified_)) analytics.SetVerificationVerified(verified_);
    if (ImGui::Checkbox("Purchasing barred", &barred_)) analytics.SetPurchasingBarred(barred_);
}

void DeveloperOverlay::DrawRemoteSettings() {
    if (!ImGui::CollapsingHeader("Remote settings")) return;
    ImGui::TextDisabled("Enter applies a typed value; components read it when they next ask.");
    // EndTable may be called only when BeginTable returned true, the opposite of the rule for
    // Begin and End.
    if (!ImGui::BeginTable("remote", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) return;
    ImGui::TableSetupColumn("name");
    ImGui::TableSetupColumn("kind");
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch, 2.0f);
    ImGui::TableSetupColumn("from");
    for (const RemoteEntry& entry : RemoteRegister()) DrawRemoteEntry(entry);
    ImGui::EndTable();
}

void DeveloperOverlay::DrawRemoteEntry(const RemoteEntry& entry) {
    // The value widgets all carry the hidden label "##v". The setting's name on the ID stack tells
    // them apart; without it the rows would share one ImGui ID.
    ImGui::PushID(entry.name.c_str());
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(entry.name.c_str());
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(ToString(entry.kind));
    ImGui::TableNextColumn();
    // Stretches the next widget to the column's right edge, in place of the width Draw pushed.
    ImGui::SetNextItemWidth(-FLT_MIN);
    const Json value = CurrentValue(entry);
    switch (entry.kind) {
        case RemoteKind::Bool: {
            bool b = AsBool(value, entry.fallback);
            if (ImGui::Checkbox("##v", &b)) SetRemote(entry, b);
            break;
        }
        case RemoteKind::Int: {
            // The cast drops the fraction, so a remote 3.7 shows as 3; the stored value stays
            // until an edit is applied.
            int i = static_cast<int>(AsNumber(value, entry.fallback));
            // Typed numbers apply on Enter, so the game never reads the digits of a half-typed value.
            if (ImGui::InputInt("##v", &i, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue)) SetRemote(entry, i);
            break;
        }
        case RemoteKind::Float: {
            float f = static_cast<float>(AsNumber(value, entry.fallback));
            // A step of zero leaves out the plus and minus buttons that the integer field has.
            if (ImGui::InputFloat("##v", &f, 0.0f, 0.0f, "%g", ImGuiInputTextFlags_EnterReturnsTrue))
                SetRemote(entry, f);
            break;
        }
        case RemoteKind::Text: {
            // ImGui edits memory the caller owns, so the half-typed text must outlive the frame.
            // After the first fill the buffer is not refreshed from the current value until
            // ResetRemote drops it.
            auto [it, fresh] = textEdits_.try_emplace(entry.name);
            if (fresh) {
                const std::string text = AsText(value);
                it->second.assign(text.begin(), text.end());
                // The added room is zeros, which also end the text. A text of 10 characters gets
                // 2058 bytes and can grow by 2047, as the last byte is the terminator.
                it->second.resize(text.size() + kTextRoom, '\0');
            }
            // The string built from data() ends at the first zero, so the spare room is not sent
            // along.
            if (ImGui::InputText("##v", it->second.data(), it->second.size(),
                                 ImGuiInputTextFlags_EnterReturnsTrue))
                SetRemote(entry, Json(std::string(it->second.data())));
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("Enter applies the text");
            break;
        }
    }
    ImGui::TableNextColumn();
    if (IsRemote(entry)) {
        if (ImGui::SmallButton("reset")) ResetRemote(entry);
    } else {
        ImGui::TextDisabled("default");
    }
    // Each case leaves the switch by break, not return, so this pop always matches the PushID
    // above.
    ImGui::PopID();
}

void DeveloperOverlay::DrawLog() {
    if (!ImGui::CollapsingHeader("Service calls", ImGuiTreeNodeFlags_DefaultOpen)) return;
    // The tail is rebuilt on each draw while the section is open. TextUnformatted prints a percent
    // sign in a record as it is, where Text would read it as a format.
    for (const std::string& line : LogTail()) ImGui::TextUnformatted(line.c_str());
}
