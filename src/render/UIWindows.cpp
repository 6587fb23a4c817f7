// UIWindows.cpp -- the ImGui context and its frame.
#include "render/UIWindows.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

UIWindows::UIWindows(ImFontAtlas& atlas) {
    context_ = ImGui::CreateContext(&atlas);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
}

UIWindows::~UIWindows() {
    ImGui::DestroyContext(context_);  // its own, whichever is current
}

ImDrawListSharedData* UIWindows::sharedData() {
    return &context_->DrawListSharedData;
}

void UIWindows::BeginFrame(int width, int height) {
    ImGui::SetCurrentContext(context_);  // another renderer of the process may have made its own since
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
}

const ImDrawData* UIWindows::EndFrame() {
    ImGui::Render();
    return ImGui::GetDrawData();
}
