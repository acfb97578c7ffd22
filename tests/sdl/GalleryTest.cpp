// The developer scene "gallery" as a player meets it: it loads every picture
// it names, runs for a few hundred frames, answers taps where its widgets are
// drawn, and paints its balls where its layout puts them.

#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlOffscreenBackend.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

// The gallery belongs to the tubesort program, not to a library; its one
// source file is compiled into this test as it is.
#include "app/scenes/Gallery.cpp"

using namespace engine;

namespace {

struct GalleryFixture : ::testing::Test {
    GalleryFixture() {
        DriverOptions options;
        auto backend = std::make_unique<SdlOffscreenBackend>(720, 1280);
        offscreen = backend.get();
        options.backend = std::move(backend);
        driver = std::make_unique<Driver>(std::move(options));
        game::RegisterGalleryScene(driver->GetEngine());
        driver->LoadScene("gallery");
        driver->Step(2);
    }
    // Where an object's centre is drawn, canvas pixels.
    Vec2 CentreOf(std::string_view path) {
        Ref<GameObject> o = driver->Find(path);
        EXPECT_TRUE(o) << path;
        Rect r = o->GetComponent<RectTransform>()->GetCanvasRect();
        return {r.CenterX(), r.CenterY()};
    }

    LogCapture log;  // made first: sees the scene load
    std::unique_ptr<Driver> driver;
    SdlOffscreenBackend* offscreen = nullptr;
};

TEST_F(GalleryFixture, LoadsEveryPictureAndRunsQuietly) {
    driver->Step(300);
    for (const LogLine& line : log.GetLines()) {
        EXPECT_NE(line.level, LogLevel::Warning) << line.Text();
        EXPECT_NE(line.level, LogLevel::Error) << line.Text();
    }
    Ref<ScrollList> list = driver->Find("Gallery/LevelFrame/List")->GetComponent<ScrollList>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetItemCount(), game::kGalleryListItems);
    // It opens on the current level, with cells for a few rows only.
    EXPECT_TRUE(list->IsItemVisible(44));
    EXPECT_LE(list->GetCellCount(), 5u * 5u);
}

TEST_F(GalleryFixture, WidgetsAnswerTapsWhereTheyAreDrawn) {
    Ref<Toggle> balls = driver->Find("Gallery/Dialog/Tabs/Balls")->GetComponent<Toggle>();
    Ref<Toggle> walls = driver->Find("Gallery/Dialog/Tabs/Walls")->GetComponent<Toggle>();
    ASSERT_TRUE(balls->IsOn());
    driver->Click(CentreOf("Gallery/Dialog/Tabs/Walls"));
    EXPECT_TRUE(walls->IsOn());
    EXPECT_FALSE(balls->IsOn());

    // The disabled button takes the tap (nothing under it fires) and stays quiet.
    Vec2 locked = CentreOf("Gallery/Buttons/Locked");
    EXPECT_EQ(driver->GetEngine().GetGraphics().HitTest(locked)->GetName(), "Locked");

    Ref<Slider> slider = driver->Find("Gallery/Dialog/Slider")->GetComponent<Slider>();
    Rect track = slider->GetComponent<RectTransform>()->GetCanvasRect();
    driver->Click({track.x + track.width * 0.25f, track.CenterY()});
    EXPECT_NEAR(slider->GetValue(), 23, 1);
    EXPECT_EQ(driver->Find("Gallery/Dialog/Value")->GetComponent<Text>()->GetText(),
              std::to_string(static_cast<int>(slider->GetValue())) + " s");

    Ref<InputField> name = driver->Find("Gallery/Dialog/UserName")->GetComponent<InputField>();
    driver->Click(CentreOf("Gallery/Dialog/UserName"));
    InputEvent typed;
    typed.type = InputEventType::TextInput;
    typed.text = "小明";
    driver->Push(typed);
    driver->Step();
    EXPECT_EQ(name->GetText(), "小明");

    Ref<InputField> password = driver->Find("Gallery/Dialog/Password")->GetComponent<InputField>();
    EXPECT_EQ(password->GetText(), "tube2026");
    EXPECT_EQ(driver->Find("Gallery/Dialog/Password/Text")->GetComponent<Text>()->GetText(),
              "********");
}

TEST_F(GalleryFixture, PaintsTheBallsWhereTheLayoutPutsThem) {
    SdlOffscreen* surface = offscreen->GetSurface();
    ASSERT_TRUE(surface && surface->IsValid());
    surface->Paint(driver->GetEngine().GetGraphics().DrawFrame());
    // Pink, green, purple and teal; the white ball (10) is meant to look like the card.
    for (int color : {1, 4, 7, 12}) {
        std::string path = "Gallery/Balls/Style1/Ball" + std::to_string(color);
        Vec2 c = CentreOf(path);
        // Window pixels run top-down; at 720x1280 they are canvas pixels.
        Color ball = surface->PixelAt(static_cast<int>(c.x), static_cast<int>(1280 - c.y));
        Color card = surface->PixelAt(static_cast<int>(c.x) + 26, static_cast<int>(1280 - c.y));
        float diff =
            std::abs(ball.r - card.r) + std::abs(ball.g - card.g) + std::abs(ball.b - card.b);
        EXPECT_GT(diff, 0.3f) << path << " looks like the card behind it";
    }
}

}  // namespace
