/*
 * Checks how a picture's size and slice border are read from SVG text and PNG headers, and how
 * SpriteLibrary hands out pictures by name. The reader tests pass strings straight to ReadSvgInfo
 * and ReadPngInfo. The library tests share a fixture that writes a small tree of SVG files before
 * each test; each test then opens its own library on that root. Handles are the link between
 * calls: loading, changing borders and replacing pixels must all lead back to the same entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/render/ImageInfo.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

struct SvgCase {
    const char* name;
    const char* text;
    float w, h;
    // The order is left, bottom, right, top, as the CSS row shows: "1 2 3 4" (top, right, bottom,
    // left) becomes {4, 3, 2, 1}.
    SliceBorder border;
};

TEST(RenderImageInfo, SvgNativeSizeAndBorder) {
    // Expected sizes are in pixels. Points convert at 96 to 72, so 72pt is 96. A viewBox gives its
    // third and fourth numbers, and a lone width of 60 with a 30 by 40 box gives a height of 60 *
    // 40 / 30 = 80. Most rows have no closing tag, since the opening one is enough.
    const SvgCase cases[] = {
        {"plain",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="48"></svg>)",
         96,
         48,
         {}},
        {"px units and prolog",
         "<?xml version=\"1.0\"?>\n<!-- ball -->\n<svg width='64px' height=\"32px\">",
         64,
         32,
         {}},
        {"viewBox only", R"(<svg viewBox="0 0 120 80">)", 120, 80, {}},
        {"viewBox with commas", R"(<svg viewBox="10,10,50,25">)", 50, 25, {}},
        {"percent falls back to viewBox",
         R"(<svg width="100%" height="100%" viewBox="0 0 30 40">)",
         30,
         40,
         {}},
        {"width only keeps box aspect", R"(<svg width="60" viewBox="0 0 30 40">)", 60, 80, {}},
        {"points", R"(<svg width="72pt" height="36pt">)", 96, 48, {}},
        {"svg: prefix", R"(<svg:svg width="10" height="20">)", 10, 20, {}},
        {"one border for all",
         R"(<svg width="100" height="60" data-border="12">)",
         100,
         60,
         {12, 12, 12, 12}},
        {"two borders",
         R"(<svg width="100" height="60" data-border="10 20">)",
         100,
         60,
         {20, 10, 20, 10}},
        {"css order top right bottom left",
         R"(<svg width="100" height="60" data-border="1 2 3 4">)",
         100,
         60,
         {4, 3, 2, 1}},
        {"negative border ignored",
         R"(<svg width="100" height="60" data-border="-4">)",
         100,
         60,
         {}},
        {"attribute named like width ignored",
         R"(<svg stroke-width="3" width="7" height="9">)",
         7,
         9,
         {}},
    };
    for (const SvgCase& c : cases) {
        auto info = ReadSvgInfo(c.text);
        ASSERT_TRUE(info) << c.name;
        EXPECT_NEAR(info->width, c.w, 1e-3) << c.name;
        EXPECT_NEAR(info->height, c.h, 1e-3) << c.name;
        EXPECT_EQ(info->border, c.border) << c.name;
    }
}

TEST(RenderImageInfo, SvgWithoutSizeIsRejected) {
    // A percentage needs a viewBox to fall back on, a zero side is no size, and em is not a unit
    // the reader converts. The last two texts end inside a tag and a comment, where the scan has
    // to give up.
    const char* bad[] = {
        "",
        "<html width=\"10\" height=\"10\">",
        R"(<svg width="100%" height="100%">)",
        R"(<svg width="0" height="10">)",
        R"(<svg width="10em" height="10">)",
        R"(<svg width="10" height="10)",  // unterminated
        "<!-- never closed",
    };
    for (const char* text : bad) EXPECT_FALSE(ReadSvgInfo(text)) << text;
}

TEST(RenderImageInfo, PngSizeFromHeader) {
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    // The 24 bytes are the signature (8), chunk length (4), chunk type (4), width (4) and height
    // (4), big-endian: 0x012c is 300 and 0x50 is 80.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x2c\0\0\0\x50", 24);
    auto info = ReadPngInfo(png);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, ImageFormat::Png);
    EXPECT_EQ(info->width, 300);
    EXPECT_EQ(info->height, 80);
    // Twenty bytes end just before the height.
    EXPECT_FALSE(ReadPngInfo(png.substr(0, 20)));
    // Only the first six bytes change, so the size is still there and the signature alone causes
    // the refusal.
    EXPECT_FALSE(ReadPngInfo("GIF89a" + png.substr(6)));
}

class SpriteLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = temp_.Path();
        std::filesystem::create_directories(root_ / "UI");
        std::filesystem::create_directories(root_ / "Style_WallPaper");
        Write("UI/Ball_1_3.svg", R"(<svg width="80" height="80" data-border="0"></svg>)");
        Write("UI/Frame_btn.svg", R"(<svg width="200" height="90" data-border="30"></svg>)");
        Write("UI/Broken.svg", "not a picture");
        Write("Style_WallPaper/Style1_WallPaper.svg", R"(<svg viewBox="0 0 720 1280"></svg>)");
        // A valid picture beside the atlas folders, so that loading "../secret" from UI fails
        // because of its name and not for want of a file.
        Write("secret.svg", R"(<svg width="1" height="1"></svg>)");
    }
    void Write(const std::string& rel, const std::string& text) {
        // The folder must already exist, as a file stream does not create it. The temporary stream
        // closes at the end of the statement, so the text is on disk before a library reads it.
        std::ofstream(root_ / rel) << text;
    }

    tubesort_test::TempDir temp_{"tubesort-sprites"};
    std::filesystem::path root_;
};

TEST_F(SpriteLibraryTest, FindsAtlasSpritesAndTexturesWithTheirSizes) {
    SpriteLibrary lib(root_.string());
    SpriteHandle ball = lib.LoadSprite("UI", "Ball_1_3");
    SpriteHandle frame = lib.LoadSprite("UI", "Frame_btn");
    SpriteHandle wall = lib.LoadTexture("Style_WallPaper/Style1_WallPaper");
    ASSERT_TRUE(ball && frame && wall);
    EXPECT_NE(ball, frame);
    EXPECT_EQ(lib.LoadSprite("UI", "Ball_1_3"), ball);  // cached, same handle
    EXPECT_EQ(lib.NativeSize(ball), (Vec2{80, 80}));
    EXPECT_EQ(lib.NativeSize(wall), (Vec2{720, 1280}));
    EXPECT_EQ(lib.Get(frame)->info.border, (SliceBorder{30, 30, 30, 30}));
    EXPECT_EQ(lib.Get(wall)->atlas, "");
    // A default handle has size zero, and a number that was never handed out gives a null entry.
    EXPECT_EQ(lib.NativeSize({}), (Vec2{0, 0}));
    EXPECT_EQ(lib.Get({999}), nullptr);
}

TEST_F(SpriteLibraryTest, BordersSetInCodeOverrideThePicture) {
    SpriteLibrary lib(root_.string());
    // No sprite has been loaded yet: SetBorder finds the picture itself, and the later LoadSprite
    // calls see the new border.
    EXPECT_TRUE(lib.SetBorder("UI", "Ball_1_3", {1, 2, 3, 4}));
    EXPECT_TRUE(lib.SetBorder("UI", "Frame_btn", {24, 24, 24, 0}));
    EXPECT_FALSE(lib.SetBorder("UI", "Nothing", {1, 1, 1, 1}));
    EXPECT_EQ(lib.Get(lib.LoadSprite("UI", "Ball_1_3"))->info.border, (SliceBorder{1, 2, 3, 4}));
    EXPECT_EQ(lib.Get(lib.LoadSprite("UI", "Frame_btn"))->info.border,
              (SliceBorder{24, 24, 24, 0}));
}

TEST_F(SpriteLibraryTest, MadePicturesNeedMatchingBytesAndKeepTheirHandle) {
    SpriteLibrary lib(root_.string());
    LogCapture log;
    EXPECT_FALSE(lib.SetPixels("qr", 3, 3, std::vector<uint8_t>(3 * 3 * 4 - 1)));
    // Zero bytes would match 0 * 3 * 4, so the empty side has to be refused on its own account.
    EXPECT_FALSE(lib.SetPixels("qr", 0, 3, {}));
    EXPECT_TRUE(log.Contains("@qr"));
    EXPECT_FALSE(lib.GetPixels("qr"));
    SpriteHandle qr = lib.SetPixels("qr", 3, 2, std::vector<uint8_t>(3 * 2 * 4, 255));
    ASSERT_TRUE(qr);
    // Copied out, since the next SetPixels changes the entry behind the same handle. The version
    // is what tells the new pixels from the old.
    uint32_t first = lib.Get(qr)->version;
    EXPECT_EQ(lib.SetPixels("qr", 5, 5, std::vector<uint8_t>(5 * 5 * 4, 0)), qr);
    EXPECT_NE(lib.Get(qr)->version, first);
    EXPECT_EQ(lib.NativeSize(qr), (Vec2{5, 5}));
    EXPECT_EQ(lib.GetPixels("qr"), qr);
    EXPECT_FALSE(lib.LoadSprite("UI", "qr"));  // made pictures live apart from the atlas
}

TEST_F(SpriteLibraryTest, MissingOrUnsafeNamesGiveTheNullHandle) {
    SpriteLibrary lib(root_.string());
    const std::pair<const char*, const char*> misses[] = {
        {"UI", "Ball_9_9"},                          // no such file
        {"UI", "Broken"},                            // a file without a size
        {"UI", "../secret"},                         // outside the atlas folder
        {"..", "secret"},    {"Other", "Ball_1_3"},  // wrong atlas
    };
    for (auto [atlas, name] : misses)
        EXPECT_FALSE(lib.LoadSprite(atlas, name)) << atlas << "/" << name;
    EXPECT_FALSE(lib.LoadTexture("/etc/passwd"));
    // Failed lookups leave no entry behind.
    EXPECT_EQ(lib.Count(), 0u);
}

}  // namespace
}  // namespace engine
