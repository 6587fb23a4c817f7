// UIFactory.cpp -- element construction shared by the screen builders.
#include "scenes/UIFactory.h"

#include <algorithm>

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Ink.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Slider.h"
#include "platform/engine/SpriteCatalogue.h"
#include "platform/engine/Text.h"

// Creates UI objects in layers, each call returning the component its caller goes on to configure.
// Rect and Fill make the bare rectangles, ImageAt and Label put a picture or text on one, and the
// buttons, switch and panel are assembled from those. No state is kept between calls; what links
// the pieces is the parent passed in and the fixed child names, such as "card" and "text". A label
// without a given colour reads the images above it, so a parent must have its sprite and colour
// set before its labels are made.
RectTransform* UIFactory::RootCanvas(const std::string& name, int sortingOrder) {
    RectTransform* rect = RectTransform::Create(name);
    rect->gameObject()->AddComponent<::Canvas>()->SetSortingOrder(sortingOrder);
    return rect;
}

// Both anchors are the same point, so the size delta is the real size, and the centred pivot makes
// the offset run from the anchor to the rect's centre. An element flush with the top edge
// therefore needs an offset of minus half its height.
RectTransform* UIFactory::Rect(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 offset,
                               glm::vec2 size) {
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(offset);
    rect->SetSizeDelta(size);
    return rect;
}

// With the anchors on opposite corners the size delta is added to the parent's size: zero fills it
// exactly and a negative value insets it, which Switch uses for its handle parts.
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
    // The ink is worked out once, here; giving the parent another sprite later doesn't recolour
    // the label.
    label->SetColor(colour ? *colour : InkUnder(parent));
    // Text would otherwise take the press meant for the button beneath it.
    label->SetRaycastTarget(false);
    return label;
}

Color UIFactory::InkUnder(const Transform& parent) {
    // Below half opaque a sprite lets through more of what lies under it than it shows of itself.
    constexpr float kOpaqueEnough = 0.5f;
    const SpriteCatalogue* sprites = SpriteCatalogue::Installed();
    if (!sprites) return Ink::kLight;
    // Climbs from the parent towards the root and stops at the first image that is opaque enough.
    // Objects without an image, and sprites the catalogue doesn't know, are passed over.
    for (const Transform* at = &parent; at; at = at->parent()) {
        const ::Image* image = at->gameObject()->GetComponent<::Image>();
        const SpriteEntry* entry = image ? sprites->Find(image->sprite()) : nullptr;
        if (!entry) continue;
        // Both alphas count: a fill of alpha 1 under an image colour of alpha 0.4 gives 0.4, so
        // the search goes on to what lies behind.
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
        // The font follows the button's height, cut to a whole number: a 128-tall button gets 57.
        // Callers wanting another size pass an empty caption and add their own label.
        Label("text", self, caption, static_cast<int>(size.y * 0.45f), {0.5f, 0.5f}, {0, 0}, size);
    }
    return button;
}

Button* UIFactory::ProductButton(const std::string& name, Transform& parent, const std::string& sprite,
                                 const std::string& title, const std::string& detail,
                                 const std::string& price, glm::vec2 anchor, glm::vec2 offset,
                                 glm::vec2 size) {
    ::Button* button = ButtonAt(name, parent, sprite, "", anchor, offset, size);
    // The button was made with an empty caption, so it has no "text" child beneath these labels.
    ProductLabels(button->transform(), size, title, detail, price);
    return button;
}

// The three parts stack without overlap at any height above 150. On a 260-tall face, measured from
// its top, the title takes 14 to 70, the detail 71 to 181 and the price tag 181 to 247. Changing
// one offset or height means adjusting its neighbours.
void UIFactory::ProductLabels(Transform& face, glm::vec2 size, const std::string& title,
                              const std::string& detail, const std::string& price) {
    const Color ink(0.17f, 0.18f, 0.27f);
    Label("title", face, title, 44, {0.5f, 1.0f}, {0, -42}, {size.x - 20, 56}, ink);
    if (!detail.empty())
        Label("detail", face, detail, 30, {0.5f, 0.5f}, {0, 4}, {size.x - 20, size.y - 150}, ink);
    ::Image* tag =
        ImageAt("priceTag", face, "price_tag", {0.5f, 0.0f}, {0, 46}, {std::min(240.0f, size.x - 30), 66});
    // Keeps the tag from catching presses, so the whole face stays one target.
    tag->SetRaycastTarget(false);
    // Passes no colour, unlike the labels above, so its ink is chosen against the tag's sprite
    // instead of the face's.
    Label("price", tag->transform(), price, 38, {0.5f, 0.5f}, {0, 0}, {220, 60});
}

Button* UIFactory::IconButtonAt(const std::string& name, Transform& parent, const std::string& sprite,
                                const std::string& caption, glm::vec2 anchor, glm::vec2 offset,
                                glm::vec2 size, int fontSize) {
    ::Button* button = ButtonAt(name, parent, sprite, "", anchor, offset, size);
    if (!caption.empty()) IconLabel("text", button->transform(), size, caption, fontSize, 0.0f, size.y);
    return button;
}

Text* UIFactory::IconLabel(const std::string& name, Transform& button, glm::vec2 buttonSize,
                           const std::string& text, int fontSize, float y, float height) {
    // Glyph room and right margin both scale with the height, and the text gets the rest. Were
    // kRoom 1, a 600 x 130 button would give room 130, margin 13, width 457 and centre 58.5, so
    // the text would end at 287, which is 13 short of the right edge. A button too narrow for its
    // height would leave no positive width.
    const float room = WideGlyph::kRoom * buttonSize.y;
    const float margin = 0.1f * buttonSize.y;
    const float width = buttonSize.x - room - margin;
    const float centre = -0.5f * buttonSize.x + room + 0.5f * width;
    return Label(name, button, text, fontSize, Anchor::kCentre, {centre, y}, {width, height});
}

Slider* UIFactory::Switch(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 offset) {
    constexpr glm::vec2 kTrack{160, 70};
    constexpr float kKnob = 60;
    ::Image* track = ImageAt(name, parent, "switch_track", anchor, offset, kTrack);
    // Track, fill and knob each need this turned off: one image left on would swallow presses
    // meant for the row.
    track->SetRaycastTarget(false);
    Slider* slider = track->gameObject()->AddComponent<Slider>();
    RectTransform* fill = Fill("fill", track->transform());
    ::Image* on = fill->gameObject()->AddComponent<::Image>();
    on->SetSprite("switch_on");
    on->SetRaycastTarget(false);
    // The knob's centre travels between the track's two round ends.
    RectTransform* area = Fill("handleArea", track->transform());
    // Narrows the area by one track height, half at either side: 160 - 70 = 90, so it runs from
    // -45 to 45, the centres of the two round ends.
    area->SetSizeDelta({-kTrack.y, 0});
    RectTransform* knob = Fill("handle", area->transform());
    // The height is relative to the 70-tall area: 60 - 70 = -10 leaves a knob 60 tall, with 5 free
    // above and below.
    knob->SetSizeDelta({kKnob, kKnob - kTrack.y});
    ::Image* knobImage = knob->gameObject()->AddComponent<::Image>();
    knobImage->SetSprite("switch_knob");
    knobImage->SetRaycastTarget(false);
    slider->SetFillRect(fill);
    slider->SetHandleRect(knob);
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    // Not a control of its own: the row it sits on takes the presses, so it wears no disabled tint.
    Selectable::ColorBlock colours;
    // Needed because the slider is made non-interactable below, which would otherwise show the
    // disabled colour.
    colours.disabledColor = Color::White();
    slider->SetColors(colours);
    slider->SetInteractable(false);
    return slider;
}

// The card is a child of the dimmer, so showing or hiding the returned object switches both.
// Callers reach the card by its name "card" and can go on filling it while the panel is hidden;
// nothing appears until they activate it.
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
