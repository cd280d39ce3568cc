/*
 * Lays out strings in DejaVu Sans and checks the lines, glyph boxes, atlas images and quads that
 * result. Most tests go through the fixture's layout helper and measure the glyphs it returns
 * against the font's own metrics, or against the same words laid out alone. The later ones go on
 * to the glyph atlas, to addText, which turns a layout into quads, and to the errors of damaged
 * font files. Glyph images are shared through the font, so the test that counts atlas pages makes
 * a font of its own.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/content/resources.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class TextLayoutTest : public testsupport::EngineTest {
  protected:
    // The base class is constructed before the font member, so the engine is already there when
    // the default font is fetched.
    TextLayoutTest() : font(defaultFont()) {}

    // A box width of 0 means no limit, so the text breaks just at its line breaks.
    TextLayout layout(std::string_view text, float boxWidth = 0, TextStyle style = {}, float boxHeight = 0) {
        return layoutText(*font, text, style, boxWidth, boxHeight);
    }
    // The text of each laid-out line, from the glyphs' code points.
    static std::vector<std::string> lines(const TextLayout& l) {
        std::vector<std::string> out(static_cast<std::size_t>(l.lineCount));
        // Each glyph carries the index of its line, and spaces have glyphs too, so the lines join
        // up to the whole text. The cast to char holds for ASCII, which is what the callers pass.
        for (const auto& g : l.glyphs) out[static_cast<std::size_t>(g.line)] += static_cast<char>(g.codepoint);
        return out;
    }
    // Left and right ink edges of a line, from its drawn glyphs.
    static std::pair<float, float> extent(const TextLayout& l, int line) {
        // A glyph without an atlas, such as a space, has no ink and is skipped. A line with no ink
        // at all returns the starting values, with left greater than right.
        float lo = 1e9f, hi = -1e9f;
        for (const auto& g : l.glyphs)
            if (g.line == line && g.atlas) {
                lo = std::min(lo, g.x0);
                hi = std::max(hi, g.x1);
            }
        return {lo, hi};
    }

    Asset<Font> font;
};

TEST_F(TextLayoutTest, TheDefaultFontShipsWithTheGame) {
    // Stops the test here, because the lines below go through the pointer.
    ASSERT_TRUE(font) << "content/Fonts/DejaVuSans.ttf";
    EXPECT_TRUE(Resources::load<Font>("Fonts/DejaVuSans-Bold"));
    EXPECT_NEAR(font->lineHeight(100), 116.4, 1.0);
    EXPECT_TRUE(font->hasGlyph(U'é'));
}

TEST_F(TextLayoutTest, WordsWrapAtSpacesInsideTheBoxWidth) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    const float box = 300;
    TextLayout l = layout(text, box);
    auto ls = lines(l);
    ASSERT_GT(l.lineCount, 1);
    std::string joined;
    for (const auto& s : ls) joined += s;
    EXPECT_EQ(joined, text) << "every character is laid out once, in order";
    const float space = font->advance(U' ', 36);
    for (int i = 0; i < l.lineCount; ++i) {
        const std::string& s = ls[static_cast<std::size_t>(i)];
        EXPECT_NE(s.front(), ' ') << "line " << i << " starts with a word: '" << s << "'";
        // Its width leaves out the space at the end of a wrapped line, which is why the check
        // below adds one space before the next word.
        TextLayout alone = layout(s);  // the line by itself
        EXPECT_LE(alone.width, box) << s;
        if (i + 1 < l.lineCount) {
            EXPECT_EQ(s.back(), ' ') << "a wrapped line ends at a space";
            // Greedy: the next word would not have fitted.
            std::string next = ls[static_cast<std::size_t>(i + 1)];
            // Keeps the first word. On a line with no space find returns npos, and substr then
            // keeps the whole line.
            next = next.substr(0, next.find(' '));
            EXPECT_GT(alone.width + space + layout(next).width, box)
                << "'" << next << "' would fit after '" << s << "'";
        }
    }
    // Line heights count between baselines, so the first line adds its ascent and the last its
    // descent: three lines take two line heights plus both.
    EXPECT_NEAR(l.height,
                static_cast<float>(l.lineCount - 1) * font->lineHeight(36) + font->ascent(36) + font->descent(36),
                1e-3f);
}

TEST_F(TextLayoutTest, WithoutABoxWidthOrWrappingTextStaysOnItsLines) {
    EXPECT_EQ(layout("the quick brown fox jumps over the lazy dog").lineCount, 1);
    TextStyle noWrap;
    noWrap.wrap = false;
    // The box of 100 is far too narrow for this text, so one line shows that wrap = false
    // overrides the width.
    EXPECT_EQ(layout("the quick brown fox jumps over the lazy dog", 100, noWrap).lineCount, 1);
    TextLayout two = layout("one\ntwo", 1000);
    EXPECT_EQ(lines(two), (std::vector<std::string>{"one", "two"}));
    // Empty text has no lines at all, not one empty line, and so no height.
    EXPECT_EQ(layout("").lineCount, 0);
    EXPECT_EQ(layout("").height, 0);
}

TEST_F(TextLayoutTest, AWordLongerThanTheBoxBreaksBetweenCharacters) {
    TextLayout l = layout("supercalifragilistic", 120);
    EXPECT_GT(l.lineCount, 2);
    // Glyphs are placed on whole pixels, so ink may pass the limit of 120 by up to one.
    for (int i = 0; i < l.lineCount; ++i) EXPECT_LE(extent(l, i).second, 121) << i;
    EXPECT_EQ(l.characterCount(), 20);
}

struct CountCase {
    const char* name;
    const char* text;
    int characters;
};

class TextCountTest : public TextLayoutTest, public testing::WithParamInterface<CountCase> {};

TEST_P(TextCountTest, CharacterCountIncludesSpacesButNotLineBreaks) {
    // The narrow box makes the long case wrap, and the count must not change: seven words of 4
    // letters and 6 spaces are 34. In "a\nb\r\nc" neither break counts, which leaves 3.
    EXPECT_EQ(layout(GetParam().text, 200).characterCount(), GetParam().characters);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextCountTest,
                         testing::Values(CountCase{"plain", "Hello", 5}, CountCase{"spaces", "Hi  there friend", 16},
                                         CountCase{"lineBreaks", "a\nb\r\nc", 3},
                                         CountCase{"multibyte", "h\xc3\xa9llo \xe2\x9c\x93", 7},
                                         CountCase{"invalidBytes", "a\xff\xc3(b", 5},
                                         CountCase{"wrappedSpacesKept", "aaaa bbbb cccc dddd eeee ffff gggg", 34}),
                         [](const testing::TestParamInfo<CountCase>& i) { return std::string(i.param.name); });

TEST_F(TextLayoutTest, InvalidUtf8ReadsAsReplacementCharacters) {
    // 0xff can never start a character. 0xc3 announces a second byte, but "(" is not a
    // continuation byte, so 0xc3 is replaced alone and "(" is read again as itself.
    EXPECT_EQ(decodeUtf8("a\xff\xc3(b"), (std::u32string{U'a', 0xFFFD, 0xFFFD, U'(', U'b'}));
    // After 0xe0 the second byte must be at least 0xa0, so no prefix is valid and each of the
    // three bytes is replaced separately.
    EXPECT_EQ(decodeUtf8("\xe0\x80\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD})) << "overlong";
    // Four bytes carry 3 + 6 + 6 + 6 bits; here 0x1f << 12 plus 0x18 << 6 is 0x1F600.
    EXPECT_EQ(decodeUtf8("\xf0\x9f\x98\x80"), std::u32string{0x1F600});
}

struct AlignCase {
    const char* name;
    TextAlign align;
    TextVerticalAlign vertical;
};

class TextAlignTest : public TextLayoutTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, LinesAlignInsideTheBox) {
    TextStyle style;
    style.align = GetParam().align;
    style.verticalAlign = GetParam().vertical;
    const float box = 500, boxHeight = 400;
    // The break in the text fixes the two lines, and the box must be wide enough that the second
    // does not wrap.
    TextLayout l = layout("short\na much longer line here", box, style, boxHeight);
    ASSERT_EQ(l.lineCount, 2);
    for (int line = 0; line < 2; ++line) {
        auto [lo, hi] = extent(l, line);
        // Laid out without a box, the line starts at 0, so its ink edges are offsets from the pen
        // that can be added to the expected left edge.
        TextLayout alone = layout(line == 0 ? "short" : "a much longer line here");
        float lw = alone.width;
        float left = style.align == TextAlign::Left ? 0 : style.align == TextAlign::Center ? (box - lw) / 2 : box - lw;
        // Ink starts near the pen (side bearings are small).
        EXPECT_NEAR(lo, left + extent(alone, 0).first, 1.01f) << "line " << line;
        EXPECT_NEAR(hi, left + extent(alone, 0).second, 1.01f) << "line " << line;
    }
    const float top = l.glyphs.front().y0;  // 's' of the first line, at the ascent box
    float expectedTop = GetParam().vertical == TextVerticalAlign::Top      ? 0
                        : GetParam().vertical == TextVerticalAlign::Middle ? (boxHeight - l.height) / 2
                                                                           : boxHeight - l.height;
    // A small "s" is lower than the ascent, so its top lies under the top of the text block but
    // still above the first baseline, which is one ascent down.
    EXPECT_GT(top, expectedTop);
    EXPECT_LT(top, expectedTop + font->ascent(36));
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignTest,
                         testing::Values(AlignCase{"left", TextAlign::Left, TextVerticalAlign::Top},
                                         AlignCase{"center", TextAlign::Center, TextVerticalAlign::Middle},
                                         AlignCase{"right", TextAlign::Right, TextVerticalAlign::Bottom}),
                         [](const testing::TestParamInfo<AlignCase>& i) { return std::string(i.param.name); });

TEST_F(TextLayoutTest, TheSameTextLaysOutTheSameWayEveryTime) {
    TextStyle style;
    style.size = 41;
    style.lineSpacing = 1.3f;
    style.align = TextAlign::Center;
    const char* text = "Where did you put the key?\nUnder the mat, of course!";
    TextLayout first = layout(text, 420, style, 300);
    // These layouts come between the two compared ones and ask the same font for other glyphs and
    // sizes, which must neither move the first text's glyphs nor give them new places in the
    // atlas.
    layout("other text at other sizes", 100, TextStyle{12});
    layout("AVAVA WAWA", 0, TextStyle{90});
    TextLayout second = layout(text, 420, style, 300);
    ASSERT_EQ(first.glyphs.size(), second.glyphs.size());
    for (std::size_t i = 0; i < first.glyphs.size(); ++i) {
        const auto &a = first.glyphs[i], &b = second.glyphs[i];
        // The floats are compared exactly, since the same input has to take the same path and not
        // just come close.
        EXPECT_EQ(a.x0, b.x0);
        EXPECT_EQ(a.y0, b.y0);
        EXPECT_EQ(a.x1, b.x1);
        EXPECT_EQ(a.uv0, b.uv0);
        EXPECT_EQ(a.atlas, b.atlas);
    }
    EXPECT_EQ(first.width, second.width);
}

TEST_F(TextLayoutTest, GlyphsSitOnWholePixelsAndComeFromTheAtlas) {
    TextLayout l = layout("Ag", 0, TextStyle{30});
    ASSERT_EQ(l.characterCount(), 2);
    for (const auto& g : l.glyphs) {
        ASSERT_NE(g.atlas, nullptr);
        EXPECT_EQ(g.x0, std::round(g.x0));
        EXPECT_EQ(g.y0, std::round(g.y0));
        // The atlas holds ink inside the glyph's rectangle.
        int ink = 0;
        // Steps through the glyph's rectangle one texel at a time; multiplying u and v by the
        // page's size turns them back into texel indices.
        for (float v = g.uv0.y; v < g.uv1.y; v += 1.0f / static_cast<float>(g.atlas->height))
            for (float u = g.uv0.x; u < g.uv1.x; u += 1.0f / static_cast<float>(g.atlas->width))
                ink += g.atlas
                           ->pixel(static_cast<int>(u * static_cast<float>(g.atlas->width)),
                                   static_cast<int>(v * static_cast<float>(g.atlas->height)))
                           .a > 0.5f;
        EXPECT_GT(ink, 20) << static_cast<char>(g.codepoint);
    }
    // 'g' descends below the baseline, 'A' does not.
    EXPECT_GT(l.glyphs[1].y1, l.glyphs[0].y1);
    // The pen moves by the advance plus kerning.
    float pen = std::round(font->advance(U'A', 30) + font->kerning(U'A', U'g', 30));
    // The image's own x0 is its offset from the pen, so taking it away from the placed glyph
    // leaves the pen. Rounding to whole pixels accounts for the tolerance.
    EXPECT_NEAR(l.glyphs[1].x0 - font->glyphImage(U'g', 30).x0, pen, 1.0f);
}

TEST_F(TextLayoutTest, GlyphImagesAreMadeForTheScreenWithoutMovingTheLayout) {
    TextStyle full{60};
    TextStyle shown = full;
    shown.pixelScale = 0.4f;  // a 1080-wide canvas on a 432-wide screen
    TextLayout a = layout("Bread for Baker Ana", 500, full);
    TextLayout b = layout("Bread for Baker Ana", 500, shown);
    ASSERT_EQ(a.characterCount(), b.characterCount());
    EXPECT_EQ(a.lineCount, b.lineCount);
    // Exactly equal, because the widths are measured at the full size of 60 whatever the scale of
    // the images.
    EXPECT_EQ(a.width, b.width);
    for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
        if (!a.glyphs[i].atlas) continue;
        // The same box, to within a pixel of the smaller image...
        EXPECT_NEAR(a.glyphs[i].x0, b.glyphs[i].x0, 2.5f);
        // One pixel of the smaller image is 1 / 0.4 = 2.5 layout units, which is the tolerance.
        EXPECT_NEAR(a.glyphs[i].y1, b.glyphs[i].y1, 2.5f);
        // ...drawn from an image of 24 pixels per em, not 60.
        const float side = (b.glyphs[i].uv1.y - b.glyphs[i].uv0.y) * static_cast<float>(b.glyphs[i].atlas->height);
        const float full60 = (a.glyphs[i].uv1.y - a.glyphs[i].uv0.y) * static_cast<float>(a.glyphs[i].atlas->height);
        // Image heights are whole pixels, so the ratio of 0.4 holds to within about a pixel.
        EXPECT_NEAR(side, full60 * 0.4f, 1.5f) << static_cast<char>(a.glyphs[i].codepoint);
    }
}

// A scene's labels come in a dozen or more sizes, every printable ASCII
// glyph made for each: they share pages instead of taking one each.
TEST_F(TextLayoutTest, GlyphsOfManySizesShareAtlasPagesWithoutOverlapping) {
    // A new font starts without the glyphs that other users of the shared one have asked for, so
    // the page count belongs to this test.
    auto fresh = Font::fromBytes(*engine().resources().readFile("Fonts/DejaVuSans.ttf"));
    struct Box {
        const Texture* page;
        float u0, v0, u1, v1;
    };
    std::vector<Box> boxes;
    // The sizes 12, 15 and so on to 39 are ten, with 94 characters each, so 940 boxes. The space
    // is left out because it has no image.
    for (int size = 12; size <= 40; size += 3)
        for (char32_t c = U'!'; c < U'\x7f'; ++c) {
            Font::GlyphImage g = fresh->glyphImage(c, static_cast<float>(size));
            ASSERT_NE(g.atlas, nullptr);
            boxes.push_back({g.atlas, g.uv0.x, g.uv0.y, g.uv1.x, g.uv1.y});
        }
    EXPECT_LE(fresh->atlasCount(), 2) << "ten sizes";
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            // Boxes are apart when they are on different pages or when one ends where the other
            // begins, or sooner, on either axis. Touching edges are allowed.
            const bool apart = a.page != b.page || a.u1 <= b.u0 || b.u1 <= a.u0 || a.v1 <= b.v0 || b.v1 <= a.v0;
            ASSERT_TRUE(apart) << "glyph images " << i << " and " << j << " overlap";
        }
}

TEST_F(TextLayoutTest, KerningPullsPairsTogether) {
    float kern = font->kerning(U'A', U'V', 48);
    // Must hold first: with no kerning for this pair, the comparison of widths below would prove
    // nothing.
    ASSERT_LT(kern, 0) << "DejaVu Sans kerns A and V";
    TextLayout l = layout("AV", 0, TextStyle{48});
    EXPECT_LT(l.width, font->advance(U'A', 48) + font->advance(U'V', 48));
}

TEST_F(TextLayoutTest, AddTextDrawsOneQuadPerVisibleGlyph) {
    TextLayout l = layout("ab cd", 0);
    DrawList list;
    addText(list, l, {10.4f, 20.6f}, {1, 1, 1, 1});
    EXPECT_EQ(list.indices().size(), 4u * 6u) << "the space draws nothing";
    // The offset of 10.4 is expected to come down to 10, which keeps the glyphs on whole pixels.
    EXPECT_EQ(list.vertices()[0].position.x, 10 + l.glyphs[0].x0);
    DrawList some;
    // The last argument limits how many characters are shown. The first three are "a", "b" and the
    // space, so two quads are drawn.
    addText(some, l, {0, 0}, {1, 1, 1, 1}, 3);
    EXPECT_EQ(some.indices().size(), 2u * 6u);
}

TEST_F(TextLayoutTest, ABadFontFileIsAnErrorNamingTheFile) {
    // The length is given because the data holds zero bytes, and a plain C string would end at the
    // first.
    engine().resources().addFile("Fonts/Broken.ttf", std::string("\x00\x01\x00\x00\x00\x09", 6));
    auto full = *engine().resources().readFile("Fonts/DejaVuSans.ttf");
    // The start of the file survives, with its table directory, while tables it lists lie beyond
    // the 4000 bytes that are left.
    engine().resources().addFile("Fonts/Cut.ttf", full.substr(0, 4000));
    EXPECT_FALSE(Resources::load<Font>("Fonts/Broken"));
    EXPECT_FALSE(Resources::load<Font>("Fonts/Cut"));
    auto errors = log().texts(LogLevel::Error);
    // Each failed load logs one error, in the order of the loads; the count must be right before
    // the entries are read.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], testing::HasSubstr("Fonts/Broken.ttf: font: "));
    EXPECT_THAT(errors[1], testing::HasSubstr("runs past the end of the file"));
}

}  // namespace
