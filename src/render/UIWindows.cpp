// UIWindows.cpp -- the ImGui context and its frame.
#include "render/UIWindows.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

UIWindows::UIWindows(ImFontAtlas& atlas) {
    ImGui::CreateContext(&atlas);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
}

UIWindows::~UIWindows() {
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
}

ImDrawListSharedData* UIWindows::sharedData() {
    return ImGui::GetDrawListSharedData();
}

void UIWindows::BeginFrame(int width, int height) {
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
