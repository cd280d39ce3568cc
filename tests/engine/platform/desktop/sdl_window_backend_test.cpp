// The SDL window backend on SDL's offscreen video driver: no display needed.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>

#include <SDL.h>

#include "engine/content/resources.h"
#include "engine/platform/desktop/sdl_window_backend.h"
#include "engine/render/font.h"
#include "engine/render/software_rasterizer.h"
#include "tests/engine/platform/desktop/offscreen_window.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class WindowBackendTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        window = std::make_unique<SdlWindowBackend>(desktoptest::offscreenWindow());
        if (!window->isOpen())
            GTEST_SKIP() << "SDL cannot open a window here: " << testing::PrintToString(log().texts());
    }
    void TearDown() override { window.reset(); }
    std::unique_ptr<SdlWindowBackend> window;
};

TEST_F(WindowBackendTest, TheWindowDrawsWhatTheSoftwareRasteriserDraws) {
    EXPECT_EQ(window->width(), 90);
    EXPECT_EQ(window->height(), 160);
    Texture tex = Texture::filled(4, 4, {1, 0, 0, 1});
    for (int i = 0; i < 4; ++i) tex.rgba[static_cast<std::size_t>(i) * 4 * 4 + 1] = 255;  // a yellow left column
    DrawList list;
    list.addRect(10, 10, 30, 40, {0, 0, 1, 1});
    list.setTexture(&tex);
    list.addRect(50, 20, 32, 32, {1, 1, 1, 1});
    list.setTexture(nullptr);
    list.setClip({0, 100, 45, 60});
    list.addRect(0, 90, 90, 70, {0, 1, 0, 0.5f});
    window->present(list, {0.2f, 0.2f, 0.2f, 1});
    Texture shown;
    ASSERT_TRUE(window->readPixels(shown));
    Texture expected = Texture::filled(90, 160);
    SoftwareRasterizer().draw(list, {0.2f, 0.2f, 0.2f, 1}, expected);
    // Inside each shape (away from edges, where filtering and rules may differ) the colours agree.
    for (auto [x, y] :
         std::initializer_list<std::pair<int, int>>{{5, 5}, {20, 30}, {66, 36}, {52, 30}, {20, 130}, {70, 130}}) {
        Color a = shown.pixel(x, y), b = expected.pixel(x, y);
        EXPECT_NEAR(a.r, b.r, 0.03f) << x << "," << y;
        EXPECT_NEAR(a.g, b.g, 0.03f) << x << "," << y;
        EXPECT_NEAR(a.b, b.b, 0.03f) << x << "," << y;
    }
    // A second frame with the texture changed uploads it again.
    tex = Texture::filled(4, 4, {0, 1, 1, 1});
    tex.revision = 7;
    window->present(list, {0, 0, 0, 1});
    ASSERT_TRUE(window->readPixels(shown));
    EXPECT_NEAR(shown.pixel(66, 36).r, 0, 0.03f);
    EXPECT_NEAR(shown.pixel(66, 36).g, 1, 0.03f);
}

// A point inside a glyph's image, in texels from its top left, where the
// glyph and its neighbours are fully inked (so filtering cannot change it).
std::pair<int, int> inkedTexel(const Font::GlyphImage& g) {
    const Texture& page = *g.atlas;
    const int x0 = static_cast<int>(std::lround(g.uv0.x * static_cast<float>(page.width)));
    const int y0 = static_cast<int>(std::lround(g.uv0.y * static_cast<float>(page.height)));
    const int x1 = static_cast<int>(std::lround(g.uv1.x * static_cast<float>(page.width)));
    const int y1 = static_cast<int>(std::lround(g.uv1.y * static_cast<float>(page.height)));
    for (int y = y0 + 1; y + 1 < y1; ++y)
        for (int x = x0 + 1; x + 1 < x1; ++x) {
            bool solid = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) solid = solid && page.pixel(x + dx, y + dy).a == 1.0f;
            if (solid) return {x - x0, y - y0};
        }
    return {-1, -1};
}

// Glyph pages are coverage textures that grow as glyphs are added: the window
// shows them as white with that alpha, and a glyph added later shows too.
TEST_F(WindowBackendTest, AGlyphPageShowsItsGlyphsAndIsUploadedAgainWhenItGrows) {
    auto font = Font::fromBytes(*engine().resources().readFile("Fonts/DejaVuSans.ttf"));
    // Drawn at their own size, a texel to a pixel.
    auto addGlyph = [](DrawList& list, const Font::GlyphImage& g, float x, float y, Color c) {
        const float side = static_cast<float>(g.atlas->width);
        list.addRect(x, y, (g.uv1.x - g.uv0.x) * side, (g.uv1.y - g.uv0.y) * side, c, g.uv0, g.uv1);
    };
    const Font::GlyphImage first = font->glyphImage(U'H', 40);
    ASSERT_NE(first.atlas, nullptr);
    ASSERT_EQ(first.atlas->format, PixelFormat::A8);
    const auto [fx, fy] = inkedTexel(first);
    ASSERT_GE(fx, 0) << "H has stems";
    DrawList list;
    list.setTexture(first.atlas);
    addGlyph(list, first, 10, 10, {1, 0.5f, 0, 1});
    window->present(list, {0, 0, 0.5f, 1});
    Texture shown;
    ASSERT_TRUE(window->readPixels(shown));
    const Color orange = shown.pixel(10 + fx, 10 + fy);
    EXPECT_NEAR(orange.r, 1, 0.03f);
    EXPECT_NEAR(orange.g, 0.5f, 0.03f);
    EXPECT_NEAR(orange.b, 0, 0.03f);

    const Font::GlyphImage second = font->glyphImage(U'H', 44);
    ASSERT_EQ(second.atlas, first.atlas) << "the same page, grown";
    const auto [sx, sy] = inkedTexel(second);
    ASSERT_GE(sx, 0) << "H has stems";
    addGlyph(list, second, 50, 100, {1, 1, 1, 1});
    window->present(list, {0, 0, 0.5f, 1});
    ASSERT_TRUE(window->readPixels(shown));
    Texture expected = Texture::filled(90, 160);
    SoftwareRasterizer().draw(list, {0, 0, 0.5f, 1}, expected);
    for (auto [x, y] : std::initializer_list<std::pair<int, int>>{{10 + fx, 10 + fy}, {50 + sx, 100 + sy}, {5, 150}}) {
        Color a = shown.pixel(x, y), b = expected.pixel(x, y);
        EXPECT_NEAR(a.r, b.r, 0.03f) << x << "," << y;
        EXPECT_NEAR(a.g, b.g, 0.03f) << x << "," << y;
        EXPECT_NEAR(a.b, b.b, 0.03f) << x << "," << y;
    }
    EXPECT_NEAR(shown.pixel(50 + sx, 100 + sy).g, 1, 0.03f) << "the glyph added later is white";
}

TEST_F(WindowBackendTest, ThePointerSurfaceIsTheDrawableAndTheWindowSize) {
    PointerSurface s = window->pointerSurface();
    EXPECT_EQ(s.drawWidth, 90);
    EXPECT_EQ(s.drawHeight, 160);
    EXPECT_EQ(s.pointWidth, 90);
    EXPECT_EQ(s.pointHeight, 160);
}

// The game's window, for doing to it what a user or a window manager would.
SDL_Window* gameWindow() {
    for (Uint32 id = 1; id < 256; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::string(SDL_GetWindowTitle(w)) == "Port Lumen") return w;
    return nullptr;
}

// A window made larger than the drawable may be is brought back at once, and
// the game never sees more than the limit; one that starts too large starts
// at the limit.
TEST_F(WindowBackendTest, AWindowMadeTooLargeIsBroughtBackToTheLimit) {
    window.reset();
    SdlWindowBackend::Options o;
    o.width = 32767;
    o.height = 32767;
    o.vsync = false;
    o.maxSide = 300;
    window = std::make_unique<SdlWindowBackend>(o);
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(window->maxSide(), 300);
    EXPECT_EQ(window->width(), 300);
    EXPECT_EQ(window->height(), 300);
    SDL_Window* w = gameWindow();
    ASSERT_NE(w, nullptr);
    int maxW = 0, maxH = 0;
    SDL_GetWindowMaximumSize(w, &maxW, &maxH);
    EXPECT_EQ(maxW, 300);
    EXPECT_EQ(maxH, 300);

    // As a window manager that ignores the maximum would.
    SDL_SetWindowMaximumSize(w, 100000, 100000);
    SDL_SetWindowSize(w, 1000, 250);
    int pw = 0, ph = 0;
    SDL_GetWindowSize(w, &pw, &ph);
    EXPECT_EQ(pw, 300);
    EXPECT_EQ(ph, 250);
    window->refreshSize();
    EXPECT_EQ(window->width(), 300);
    EXPECT_EQ(window->height(), 250);
    DrawList list;
    list.addRect(0, 0, 300, 250, {1, 0, 0, 1});
    window->present(list, {0, 0, 0, 1});
    Texture shown;
    ASSERT_TRUE(window->readPixels(shown));
    EXPECT_EQ(shown.width, 300);
    EXPECT_EQ(log().texts(LogLevel::Warning).size(), 1u) << "said once";
}

}  // namespace
