// The boot step, the persistent canvas and the banner strip's size.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "scenes/BootSceneBuilder.h"
#include "screens/BannerUI.h"
#include "screens/DontDestroyCanvas.h"

namespace {

// Checks where the boot scene leads and what survives it, then how the banner strip is sized.
// Boot() loads scene 0, runs a few frames and returns the build index that is then active. The
// engine lives for a whole test, so a second Boot() acts as a later launch that finds the saved
// keys and the persistent objects of the first. The banner tests make their own engine and set the
// device model and screen size before adding the component, then put both back.
class BootTest : public ::testing::Test {
protected:
    BootTest() {
        // Only the boot scene has content; the map and the first level are empty because the tests
        // look only at which index was reached.
        engine.scenes().Register(0, "Boot", [] { BootSceneBuilder().Build(); });
        engine.scenes().Register(2, "LevelMap", [] {});
        engine.scenes().Register(3, "Level1", [] {});
    }
    int Boot() {
        engine.LoadSceneNow(0);
        for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
        return SceneManager::GetActiveScene().buildIndex;
    }
    int Alive(const std::string& name) {
        int count = 0;
        // Objects that are listed but no longer alive are left out, so a duplicate that was
        // destroyed does not count.
        for (const auto& object : engine.objects())
            if (object->name == name && object->IsAlive()) ++count;
        return count;
    }
    Engine engine;
};

TEST_F(BootTest, AFirstLaunchOpensTheFirstLevelAndEveryLaterOneTheMap) {
    EXPECT_EQ(Boot(), 3);
    EXPECT_EQ(engine.store().GetInt("LevelIndex"), 3);
    // An index other than 3 would show up if the second boot wrote the first-launch value again.
    engine.store().SetInt("LevelIndex", 9);
    engine.store().SetInt("noadsDaily_showed", 1);
    EXPECT_EQ(Boot(), 2);
    EXPECT_EQ(engine.store().GetInt("LevelIndex"), 9) << "a saved index is kept";
    // The default of -1 tells a flag reset to 0 from a key that is absent.
    EXPECT_EQ(engine.store().GetInt("noadsDaily_showed", -1), 0);
}

TEST_F(BootTest, TheFirstPersistentCanvasAndSettingsPanelStayAndAreNotDoubled) {
    Boot();
    DontDestroyCanvas* first = DontDestroyCanvas::Instance();
    ASSERT_NE(first, nullptr);
    Boot();
    EXPECT_EQ(DontDestroyCanvas::Instance(), first);
    EXPECT_EQ(Alive("DontDestroyCanvas"), 1);
    EXPECT_EQ(Alive("SettingsManager"), 1) << "the shared settings panel is built once";
}

TEST(BannerUITest, TheStripIsATenthOfAPhoneScreenAndAThirteenthOfAnIPad) {
    const struct {
        const char* model;
        int screenHeight;
        float strip;
    } cases[] = {{"iPad13,4", 2048, 2048 / 13.0f}, {"Pixel 7", 1920, 192.0f}, {"iPhone14,2", 2532, 253.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        Engine engine;
        // Model and screen size come before AddComponent, since the strip is measured right after
        // it with no frame run in between.
        setenv("HOOKLE_DEVICE_MODEL", c.model, 1);
        Screen::SetSize(1080, c.screenHeight);
        RectTransform* strip = RectTransform::Create("banner");
        strip->gameObject()->AddComponent<Image>();
        strip->gameObject()->AddComponent<BannerUI>();
        EXPECT_FLOAT_EQ(strip->sizeDelta().y, c.strip);
        // The strip sits at half its own height: 192 high on the Pixel 7 gives 96.
        EXPECT_FLOAT_EQ(strip->anchoredPosition().y, c.strip / 2);
        EXPECT_EQ(BannerUI::instance->witdh, 1080);
    }
    // The environment variable and the screen size outlive this test's engine and would otherwise
    // leak into later tests.
    unsetenv("HOOKLE_DEVICE_MODEL");
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
}

// The canvas keeps the reference width whatever the window: a strip sized in the window's pixels would cover
// half the width of a 540-pixel window. It spans the canvas and is a tenth of the screen high.
TEST(BannerUITest, TheStripSpansTheCanvasOnAWindowSmallerThanTheReference) {
    Engine engine;
    setenv("HOOKLE_DEVICE_MODEL", "Pixel 7", 1);
    Screen::SetSize(540, 960);
    RectTransform* strip = RectTransform::Create("banner");
    strip->gameObject()->AddComponent<Image>();
    strip->gameObject()->AddComponent<BannerUI>();
    EXPECT_FLOAT_EQ(strip->sizeDelta().x, 1080.0f);
    // A tenth of 960 is 96 window pixels, and the canvas is 1080 / 540 = 2 times as wide as the
    // window, which gives 192 canvas units.
    EXPECT_FLOAT_EQ(strip->sizeDelta().y, 192.0f);
    EXPECT_FLOAT_EQ(strip->anchoredPosition().y, 96.0f);
    unsetenv("HOOKLE_DEVICE_MODEL");
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
}

}  // namespace
