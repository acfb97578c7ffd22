#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlSprites.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Pictures drawn offscreen from a small asset folder of flat-coloured
// sprites, so pixels can be checked exactly. Needs no display.
class SdlPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = temp_.Path();
        std::filesystem::create_directories(root_ / "UI");
        // A red square, and a frame whose 20 px border is blue around a green middle.
        Write("UI/Red.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
            <rect width="100" height="100" fill="#FF0000"/></svg>)");
        Write("UI/Frame.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" data-border="20">
            <rect width="100" height="100" fill="#0000FF"/><rect x="20" y="20" width="60" height="60" fill="#00FF00"/></svg>)");
        // A left half white, right half black, for flips.
        Write("UI/Half.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
            <rect width="50" height="100" fill="#FFFFFF"/><rect x="50" width="50" height="100" fill="#000000"/></svg>)");
        library_ = std::make_unique<SpriteLibrary>(root_.string());
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel) << text;
    }

    // Paints what `draw` records on a window of the given size, with text in the
    // fonts of `culture` when one is given.
    std::unique_ptr<SdlOffscreen> Paint(int w, int h, const std::function<void(Renderer&)>& draw,
                                        Color clear = Color::Black(),
                                        std::string_view culture = {}) {
        auto off = std::make_unique<SdlOffscreen>(*library_, w, h);
        EXPECT_TRUE(off->IsValid());
        if (!culture.empty()) off->GetText().SetLanguage(culture);
        Renderer r(*library_, off->GetText());
        r.BeginFrame();
        r.SetClearColor(clear);
        draw(r);
        off->Paint(r.EndFrame());
        return off;
    }
    SpriteDraw Sprite(const char* name, Rect rect) {
        SpriteDraw d;
        d.sprite = library_->LoadSprite("UI", name);
        EXPECT_TRUE(d.sprite) << name;
        d.rect = rect;
        return d;
    }
    static bool Near(Color a, Color b, float tol = 0.03f) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol &&
               std::abs(a.b - b.b) <= tol;
    }
    // Pixels in a window rectangle that differ from `background`.
    static int Inked(const SdlOffscreen& off, int x0, int y0, int x1, int y1, Color background) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += !Near(off.PixelAt(x, y), background, 0.1f);
        }
        return n;
    }

    tubesort_test::TempDir temp_{"tubesort-sdl"};
    std::filesystem::path root_;
    std::unique_ptr<SpriteLibrary> library_;
};

TEST_F(SdlPictureTest, LetterboxBarsStayBlackAndTheCanvasTakesItsColour) {
    const Color sky{0.2f, 0.6f, 1.0f, 1};
    struct Case {
        int w, h;
        std::pair<int, int> bar, canvas;  // a window pixel in a bar and one on the canvas
    } cases[] = {
        {900, 1000, {100, 500}, {450, 500}},  // canvas 562.5 wide, bars left and right
        {720, 1600, {360, 100}, {360, 800}},  // bars top and bottom
    };
    for (const Case& c : cases) {
        auto off = Paint(
            c.w, c.h,
            [&](Renderer& r) {
                // Drawn over the whole window, yet it must not spill into the bars.
                r.DrawRect({{-1000, -1000, 3000, 4000}, {}, {1, 1, 0, 1}, 0});
            },
            sky);
        EXPECT_TRUE(Near(off->PixelAt(c.bar.first, c.bar.second), Color::Black()))
            << c.w << "x" << c.h;
        EXPECT_TRUE(Near(off->PixelAt(c.canvas.first, c.canvas.second), {1, 1, 0, 1}))
            << c.w << "x" << c.h;
    }
}

TEST_F(SdlPictureTest, SpritesLandWhereTheCanvasSaysWithTheirTint) {
    // Window 360x640: half scale, canvas (x, y) shows at (x / 2, 640 - y / 2).
    auto off = Paint(360, 640, [&](Renderer& r) {
        r.DrawSprite(Sprite("Red", {100, 100, 200, 200}));  // window x 50..150, y 490..590
        SpriteDraw faded = Sprite("Red", {400, 100, 200, 200});
        faded.color = {1, 1, 1, 0.5f};  // half over black
        r.DrawSprite(faded);
        SpriteDraw tinted = Sprite("Red", {400, 800, 200, 200});
        tinted.color = {0.5f, 1, 1, 1};  // red at half strength
        r.DrawSprite(tinted);
        SpriteDraw flipped = Sprite("Half", {100, 800, 200, 200});
        flipped.flipX = true;
        r.DrawSprite(flipped);
    });
    EXPECT_TRUE(Near(off->PixelAt(100, 540), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(off->PixelAt(40, 540), Color::Black()));  // just left of it
    EXPECT_TRUE(Near(off->PixelAt(250, 540), {0.5f, 0, 0, 1}, 0.05f));
    EXPECT_TRUE(Near(off->PixelAt(250, 190), {0.5f, 0, 0, 1}, 0.05f));
    EXPECT_TRUE(Near(off->PixelAt(70, 190), Color::Black()));  // the flip put black on the left
    EXPECT_TRUE(Near(off->PixelAt(130, 190), {1, 1, 1, 1}));
}

TEST_F(SdlPictureTest, NineSliceKeepsBordersAndRotationTurnsAboutThePivot) {
    auto off = Paint(720, 1280, [&](Renderer& r) {
        SpriteDraw panel = Sprite("Frame", {100, 100, 500, 200});  // window x 100..600, y 980..1180
        panel.sliced = true;
        r.DrawSprite(panel);
        // A 300x40 bar turned a quarter about its own centre becomes 40 wide, 300 high.
        SpriteDraw bar = Sprite("Red", {210, 600, 300, 40});
        bar.transform = Affine2::RotateAbout({360, 620}, 90);
        r.DrawSprite(bar);
    });
    EXPECT_TRUE(
        Near(off->PixelAt(110, 1080), {0, 0, 1, 1}));  // border 20 px wide: still blue at 10 px
    EXPECT_TRUE(Near(off->PixelAt(130, 1080), {0, 1, 0, 1}));  // and green just past 20 px
    EXPECT_TRUE(Near(off->PixelAt(590, 1080), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(off->PixelAt(350, 990), {0, 0, 1, 1}));    // top border
    EXPECT_TRUE(Near(off->PixelAt(360, 520), {1, 0, 0, 1}));    // far up the turned bar
    EXPECT_TRUE(Near(off->PixelAt(250, 660), Color::Black()));  // where the unturned bar would be
}

// An L of two colours on a 3x2 grid of cells: red down the left column, green
// along the bottom row, the rest empty. No turn or mirror maps it onto itself,
// so a picture turned or flipped the wrong way shows.
TEST_F(SdlPictureTest, TurnedAndMirroredPicturesShowEveryCellWhereItBelongs) {
    Write("UI/L.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">
        <rect width="40" height="80" fill="#FF0000"/><rect x="40" y="40" width="80" height="40" fill="#00FF00"/></svg>)");
    library_ = std::make_unique<SpriteLibrary>(root_.string());
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, back = Color::Black();
    const Color cells[2][3] = {{red, back, back}, {red, green, green}};  // rows top-down
    // Turned about their centres; the odd one lands on whole pixels only when turned a quarter.
    const Rect rects[] = {{240, 560, 240, 160}, {241, 561, 239, 159}};
    for (const Rect& rect : rects) {
        const Vec2 pivot{rect.CenterX(), rect.CenterY()};
        const double cellW = rect.width / 3, cellH = rect.height / 2;
        for (float degrees : {0.0f, 90.0f, -90.0f, 180.0f, 270.0f, 30.0f, -45.0f}) {
            for (bool mirror : {false, true}) {
                auto off = Paint(720, 1280, [&](Renderer& r) {
                    SpriteDraw d = Sprite("L", rect);
                    d.transform = Affine2::RotateAbout(pivot, degrees);
                    if (mirror) {
                        d.transform = d.transform * Affine2::Translate(pivot.x, pivot.y) *
                                      Affine2::Scale(-1, 1) *
                                      Affine2::Translate(-pivot.x, -pivot.y);
                    }
                    r.DrawSprite(d);
                });
                std::string what = std::to_string(static_cast<int>(degrees)) + " degrees" +
                                   (mirror ? ", mirrored" : "") + ", " +
                                   std::to_string(static_cast<int>(rect.width)) + " wide";
                // Every third window pixel, back through the turn (and mirror) to the cell it
                // shows; pixels near a cell's edge may sample either side and are skipped.
                const double turn = -degrees * 3.14159265358979 / 180;
                int wrong = 0, checked = 0;
                std::string first;
                for (int y = 440; y < 840; y += 3) {
                    for (int x = 160; x < 560; x += 3) {
                        double cx = x + 0.5 - pivot.x, cy = (1280 - (y + 0.5)) - pivot.y;
                        double lx = cx * std::cos(turn) - cy * std::sin(turn);
                        double ly = cx * std::sin(turn) + cy * std::cos(turn);
                        if (mirror) lx = -lx;
                        double fromLeft = lx + rect.width / 2, fromTop = rect.height / 2 - ly;
                        double col = std::floor(fromLeft / cellW),
                               row = std::floor(fromTop / cellH);
                        double inX = fromLeft - col * cellW, inY = fromTop - row * cellH;
                        bool inside = col >= 0 && col < 3 && row >= 0 && row < 2;
                        bool nearEdge = inX < 3 || inX > cellW - 3 || inY < 3 || inY > cellH - 3;
                        bool nearBox = col >= -1 && col <= 3 && row >= -1 && row <= 2;
                        if (nearEdge && nearBox) continue;
                        Color want =
                            inside ? cells[static_cast<int>(row)][static_cast<int>(col)] : back;
                        ++checked;
                        if (!Near(off->PixelAt(x, y), want, 0.1f) && !wrong++) {
                            first = std::to_string(x) + "," + std::to_string(y);
                        }
                    }
                }
                EXPECT_GT(checked, 10000) << what;
                EXPECT_EQ(wrong, 0) << what << "; first wrong window pixel " << first;
                if (std::fmod(degrees, 90.0f) != 0) continue;
                // Turned a quarter, the picture covers exactly its turned rectangle.
                bool quarter = std::fmod(degrees, 180.0f) != 0;
                double w = quarter ? rect.height : rect.width,
                       h = quarter ? rect.width : rect.height;
                int x0 = static_cast<int>(std::lround(pivot.x - w / 2));
                int y0 = static_cast<int>(std::lround(1280 - pivot.y - h / 2));
                int x1 = x0 + static_cast<int>(w), y1 = y0 + static_cast<int>(h);
                EXPECT_EQ(Inked(*off, 0, 0, 720, 1280, back), Inked(*off, x0, y0, x1, y1, back))
                    << what << ": ink outside " << x0 << "," << y0 << " - " << x1 << "," << y1;
                // Its corner cells are whole: red (or green) right up to the rectangle's edges.
                int inkedCorners = 0;
                for (auto [x, y] :
                     {std::pair{x0, y0}, {x1 - 1, y0}, {x0, y1 - 1}, {x1 - 1, y1 - 1}})
                    inkedCorners += !Near(off->PixelAt(x, y), back, 0.5f);
                EXPECT_EQ(inkedCorners, 3) << what;
            }
        }
    }
}

// Copies much larger than the window are cut to the part that shows before
// SDL stretches them, which must not change that part.
TEST_F(SdlPictureTest, OversizedPicturesShowTheSamePixelsCutAsWhole) {
    // Soft edges, thin lines and a gradient: any shift of the sampling shows.
    Write("UI/Busy.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="60">
        <defs><linearGradient id="g"><stop offset="0" stop-color="#2040FF"/>
        <stop offset="1" stop-color="#FFD020"/></linearGradient></defs>
        <rect width="90" height="60" fill="url(#g)"/>
        <circle cx="30" cy="25" r="17" fill="#FF3060" fill-opacity="0.7"/>
        <path d="M5 55 L85 8 M10 5 L80 50" stroke="#FFFFFF" stroke-width="1.3"/></svg>)svg");
    library_ = std::make_unique<SpriteLibrary>(root_.string());
    struct Case {
        const char* what;
        int w, h;
        Rect rect;
        float degrees;
        bool flip;
        std::optional<Rect> clip;
    } cases[] = {
        {"plain", 720, 1280, {-900, -1300, 2700, 3100}, 0, false, {}},
        {"flipped", 720, 1280, {-700, -500, 2300, 1900}, 0, true, {}},
        {"turned", 720, 1280, {-800, -300, 2500, 1700}, 90, false, {}},
        {"turned back, flipped", 720, 1280, {-600, -900, 1700, 2900}, -90, true, {}},
        {"letterboxed", 900, 1000, {-900, -1300, 2700, 3100}, 0, false, {}},
        {"in a clip", 720, 1280, {150, 250, 900, 700}, 0, false, Rect{200, 300, 300, 400}},
        {"fractional scale", 1080, 1920, {-333.3f, -517.7f, 1811, 2607}, 0, false, {}},
    };
    for (const Case& c : cases) {
        auto draw = [&](Renderer& r) {
            if (c.clip) r.PushClip(*c.clip);
            SpriteDraw d = Sprite("Busy", c.rect);
            d.flipX = c.flip;
            d.transform = Affine2::RotateAbout({c.rect.CenterX(), c.rect.CenterY()}, c.degrees);
            r.DrawSprite(d);
            if (c.clip) r.PopClip();
        };
        std::unique_ptr<SdlOffscreen> shots[2];
        for (bool cut : {false, true}) {
            auto& off = shots[cut];
            off = std::make_unique<SdlOffscreen>(*library_, c.w, c.h);
            off->GetPainter().SetCutCopies(cut);
            Renderer r(*library_, off->GetText());
            r.BeginFrame();
            draw(r);
            off->Paint(r.EndFrame());
        }
        // Within a few levels: SDL's own stretch drifts by a fraction of a texel
        // over thousands of pixels, which no cut can follow bit for bit; a cut a
        // texel off differs by far more.
        int differ = 0;
        float worst = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                Color a = shots[0]->PixelAt(x, y), b = shots[1]->PixelAt(x, y);
                float d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, d);
                differ += d > 10.5f / 255;
            }
        }
        EXPECT_EQ(differ, 0) << c.what << ": worst " << worst * 255;
    }
}

// A picture scaled to a hundred thousand pixels a side or far more (a runaway
// tween) paints the part that shows, turned or flipped, without SDL stretching
// all of it: past some size a texel is wider than the window.
TEST_F(SdlPictureTest, HugePicturesPaintOnlyWhatShows) {
    const Color white = Color::White(), black = Color::Black();
    struct Case {
        float degrees;
        bool flip;
        // Left and right of the window's centre, or above and below it when turned a quarter.
        Color first, second;
    } cases[] = {
        {0, false, white, black},  {0, true, black, white},    {180, false, black, white},
        {90, false, black, white}, {-90, false, white, black}, {-90, true, black, white},
        {30, false, white, black},
    };
    for (float side : {1e5f, 1e7f, 1e9f}) {
        const Rect rect{360 - side / 2, 640 - side / 2, side, side};
        for (const Case& c : cases) {
            auto off = Paint(720, 1280, [&](Renderer& r) {
                SpriteDraw d = Sprite("Half", rect);
                d.flipX = c.flip;
                d.transform = Affine2::RotateAbout({360, 640}, c.degrees);
                r.DrawSprite(d);
                // A small picture over it still shows.
                r.DrawSprite(Sprite("Red", {600, 1100, 50, 50}));
            });
            std::string what = std::to_string(static_cast<int>(c.degrees)) +
                               (c.flip ? " flipped" : "") + " at " + std::to_string(side);
            bool quarter = c.degrees == 90 || c.degrees == -90;
            std::pair<int, int> first = quarter ? std::pair{360, 400} : std::pair{200, 640};
            std::pair<int, int> second = quarter ? std::pair{360, 880} : std::pair{520, 640};
            EXPECT_TRUE(Near(off->PixelAt(first.first, first.second), c.first)) << what;
            EXPECT_TRUE(Near(off->PixelAt(second.first, second.second), c.second)) << what;
            EXPECT_TRUE(Near(off->PixelAt(625, 155), {1, 0, 0, 1})) << what;
        }
    }
}

TEST_F(SdlPictureTest, TextShowsInBothScriptsAndStaysInsideItsClip) {
    if (!FindGameFont().path.size()) GTEST_SKIP() << "fonts-noto-cjk is not installed";
    TextStyle style;
    style.fontSize = 48;
    style.color = Color::White();
    auto off = Paint(720, 1280, [&](Renderer& r) {
        r.DrawText({{20, 1100, 680, 80}, {}, "Level 12", style});       // window y 100..180
        r.DrawText({{20, 1000, 100, 80}, {}, "\xe4\xbd\xa0", style});   // 你, window y 200..280
        r.DrawText({{220, 1000, 100, 80}, {}, "\xe5\xa5\xbd", style});  // 好
        r.DrawText({{420, 1000, 100, 80}, {}, "\xe9\x97\x9c", style});  // 關 (traditional)
        r.PushClip({0, 0, 720, 700});
        r.DrawText({{20, 800, 680, 80}, {}, "clipped away", style});  // window y 400..480
        r.PopClip();
    });
    EXPECT_GT(Inked(*off, 20, 100, 700, 180, Color::Black()), 400);
    int ni = Inked(*off, 20, 200, 120, 280, Color::Black());
    int hao = Inked(*off, 220, 200, 320, 280, Color::Black());
    int guan = Inked(*off, 420, 200, 520, 280, Color::Black());
    EXPECT_GT(ni, 200);
    EXPECT_GT(hao, 200);
    EXPECT_GT(guan, 200);
    // A missing glyph draws the same empty box for every character; real ones differ.
    EXPECT_NE(ni, hao);
    EXPECT_NE(hao, guan);
    EXPECT_EQ(Inked(*off, 0, 380, 720, 500, Color::Black()), 0);
}

// A screenshot paints with fonts of its own while the window keeps its
// fonts: closing the screenshot's must leave the window's text showing.
TEST_F(SdlPictureTest, TextStillShowsAfterAnotherPictureWithTextCloses) {
    if (!FindGameFont().path.size()) GTEST_SKIP() << "fonts-noto-cjk is not installed";
    TextStyle style;
    style.fontSize = 48;
    auto draw = [&](Renderer& r) { r.DrawText({{20, 1100, 680, 80}, {}, "Level 12", style}); };
    SdlOffscreen window(*library_, 720, 1280);
    Renderer r(*library_, window.GetText());
    r.BeginFrame();
    draw(r);
    window.Paint(r.EndFrame());
    Paint(720, 1280, draw);  // opened and closed
    style.fontSize = 40;     // a size not opened yet, and one already open
    r.BeginFrame();
    draw(r);
    TextStyle big;
    big.fontSize = 48;
    r.DrawText({{20, 900, 680, 80}, {}, "Level 13", big});
    window.Paint(r.EndFrame());
    EXPECT_GT(Inked(window, 20, 100, 700, 180, Color::Black()), 300);
    EXPECT_GT(Inked(window, 20, 300, 700, 380, Color::Black()), 300);
}

TEST_F(SdlPictureTest, AnotherFamilyShowsItsScriptsAndFallsBackForChinese) {
    if (FindGameFont().path.empty() || FindFontFamily("Arial.ttf").path.empty()) {
        GTEST_SKIP() << "fonts missing";
    }
    TextStyle style;
    style.fontSize = 48;
    style.font = "Arial.ttf";  // what the localisation swaps in for other languages
    auto off = Paint(720, 1280, [&](Renderer& r) {
        r.DrawText({{20, 1100, 680, 80},
                    {},
                    "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82",
                    style});                                            // Привет
        r.DrawText({{20, 1000, 100, 80}, {}, "\xe4\xbd\xa0", style});   // 你
        r.DrawText({{220, 1000, 100, 80}, {}, "\xe5\xa5\xbd", style});  // 好
        // Thai and Vietnamese, one character a box so a tofu box would ink them alike.
        r.DrawText({{20, 900, 100, 80}, {}, "\xe0\xb8\x81", style});   // ก
        r.DrawText({{220, 900, 100, 80}, {}, "\xe0\xb8\xa9", style});  // ษ
        r.DrawText({{420, 900, 100, 80}, {}, "\xe1\xbb\x87", style});  // ệ
        r.DrawText({{570, 900, 100, 80}, {}, "\xc6\xb0", style});      // ư
    });
    EXPECT_GT(Inked(*off, 20, 100, 700, 180, Color::Black()), 400);
    int ni = Inked(*off, 20, 200, 120, 280, Color::Black());
    int hao = Inked(*off, 220, 200, 320, 280, Color::Black());
    EXPECT_GT(ni, 200);
    EXPECT_GT(hao, 200);
    EXPECT_NE(ni, hao);  // real glyphs from the game's font, not two identical boxes
    int ko = Inked(*off, 20, 300, 120, 380, Color::Black());
    int so = Inked(*off, 220, 300, 320, 380, Color::Black());
    int e = Inked(*off, 420, 300, 520, 380, Color::Black());
    int u = Inked(*off, 570, 300, 670, 380, Color::Black());
    EXPECT_GT(ko, 100);
    EXPECT_GT(so, 100);
    EXPECT_NE(ko, so);
    EXPECT_GT(e, 50);
    EXPECT_GT(u, 50);
    EXPECT_NE(e, u);
}

TEST_F(SdlPictureTest, OtherLanguagesDrawPlainLabelsInTheFallbackFontAndChineseStillShows) {
    if (FindGameFont().path.empty() || FindFontFamily(kFallbackFontName).path.empty()) {
        GTEST_SKIP() << "fonts missing";
    }
    TextStyle style;  // no family: the label a screen makes in code
    style.fontSize = 48;
    auto off = Paint(
        720, 1280,
        [&](Renderer& r) {
            r.DrawText({{20, 1100, 100, 80}, {}, "\xe0\xb8\x81", style});   // ก
            r.DrawText({{220, 1100, 100, 80}, {}, "\xe0\xb8\xa9", style});  // ษ
            r.DrawText({{20, 1000, 100, 80}, {}, "\xe4\xbd\xa0", style});   // 你
            r.DrawText({{220, 1000, 100, 80}, {}, "\xe5\xa5\xbd", style});  // 好
        },
        Color::Black(), "th-TH");
    int ko = Inked(*off, 20, 100, 120, 180, Color::Black());
    int so = Inked(*off, 220, 100, 320, 180, Color::Black());
    int ni = Inked(*off, 20, 200, 120, 280, Color::Black());
    int hao = Inked(*off, 220, 200, 320, 280, Color::Black());
    EXPECT_GT(ko, 100);
    EXPECT_NE(ko, so);  // real Thai letters, not two boxes
    EXPECT_GT(ni, 200);
    EXPECT_NE(ni, hao);
}

TEST(SdlText, BuiltInFallbackFontIsFreeSerifAndTraditionalChineseItsOwnFace) {
    FontFile fallback = FindFontFamily(kFallbackFontName);
    if (fallback.path.empty()) GTEST_SKIP() << "no fonts";
    EXPECT_NE(fallback.path.find("FreeSerif"), std::string::npos)
        << fallback.path << " (scripts/deps.sh installs fonts-freefont-ttf)";
    FontFile simplified = FindGameFont("zh-CN");
    FontFile traditional = FindGameFont("zh-TW");
    if (simplified.path.empty()) GTEST_SKIP() << "fonts-noto-cjk is not installed";
    EXPECT_FALSE(simplified.path == traditional.path && simplified.index == traditional.index);
    EXPECT_EQ(FindGameFont("en-US").index, simplified.index);
}

TEST_F(SdlPictureTest, PicturesMadeAtRunTimeShowTheirPixelsAndTheirUpdates) {
    // 2x2: red, green on top; blue, white below. Hard edges, like a QR code.
    std::vector<uint8_t> pixels = {255, 0, 0,   255, 0,   255, 0,   255,
                                   0,   0, 255, 255, 255, 255, 255, 255};
    SpriteHandle code = library_->SetPixels("qr", 2, 2, pixels, false);
    ASSERT_TRUE(code);
    auto draw = [&](Rect uv) {
        return Paint(720, 1280, [&](Renderer& r) {
            SpriteDraw d;
            d.sprite = code;
            d.rect = {100, 100, 200, 200};  // window x 100..300, y 980..1180
            d.uvRect = uv;
            r.DrawSprite(d);
        });
    };
    auto whole = draw({0, 0, 1, 1});
    EXPECT_TRUE(
        Near(whole->PixelAt(105, 985), {1, 0, 0, 1}));  // top-left quadrant, even at its edge
    EXPECT_TRUE(Near(whole->PixelAt(295, 985), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(whole->PixelAt(105, 1175), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(whole->PixelAt(295, 1175), {1, 1, 1, 1}));
    // The top-right quarter of the picture (uv counted from the bottom-left) fills the rectangle.
    auto part = draw({0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(Near(part->PixelAt(120, 1000), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(part->PixelAt(280, 1160), {0, 1, 0, 1}));

    // New pixels under the same name: same handle, new picture, even on a surface that showed the
    // old one.
    auto off = std::make_unique<SdlOffscreen>(*library_, 720, 1280);
    Renderer r(*library_, off->GetText());
    auto frame = [&] {
        r.BeginFrame();
        SpriteDraw d;
        d.sprite = code;
        d.rect = {100, 100, 200, 200};
        r.DrawSprite(d);
        off->Paint(r.EndFrame());
    };
    frame();
    std::vector<uint8_t> black(16, 0);
    for (int i = 3; i < 16; i += 4) black[i] = 255;
    EXPECT_EQ(library_->SetPixels("qr", 2, 2, black, false), code);
    frame();
    EXPECT_TRUE(Near(off->PixelAt(105, 985), Color::Black()));
    EXPECT_EQ(library_->NativeSize(code), (Vec2{2, 2}));
}

// A part stretched the same way frame after frame is stretched once and then
// copied; the copy must paint exactly what the stretch painted, and must not
// outlive the picture it was made from.
TEST_F(SdlPictureTest, RepaintedStretchesKeepTheirPixelsAndFollowTheirPicture) {
    // Soft-edged, so a filtered stretch has in-between colours to get wrong.
    Write("UI/Soft.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">
        <circle cx="20" cy="20" r="17" fill="#FF8000" fill-opacity="0.8"/></svg>)");
    library_ = std::make_unique<SpriteLibrary>(root_.string());
    std::vector<uint8_t> checker = {255, 0, 0,   255, 0,   255, 0,   128,
                                    0,   0, 255, 200, 255, 255, 255, 255};
    SpriteHandle made = library_->SetPixels("made", 2, 2, checker, true);
    ASSERT_TRUE(made);
    auto record = [&](Renderer& r) {
        SpriteDraw panel = Sprite("Frame", {40, 900, 620, 300});
        panel.sliced = true;
        panel.color = {1, 1, 1, 0.9f};
        r.DrawSprite(panel);
        r.DrawSprite(Sprite("Soft", {100, 100, 300, 220}));
        SpriteDraw tinted = Sprite("Soft", {420, 100, 200, 120});
        tinted.color = {0.3f, 1, 0.6f, 0.7f};
        r.DrawSprite(tinted);
        SpriteDraw m;
        m.sprite = made;
        m.rect = {100, 400, 240, 160};
        r.DrawSprite(m);
        // Half outside its clip: always stretched directly.
        r.PushClip({400, 400, 100, 100});
        r.DrawSprite(Sprite("Soft", {350, 350, 120, 120}));
        r.PopClip();
    };
    auto expectSame = [](const SdlOffscreen& a, const SdlOffscreen& b, const char* what) {
        int differ = 0;
        for (int y = 0; y < 1280; ++y) {
            for (int x = 0; x < 720; ++x) differ += !(a.PixelAt(x, y) == b.PixelAt(x, y));
        }
        EXPECT_EQ(differ, 0) << what;
    };

    auto once = Paint(720, 1280, record);
    EXPECT_EQ(once->GetSprites().GetStretchedCount() > 0, false)
        << "a first sighting makes no copy";
    auto off = std::make_unique<SdlOffscreen>(*library_, 720, 1280);
    Renderer r(*library_, off->GetText());
    auto frame = [&](const std::function<void(Renderer&)>& draw) {
        r.BeginFrame();
        r.SetClearColor(Color::Black());
        draw(r);
        off->Paint(r.EndFrame());
    };
    for (int i = 0; i < 3; ++i) frame(record);
    EXPECT_GT(off->GetSprites().GetStretchedCount(), 0u);
    expectSame(*once, *off, "repainted");

    // New pixels for the made picture: its old stretched copy must not show.
    std::vector<uint8_t> green = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    EXPECT_EQ(library_->SetPixels("made", 2, 2, green, true), made);
    frame(record);
    EXPECT_TRUE(Near(off->PixelAt(220, 800), {0, 1, 0, 1}));
    frame(record);
    EXPECT_TRUE(Near(off->PixelAt(220, 800), {0, 1, 0, 1}));

    // A picture growing frame by frame (a pop-in tween) makes no copies.
    auto grown = std::make_unique<SdlOffscreen>(*library_, 720, 1280);
    Renderer g(*library_, grown->GetText());
    for (int i = 0; i < 20; ++i) {
        g.BeginFrame();
        g.DrawSprite(Sprite("Soft", {100, 100, 100.0f + i * 7, 100.0f + i * 5}));
        grown->Paint(g.EndFrame());
    }
    EXPECT_EQ(grown->GetSprites().GetStretchedCount(), 0u);
}

// In a 1080x1920 window (1.5 window pixels per canvas pixel) sizes land
// between whole pixels and pictures between raster steps: a still picture
// must still come from a stretched copy rather than be stretched every frame,
// and a full-screen picture must still count as opaque, edge pixels and all.
TEST_F(SdlPictureTest, AtFractionalScalesStillPicturesComeFromCopies) {
    Write("UI/Soft.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">
        <circle cx="20" cy="20" r="17" fill="#FF8000" fill-opacity="0.8"/></svg>)");
    Write("UI/Wall.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280">
        <rect width="720" height="1280" fill="#208040"/></svg>)");
    library_ = std::make_unique<SpriteLibrary>(root_.string());
    auto record = [&](Renderer& r) {
        r.DrawSprite(Sprite("Wall", {0, 0, 720, 1280}));
        r.DrawSprite(Sprite("Soft", {100.3f, 100.7f, 75, 275}));  // 112.5 x 412.5 window pixels
    };
    auto once = Paint(1080, 1920, record, Color::White());
    auto off = std::make_unique<SdlOffscreen>(*library_, 1080, 1920);
    Renderer r(*library_, off->GetText());
    for (int i = 0; i < 3; ++i) {
        r.BeginFrame();
        r.SetClearColor(Color::White());
        record(r);
        off->Paint(r.EndFrame());
    }
    EXPECT_EQ(off->GetSprites().GetStretchedCount(), 2u) << "one copy for each picture";
    int differ = 0;
    for (int y = 0; y < 1920; y += 3) {
        for (int x = 0; x < 1080; x += 3) differ += !(once->PixelAt(x, y) == off->PixelAt(x, y));
    }
    EXPECT_EQ(differ, 0) << "a copy shows the pixels the stretch made";
    const Color wall = Color::FromBytes(0x20, 0x80, 0x40);
    for (auto [x, y] : {std::pair{0, 0}, {1079, 0}, {0, 1919}, {1079, 1919}, {540, 1919}}) {
        // Not blended with the white behind it (a tenth of white would show).
        EXPECT_TRUE(Near(off->PixelAt(x, y), wall, 0.01f)) << x << "," << y;
    }
}

// Every pixel of two pictures of the same size, compared.
int Differing(const SdlOffscreen& a, const SdlOffscreen& b, int w, int h) {
    int differ = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) differ += !(a.PixelAt(x, y) == b.PixelAt(x, y));
    }
    return differ;
}

// Pictures past the budget are dropped, those drawn longest ago first and
// never one drawn in the frame just painted; one dropped and drawn again is
// rasterised again and looks as it did.
TEST_F(SdlPictureTest, PicturesPastTheBudgetGoLeastRecentlyDrawnFirst) {
    // Each drawn over most of a 360x640 window: 100 px pictures at 3.6 window
    // pixels per pixel, rasterised at the step above (4x, 400x400, 640 KB).
    const int64_t picture = 400 * 400 * 4;
    auto off = std::make_unique<SdlOffscreen>(*library_, 360, 640);
    off->GetSprites().SetBudgets(picture * 5 / 2, 0);  // room for two
    Renderer r(*library_, off->GetText());
    auto frame = [&](std::vector<const char*> names) {
        r.BeginFrame();
        for (const char* name : names) r.DrawSprite(Sprite(name, {0, 280, 720, 720}));
        off->Paint(r.EndFrame());
    };
    auto firstRed = Paint(360, 640, [&](Renderer& fr) {
        fr.DrawSprite(Sprite("Red", {0, 280, 720, 720}));
    });
    struct Case {
        std::vector<const char*> drawn;
        int loads;          // rasterised in this frame
        int64_t keptBytes;  // after it
    } cases[] = {
        {{"Red"}, 1, picture},
        {{"Frame"}, 1, 2 * picture},
        {{"Half"}, 1, 2 * picture},  // Red goes
        {{"Frame"}, 0, 2 * picture},
        {{"Red"}, 1, 2 * picture},  // back again; Half goes, Frame was drawn since
        {{"Frame"}, 0, 2 * picture},
        // More than the budget in one frame: all of it stays, or every frame would rasterise.
        {{"Red", "Frame", "Half"}, 1, 3 * picture},
        {{"Red", "Frame", "Half"}, 0, 3 * picture},
    };
    int i = 0;
    for (const Case& c : cases) {
        const int64_t before = off->GetSprites().GetLoads();
        frame(c.drawn);
        EXPECT_EQ(off->GetSprites().GetLoads() - before, c.loads) << "frame " << i;
        EXPECT_EQ(off->GetSprites().GetPictureBytes(), c.keptBytes) << "frame " << i;
        if (i == 4) {
            EXPECT_EQ(Differing(*firstRed, *off, 360, 640), 0) << "red drawn again";
        }
        ++i;
    }
}

// Stretched copies past their budget go too, those drawn longest ago first;
// a part whose copy went is copied again, to the pixels a stretch makes.
TEST_F(SdlPictureTest, StretchedCopiesPastTheBudgetGoLeastRecentlyDrawnFirst) {
    Write("UI/Soft.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">
        <circle cx="20" cy="20" r="17" fill="#FF8000" fill-opacity="0.8"/></svg>)");
    library_ = std::make_unique<SpriteLibrary>(root_.string());
    const Rect a{100, 100, 300, 220}, b{100, 100, 301, 221};
    auto off = std::make_unique<SdlOffscreen>(*library_, 720, 1280);
    off->GetSprites().SetBudgets(0, 300 * 220 * 4 * 3 / 2);  // room for one
    Renderer r(*library_, off->GetText());
    auto hold = [&](Rect rect) {
        for (int i = 0; i < SdlSprites::kStretchHoldFrames; ++i) {
            r.BeginFrame();
            r.DrawSprite(Sprite("Soft", rect));
            off->Paint(r.EndFrame());
        }
    };
    auto stretched = Paint(720, 1280, [&](Renderer& fr) { fr.DrawSprite(Sprite("Soft", a)); });
    struct Case {
        Rect rect;
        int64_t keptBytes;
    } cases[] = {{a, 300 * 220 * 4}, {b, 301 * 221 * 4}, {a, 300 * 220 * 4}};
    for (const Case& c : cases) {
        hold(c.rect);
        EXPECT_EQ(off->GetSprites().GetStretchedCount(), 1u) << c.rect.width;
        EXPECT_EQ(off->GetSprites().GetStretchedBytes(), c.keptBytes) << c.rect.width;
    }
    EXPECT_EQ(Differing(*stretched, *off, 720, 1280), 0) << "copied again";
}

// A sprite growing frame by frame (a pop-in) passes through many raster steps;
// once it holds still, the steps it passed are dropped, while a sprite that
// shows at two sizes at once keeps both.
TEST_F(SdlPictureTest, SizesATweenPassedThroughAreDropped) {
    auto off = std::make_unique<SdlOffscreen>(*library_, 720, 1280);
    Renderer r(*library_, off->GetText());
    auto frame = [&](float size) {
        r.BeginFrame();
        r.DrawSprite(Sprite("Red", {0, 0, size, size}));
        r.DrawSprite(Sprite("Half", {0, 600, 50, 50}));
        r.DrawSprite(Sprite("Half", {100, 600, 400, 400}));
        off->Paint(r.EndFrame());
    };
    for (int i = 1; i <= 20; ++i) frame(20.0f * i);
    const size_t passed = off->GetSprites().Count();
    EXPECT_GT(passed, 8u);
    for (int i = 0; i < SdlSprites::kStepKeepFrames + 20; ++i) frame(400);
    EXPECT_EQ(off->GetSprites().Count(), 3u) << "red at its last size, half at both of its own";
    const int64_t loads = off->GetSprites().GetLoads();
    frame(40);
    EXPECT_EQ(off->GetSprites().GetLoads(), loads + 1) << "a dropped size is rasterised again";
}

TEST_F(SdlPictureTest, TextKeepsOneFontPerFaceAndWeightAndLooksTheSameAtEverySize) {
    if (FindGameFont().path.empty()) GTEST_SKIP() << "fonts-noto-cjk is not installed";
    const std::string label = "Level 12 \xe5\x85\xb3\xe5\x8d\xa1";  // 关卡
    auto draw = [&](Renderer& r, float size, bool bold, float y) {
        TextStyle style;
        style.fontSize = size;
        style.bold = bold;
        style.color = Color::White();
        r.DrawText({{20, y, 680, 100}, {}, label, style});
    };
    auto fresh = Paint(720, 1280, [&](Renderer& r) {
        draw(r, 30, false, 1100);
        draw(r, 44, true, 900);
    });
    // The same two labels after the fonts have been set to many other sizes.
    auto off = std::make_unique<SdlOffscreen>(*library_, 720, 1280);
    Renderer r(*library_, off->GetText());
    r.BeginFrame();
    TextStyle measured;
    for (int size = 12; size <= 72; size += 2) {
        draw(r, static_cast<float>(size), size % 4 == 0, 100);
        measured.fontSize = size + 1.0f;
        r.MeasureText(label, measured, 0);
    }
    off->Paint(r.EndFrame());
    EXPECT_EQ(off->GetText().GetOpenFonts(), 2u) << "regular and bold";
    r.BeginFrame();
    draw(r, 30, false, 1100);
    draw(r, 44, true, 900);
    off->Paint(r.EndFrame());
    EXPECT_EQ(Differing(*fresh, *off, 720, 1280), 0);
    EXPECT_GT(Inked(*off, 20, 100, 700, 380, Color::Black()), 1000);
}

TEST_F(SdlPictureTest, ScreenshotIsAReadablePng) {
    auto off = Paint(360, 640, [&](Renderer& r) {
        r.DrawSprite(Sprite("Red", {0, 0, 720, 1280}));
    });
    std::string file = (root_ / "shot.png").string();
    ASSERT_TRUE(off->SavePng(file));
    std::ifstream in(file, std::ios::binary);
    std::string head(24, '\0');
    in.read(head.data(), 24);
    auto info = ReadPngInfo(head);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 360);
    EXPECT_EQ(info->height, 640);
    EXPECT_FALSE(off->SavePng((root_ / "no/such/folder/shot.png").string()));
}

TEST(SdlSprites, RasterStepsNeverEnlargeAndShrinkLittle) {
    struct Case {
        float scale, step;
    } cases[] = {{1, 1},
                 {0.9f, 1},
                 {0.5f, 0.5f},
                 {1.01f, 1.189207f},
                 {0.79f, 0.840896f},
                 {3, 3.363586f},
                 {100, 8},
                 {0.001f, 0.125f},
                 {0, 1}};
    for (const Case& c : cases) {
        float step = SdlSprites::Step(c.scale);
        EXPECT_NEAR(step, c.step, 1e-4) << c.scale;
        if (c.scale >= 0.125f && c.scale <= 8) {
            EXPECT_GE(step, c.scale * 0.999f) << c.scale;
            EXPECT_LE(step, c.scale * 1.19f) << c.scale;
        }
    }
}

TEST(SdlText, FontFoundAndRunCacheBounded) {
    FontFile font = FindGameFont();
    if (font.path.empty()) GTEST_SKIP() << "fonts-noto-cjk is not installed";
    EXPECT_NE(font.path.find("CJK"), std::string::npos);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        SdlText text(renderer, font);
        int w = 0, h = 0;
        for (size_t i = 0; i < SdlText::kMaxCachedRuns + 50; ++i) {
            ASSERT_TRUE(text.RunTexture("coins " + std::to_string(i), 20, false, "", &w, &h));
        }
        EXPECT_EQ(text.GetCachedRuns(), SdlText::kMaxCachedRuns);
        // Big runs are bounded by their pixels long before their number, the newest kept.
        SDL_Texture* newest = nullptr;
        std::string label;
        for (int i = 0; i < 40; ++i) {
            label = "A label long enough to fill a line " + std::to_string(i);
            newest = text.RunTexture(label, 120, false, "", &w, &h);
            ASSERT_TRUE(newest);
        }
        EXPECT_LE(text.GetCachedRunBytes(), text.RunBudgetBytes());
        EXPECT_GT(text.GetCachedRunBytes(), text.RunBudgetBytes() / 2);
        EXPECT_LT(text.GetCachedRuns(), 40u);
        EXPECT_EQ(text.RunTexture(label, 120, false, "", &w, &h), newest);
        // Measuring follows the real font: a wider string is wider, and scale does not change
        // canvas sizes.
        float one = text.Advance("Tap", 40, false, "");
        float two = text.Advance("Tap Tap", 40, false, "");
        EXPECT_GT(two, one * 2);
        text.SetScale(2);
        EXPECT_NEAR(text.Advance("Tap", 40, false, ""), one, one * 0.1f);
        EXPECT_EQ(text.GetCachedRuns(), 0u);
        EXPECT_FALSE(text.RunTexture("", 20, false, "", &w, &h));
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace engine
