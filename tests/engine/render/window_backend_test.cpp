// The SDL window backend on SDL's offscreen video driver: no display needed.

#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/core/resources.h"
#include "engine/render/font.h"
#include "engine/render/sdl_window_backend.h"
#include "engine/render/software_rasterizer.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Each test gets its own 90 by 160 window, drawn without a display and read back pixel by pixel.
class WindowBackendTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // Set before the backend is made, because SDL looks at these variables when its video and
        // renderer start. The last argument, 1, replaces a value already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        SdlWindowBackend::Options o;
        o.width = 90;
        o.height = 160;
        o.vsync = false;
        window = std::make_unique<SdlWindowBackend>(o);
        // Skipping in SetUp keeps the test body from running, so the tests use the window without
        // checking it. TearDown still runs.
        if (!window->isOpen()) GTEST_SKIP() << "SDL cannot open a window here: " << testing::PrintToString(log().texts());
    }
    void TearDown() override { window.reset(); }
    std::unique_ptr<SdlWindowBackend> window;
};

TEST_F(WindowBackendTest, TheWindowDrawsWhatTheSoftwareRasteriserDraws) {
    EXPECT_EQ(window->width(), 90);
    EXPECT_EQ(window->height(), 160);
    Texture tex = Texture::filled(4, 4, {1, 0, 0, 1});
    // Row i starts at byte i * 16, four texels of four bytes, and + 1 is its green byte: row 3
    // writes byte 49. Green added to red gives yellow.
    for (int i = 0; i < 4; ++i) tex.rgba[static_cast<std::size_t>(i) * 4 * 4 + 1] = 255;  // a yellow left column
    DrawList list;
    list.addRect(10, 10, 30, 40, {0, 0, 1, 1});
    list.setTexture(&tex);
    // Four texels stretched over 32 pixels make each 8 wide. The probe at x 52 falls in yellow
    // column 0, the one at x 66 in red column 2.
    list.addRect(50, 20, 32, 32, {1, 1, 1, 1});
    list.setTexture(nullptr);
    // The clip ends at x 45, so of the last two probes (20,130) gets the half-transparent green
    // and (70,130) keeps the clear colour.
    list.setClip({0, 100, 45, 60});
    list.addRect(0, 90, 90, 70, {0, 1, 0, 0.5f});
    window->present(list, {0.2f, 0.2f, 0.2f, 1});
    Texture shown;
    ASSERT_TRUE(window->readPixels(shown));
    Texture expected = Texture::filled(90, 160);
    SoftwareRasterizer().draw(list, {0.2f, 0.2f, 0.2f, 1}, expected);
    // Inside each shape (away from edges, where filtering and rules may differ) the colours agree.
    for (auto [x, y] : std::initializer_list<std::pair<int, int>>{{5, 5}, {20, 30}, {66, 36}, {52, 30}, {20, 130}, {70, 130}}) {
        Color a = shown.pixel(x, y), b = expected.pixel(x, y);
        // 0.03 is about 7 steps of 255, room for rounding in the two blends.
        EXPECT_NEAR(a.r, b.r, 0.03f) << x << "," << y;
        EXPECT_NEAR(a.g, b.g, 0.03f) << x << "," << y;
        EXPECT_NEAR(a.b, b.b, 0.03f) << x << "," << y;
    }
    // A second frame with the texture changed uploads it again.
    tex = Texture::filled(4, 4, {0, 1, 1, 1});
    // The list still points at the same Texture object, so its address cannot show that the pixels
    // changed. The revision does.
    tex.revision = 7;
    window->present(list, {0, 0, 0, 1});
    ASSERT_TRUE(window->readPixels(shown));
    EXPECT_NEAR(shown.pixel(66, 36).r, 0, 0.03f);
    EXPECT_NEAR(shown.pixel(66, 36).g, 1, 0.03f);
}

// Glyph pages are coverage textures that grow as glyphs are added: the window
// shows them as white with that alpha, and a glyph added later shows too.
TEST_F(WindowBackendTest, AGlyphPageShowsItsGlyphsAndIsUploadedAgainWhenItGrows) {
    auto font = Font::fromBytes(*engine().resources().readFile("Fonts/DejaVuSans.ttf"));
    const Font::GlyphImage first = font->glyphImage(U'\u2588', 40);  // a full block: ink all over
    ASSERT_NE(first.atlas, nullptr);
    ASSERT_EQ(first.atlas->format, PixelFormat::A8);
    DrawList list;
    list.setTexture(first.atlas);
    list.addRect(10, 10, 30, 40, {1, 0.5f, 0, 1}, first.uv0, first.uv1);
    window->present(list, {0, 0, 0.5f, 1});
    Texture shown;
    ASSERT_TRUE(window->readPixels(shown));
    EXPECT_NEAR(shown.pixel(25, 30).r, 1, 0.03f);
    EXPECT_NEAR(shown.pixel(25, 30).g, 0.5f, 0.03f);
    // The background's blue is 0.5, so 0 here means the block covers it fully.
    EXPECT_NEAR(shown.pixel(25, 30).b, 0, 0.03f);

    const Font::GlyphImage second = font->glyphImage(U'\u2588', 24);
    ASSERT_EQ(second.atlas, first.atlas) << "the same page, grown";
    // The list keeps the first rectangle, so its coordinates from before the growth are used again
    // on the grown page.
    list.addRect(50, 100, 30, 40, {1, 1, 1, 1}, second.uv0, second.uv1);
    window->present(list, {0, 0, 0.5f, 1});
    ASSERT_TRUE(window->readPixels(shown));
    Texture expected = Texture::filled(90, 160);
    SoftwareRasterizer().draw(list, {0, 0, 0.5f, 1}, expected);
    for (auto [x, y] : std::initializer_list<std::pair<int, int>>{{25, 30}, {65, 120}, {5, 120}}) {
        Color a = shown.pixel(x, y), b = expected.pixel(x, y);
        EXPECT_NEAR(a.r, b.r, 0.03f) << x << "," << y;
        EXPECT_NEAR(a.g, b.g, 0.03f) << x << "," << y;
        EXPECT_NEAR(a.b, b.b, 0.03f) << x << "," << y;
    }
    // Agreement with the rasteriser alone would also hold if both missed the glyph. The bare
    // background would give 0.5 here.
    EXPECT_NEAR(shown.pixel(65, 120).b, 1, 0.03f) << "the glyph added later is white";
}

TEST_F(WindowBackendTest, ThePointerSurfaceIsTheDrawableAndTheWindowSize) {
    PointerSurface s = window->pointerSurface();
    EXPECT_EQ(s.drawWidth, 90);
    EXPECT_EQ(s.drawHeight, 160);
    EXPECT_EQ(s.pointWidth, 90);
    EXPECT_EQ(s.pointHeight, 160);
}

}  // namespace
