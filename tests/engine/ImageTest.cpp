// Images: fill amount limits, fill origins, native sizes from the sprite table or a given size, and the
// aspect-preserving draw rect.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "common/UIFixture.h"
#include "platform/engine/Log.h"

namespace {

// Each test builds one image under the fixture's root, drives its setters and reads the outcome
// back through the getters or the rect. Sizes known by sprite name come from a provider installed
// through a static call on Image, so a test that needs them installs its own before asking. A
// refused size is checked by the false return and, for an unknown sprite or a negative size, by
// the size delta staying as it was.
class ImageTest : public UIFixture {};

TEST_F(ImageTest, FillAmountIsClampedToZeroToOne) {
    const struct {
        float set, expected;
    } cases[] = {{-0.5f, 0}, {0.3f, 0.3f}, {1.7f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    Image* image = MakeImage("bar", root(), 0, 0, 10, 10);
    LogCapture log;
    for (const auto& c : cases) {
        image->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.expected) << c.set;
    }
    // Only the NaN case may log this; -0.5 and 1.7 are clamped without that message.
    EXPECT_EQ(log.Count("not a number"), 1u);
}

TEST_F(ImageTest, ChangingTheFillMethodDropsAnOriginItDoesNotHave) {
    Image* image = MakeImage("bar", root(), 0, 0, 10, 10);
    image->SetFillMethod(FillMethod::Radial360);
    image->SetFillOrigin(Image::kRadialLeft);
    image->SetFillMethod(FillMethod::Horizontal);
    EXPECT_EQ(image->fillOrigin(), 0);
    image->SetFillOrigin(Image::kOriginRight);
    // The number stored for the right origin also stands for the top one, so it survives this
    // change of method.
    image->SetFillMethod(FillMethod::Vertical);
    EXPECT_EQ(image->fillOrigin(), Image::kOriginTop) << "an origin the method has is kept";
}

TEST_F(ImageTest, SetNativeSizeTakesTheSpritesSizeAndClosesTheAnchors) {
    const std::map<std::string, glm::vec2> table{{"win_text", {640, 180}}};
    Image::SetSpriteSizeProvider([&](const std::string& s) -> std::optional<glm::vec2> {
        auto it = table.find(s);
        return it == table.end() ? std::nullopt : std::optional(it->second);
    });
    Image* image = MakeImage("title", root(), 0, 0, 10, 10);
    RectTransform* rt = image->rectTransform();
    // With the anchors apart, the parent's size adds to the size delta. Closing them makes the
    // delta alone the size, here 640 by 180.
    rt->SetAnchors({0.5f, 0.5f}, {1, 1});

    LogCapture log;
    EXPECT_FALSE(image->SetNativeSize()) << "no sprite";
    image->SetSprite("missing");
    EXPECT_FALSE(image->SetNativeSize());
    EXPECT_EQ(log.Count("'missing' has no known size"), 1u);
    EXPECT_EQ(rt->sizeDelta(), glm::vec2(10, 10)) << "an unknown sprite leaves the rect alone";

    image->SetSprite("win_text");
    ASSERT_TRUE(image->SetNativeSize());
    EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
    EXPECT_EQ(rt->screenRect().size(), glm::vec2(640, 180));

    ASSERT_TRUE(image->SetNativeSize(glm::vec2(32, 48)));
    EXPECT_EQ(rt->screenRect().size(), glm::vec2(32, 48));
    EXPECT_FALSE(image->SetNativeSize(glm::vec2(-1, 5)));
    EXPECT_EQ(rt->sizeDelta(), glm::vec2(32, 48));
}

TEST_F(ImageTest, PreserveAspectLetterboxesTheSpriteInsideItsRect) {
    Image::SetSpriteSizeProvider([](const std::string&) { return std::optional(glm::vec2(50, 50)); });
    Image* image = MakeImage("icon", root(), 0, 0, 200, 100);
    image->SetSprite("icon");
    EXPECT_EQ(image->drawRect(), (Rect{0, 0, 200, 100})) << "stretched by default";
    image->SetPreserveAspect(true);
    // The 50 by 50 sprite scales by min(200/50, 100/50) = 2 to 100 by 100, and the spare 100 of
    // width is split, 50 on each side.
    EXPECT_EQ(image->drawRect(), (Rect{50, 0, 100, 100}));
}

}  // namespace
