// DrawListRecordTest.cpp -- the record that tells a UI frame drawing the same pixels from one that does not:
// the same lists match; a moved vertex, a changed colour, a clip moved without any vertex moving, an extra
// list and a cleared record do not.
#include "render/DrawListRecord.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <memory>

namespace {

class DrawListRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = ImGui::CreateContext();
        a = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
        b = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    }
    void TearDown() override {
        a.reset();
        b.reset();
        ImGui::DestroyContext(context);
    }
    // A panel and a label-sized rect inside a clip, as the UI layers hold them.
    static void Fill(ImDrawList& list, float x = 10.0f, ImU32 colour = IM_COL32(40, 90, 200, 255),
                     ImVec2 clipMax = ImVec2(300, 400)) {
        list._ResetForNewFrame();
        list.PushClipRect(ImVec2(0, 0), ImVec2(1000, 1000));
        list.AddRectFilled(ImVec2(x, 20), ImVec2(x + 100, 80), colour);
        list.PushClipRect(ImVec2(0, 0), clipMax);
        list.AddRectFilled(ImVec2(20, 30), ImVec2(60, 50), IM_COL32_WHITE);
        list.PopClipRect();
        list.PopClipRect();
    }
    bool Matches(DrawListRecord& record, int count = 1) {
        const ImDrawList* lists[2] = {a.get(), b.get()};
        return record.Replace(lists, count);
    }

    ImGuiContext* context = nullptr;
    std::unique_ptr<ImDrawList> a, b;
};

TEST_F(DrawListRecordTest, TheSameListsMatchAndEveryDrawnDifferenceDoesNot) {
    struct Case {
        const char* what;
        std::function<void(ImDrawList&)> fill;
    };
    const Case cases[] = {
        {"a moved vertex", [](ImDrawList& l) { Fill(l, 11.0f); }},
        {"a changed colour", [](ImDrawList& l) { Fill(l, 10.0f, IM_COL32(40, 90, 201, 255)); }},
        {"a clip moved with no vertex moving",
         [](ImDrawList& l) { Fill(l, 10.0f, IM_COL32(40, 90, 200, 255), ImVec2(300, 401)); }},
    };
    for (const Case& c : cases) {
        DrawListRecord record;
        Fill(*a);
        EXPECT_FALSE(Matches(record)) << "a record never taken matches nothing";
        Fill(*a);
        EXPECT_TRUE(Matches(record)) << "the same frame again, before " << c.what;
        c.fill(*a);
        EXPECT_FALSE(Matches(record)) << c.what;
        EXPECT_TRUE(Matches(record)) << c.what << ", held from then on";
    }
}

TEST_F(DrawListRecordTest, AnExtraListOrAClearedRecordIsADifference) {
    DrawListRecord record;
    Fill(*a);
    Fill(*b);
    Matches(record, 1);
    EXPECT_FALSE(Matches(record, 2));
    EXPECT_TRUE(Matches(record, 2));
    record.Clear();
    EXPECT_FALSE(Matches(record, 2));
    // No list at all (no ImGui window shown) is a state of its own, and stays matched.
    EXPECT_FALSE(record.Replace(nullptr, 0));
    EXPECT_TRUE(record.Replace(nullptr, 0));
}

}  // namespace
