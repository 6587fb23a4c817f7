// UIFactory.cpp -- element construction shared by the screen builders.
#include "scenes/UIFactory.h"

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Ink.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Slider.h"
#include "platform/engine/SpriteCatalogue.h"
#include "platform/engine/Text.h"

RectTransform* UIFactory::RootCanvas(const std::string& name, int sortingOrder) {
    RectTransform* rect = RectTransform::Create(name);
    rect->gameObject()->AddComponent<::Canvas>()->SetSortingOrder(sortingOrder);
    return rect;
}

RectTransform* UIFactory::Rect(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 offset,
                               glm::vec2 size) {
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(offset);
    rect->SetSizeDelta(size);
    return rect;
}

RectTransform* UIFactory::Fill(const std::string& name, Transform& parent) {
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

Image* UIFactory::ImageAt(const std::string& name, Transform& parent, const std::string& sprite,
                          glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    ::Image* image = Rect(name, parent, anchor, offset, size)->gameObject()->AddComponent<::Image>();
    image->SetSprite(sprite);
    return image;
}

Text* UIFactory::Label(const std::string& name, Transform& parent, const std::string& text, int fontSize,
                       glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, std::optional<Color> colour) {
    Text* label = Rect(name, parent, anchor, offset, size)->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(colour ? *colour : InkUnder(parent));
    label->SetRaycastTarget(false);
    return label;
}

Color UIFactory::InkUnder(const Transform& parent) {
    // Below half opaque a sprite lets through more of what lies under it than it shows of itself.
    constexpr float kOpaqueEnough = 0.5f;
    const SpriteCatalogue* sprites = SpriteCatalogue::Installed();
    if (!sprites) return Ink::kLight;
    for (const Transform* at = &parent; at; at = at->parent()) {
        const ::Image* image = at->gameObject()->GetComponent<::Image>();
        const SpriteEntry* entry = image ? sprites->Find(image->sprite()) : nullptr;
        if (!entry) continue;
        const Color drawn = entry->fill * image->color();
        if (drawn.a >= kOpaqueEnough) return Ink::On(drawn);
    }
    return Ink::kLight;
}

Button* UIFactory::ButtonAt(const std::string& name, Transform& parent, const std::string& sprite,
                            const std::string& caption, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    ::Image* background = ImageAt(name, parent, sprite, anchor, offset, size);
    ::Button* button = background->gameObject()->AddComponent<::Button>();
    if (!caption.empty()) {
        Transform& self = background->transform();
        Label("text", self, caption, static_cast<int>(size.y * 0.45f), {0.5f, 0.5f}, {0, 0}, size);
    }
    return button;
}

Slider* UIFactory::Switch(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 offset) {
    ::Image* track = ImageAt(name, parent, "switch_track", anchor, offset, {160, 70});
    Slider* slider = track->gameObject()->AddComponent<Slider>();
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    ImageAt("handle", track->transform(), "switch_knob", {0.5f, 0.5f}, {0, 0}, {64, 64});
    return slider;
}

GameObject* UIFactory::Panel(const std::string& name, Transform& parent, const std::string& cardSprite,
                             glm::vec2 cardSize) {
    RectTransform* dimmer = Fill(name, parent);
    ::Image* shade = dimmer->gameObject()->AddComponent<::Image>();
    shade->SetSprite("dimmer");
    shade->SetColor({0, 0, 0, 0.6f});
    ImageAt("card", dimmer->transform(), cardSprite, {0.5f, 0.5f}, {0, 0}, cardSize);
    dimmer->gameObject()->SetActive(false);
    return dimmer->gameObject();
}
