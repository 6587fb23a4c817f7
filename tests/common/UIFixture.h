// UIFixture.h -- an engine with a root canvas at the reference screen size, helpers that build UI elements
// by screen rect, and a pointer driven frame by frame as a host would drive it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"

class UIFixture : public ::testing::Test {
public:
    void SetUp() override {
        Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
        canvas = MakeCanvas("Canvas", 0);
    }
    void TearDown() override {
        Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
        Image::SetSpriteSizeProvider(nullptr);
    }

    // A root canvas with sorting order `order`.
    Canvas* MakeCanvas(const std::string& name, int order) {
        RectTransform* rt = RectTransform::Create(name);
        Canvas* c = rt->gameObject()->AddComponent<Canvas>();
        c->SetSortingOrder(order);
        return c;
    }

    // A UI object whose rect covers (x, y, w, h) in its parent's space: anchors and pivot at the parent's
    // lower-left corner. Under a root canvas at the reference size that is screen pixels.
    RectTransform* MakeRect(const std::string& name, Transform* parent, float x, float y, float w, float h) {
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({x, y});
        rt->SetSizeDelta({w, h});
        return rt;
    }
    Image* MakeImage(const std::string& name, Transform* parent, float x, float y, float w, float h) {
        return MakeRect(name, parent, x, y, w, h)->gameObject()->AddComponent<Image>();
    }
    Transform* root() { return &canvas->transform(); }

    // One frame with the pointer at `p`, held or not.
    void Frame(glm::vec2 p, bool held) {
        engine.input().SetPointer(p, held);
        engine.Frame(1.0f / 60.0f);
    }
    // Press at `from`, hold through `to` (one frame each), release at the last point.
    void Gesture(glm::vec2 from, glm::vec2 to) {
        Frame(from, true);
        Frame(to, true);
        Frame(to, false);
    }
    void Tap(glm::vec2 p) { Gesture(p, p); }

    Engine engine;
    Canvas* canvas = nullptr;
};
