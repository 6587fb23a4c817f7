// UIFactory.h -- builds UI elements the way the scene builders lay them out: by anchor point and size in
// reference pixels (1080 x 1920), each object named after the field that references it.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "platform/engine/Color.h"

class Button;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
class Transform;

// Anchor points as fractions of the parent's rect, as the builders place their elements.
struct Anchor {
    static constexpr glm::vec2 kTop{0.5f, 1.0f};
    static constexpr glm::vec2 kCentre{0.5f, 0.5f};
    static constexpr glm::vec2 kBottom{0.5f, 0.0f};
    static constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
    static constexpr glm::vec2 kTopRight{1.0f, 1.0f};
};

class UIFactory {
public:
    // A root canvas drawn in `sortingOrder` (negative: behind the 3D scene).
    static RectTransform* RootCanvas(const std::string& name, int sortingOrder);
    // An empty rect anchored at `anchor` (0..1 of the parent), centred `offset` pixels away, of `size`.
    static RectTransform* Rect(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 offset,
                               glm::vec2 size);
    // A rect that fills its parent.
    static RectTransform* Fill(const std::string& name, Transform& parent);
    static ::Image* ImageAt(const std::string& name, Transform& parent, const std::string& sprite,
                            glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
    // A text; without `colour` it takes the ink that reads on the sprite it lies on (InkUnder).
    static Text* Label(const std::string& name, Transform& parent, const std::string& text, int fontSize,
                       glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                       std::optional<Color> colour = std::nullopt);
    // Ink::On the fill of the nearest image at or above `parent` that is drawn mostly opaque (its sprite's
    // fill times its colour); white where there is none or no sprite catalogue is installed.
    static Color InkUnder(const Transform& parent);
    // A button with a background sprite and, when `caption` is not empty, a centred label child "text".
    static ::Button* ButtonAt(const std::string& name, Transform& parent, const std::string& sprite,
                              const std::string& caption, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
    // A button on a wide sprite whose glyph the renderer draws at its left (WideGlyph), with its caption
    // "text" in the room right of the glyph, so the two never overlap.
    static ::Button* IconButtonAt(const std::string& name, Transform& parent, const std::string& sprite,
                                  const std::string& caption, glm::vec2 anchor, glm::vec2 offset,
                                  glm::vec2 size, int fontSize);
    // A label in the room right of the glyph of an icon button of `buttonSize`, `y` above its middle.
    static Text* IconLabel(const std::string& name, Transform& button, glm::vec2 buttonSize,
                           const std::string& text, int fontSize, float y, float height);
    // A 0..1 slider used as an on/off switch: a grey track that fills green from the left as the value
    // rises and a knob that slides from the left end (off) to the right end (on). The switch shows the value;
    // presses go through it to the control it sits on.
    static Slider* Switch(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 offset);
    // A button that sells a product: `title` at its top, `detail` (what it holds, may be empty) under it and
    // `price` on a tag at its bottom, each a label of its own ("title", "detail", "price").
    static ::Button* ProductButton(const std::string& name, Transform& parent, const std::string& sprite,
                                   const std::string& title, const std::string& detail,
                                   const std::string& price, glm::vec2 anchor, glm::vec2 offset,
                                   glm::vec2 size);
    // The labels of ProductButton laid onto `face`, a rect `size` large (the button itself, or one of its
    // faces when the button sells one of two products).
    static void ProductLabels(Transform& face, glm::vec2 size, const std::string& title,
                              const std::string& detail, const std::string& price);
    // A panel: a full-screen dimmer with a centred card of `cardSize`; returns the dimmer (hidden).
    static GameObject* Panel(const std::string& name, Transform& parent, const std::string& cardSprite,
                             glm::vec2 cardSize);
};
