// Damaged fonts: each case spoils one table of the real DejaVu Sans where the
// rasteriser would read out of bounds (or recurse for ever), and the font must
// be refused with one error naming the file and what is damaged.

#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/content/resources.h"
#include "engine/render/font.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// The font file with its tables found, to spoil them in place.
struct FontBytes {
    std::string b;

    std::uint32_t u16(std::size_t at) const {
        return (static_cast<std::uint32_t>(static_cast<unsigned char>(b.at(at))) << 8) |
               static_cast<unsigned char>(b.at(at + 1));
    }
    std::uint32_t u32(std::size_t at) const { return (u16(at) << 16) | u16(at + 2); }
    void set16(std::size_t at, std::uint32_t v) {
        b.at(at) = static_cast<char>((v >> 8) & 0xFF);
        b.at(at + 1) = static_cast<char>(v & 0xFF);
    }
    void set32(std::size_t at, std::uint32_t v) {
        set16(at, v >> 16);
        set16(at + 2, v & 0xFFFF);
    }
    std::size_t table(std::string_view tag) const {
        for (std::size_t i = 0; i < u16(4); ++i)
            if (b.compare(12 + i * 16, 4, tag) == 0) return u32(12 + i * 16 + 8);
        ADD_FAILURE() << "no table " << tag;
        return 0;
    }
    std::uint32_t glyphCount() const { return u16(table("maxp") + 4); }
    // Where the loca entry of glyph `g` is (its start; g + 1's is its end).
    std::size_t locaEntry(std::uint32_t g) const { return table("loca") + (u16(table("head") + 50) == 0 ? 2 : 4) * g; }
    std::size_t glyph(std::uint32_t g) const {
        const std::size_t e = locaEntry(g);
        return table("glyf") + (u16(table("head") + 50) == 0 ? 2 * std::size_t{u16(e)} : u32(e));
    }
    int contours(std::uint32_t g) const { return static_cast<std::int16_t>(u16(glyph(g))); }
    // The n-th glyph (from 0) whose contour count passes `test`.
    std::uint32_t find(const std::function<bool(int)>& test, int n = 0) const {
        for (std::uint32_t g = 0; g < glyphCount(); ++g)
            if (glyph(g + 1) > glyph(g) && test(contours(g)) && n-- == 0) return g;
        ADD_FAILURE() << "no such glyph";
        return 0;
    }
    std::uint32_t composite(int n = 0) const {
        return find([](int c) { return c < 0; }, n);
    }
    std::uint32_t twoContours() const {
        return find([](int c) { return c == 2; });
    }
    // The Windows Unicode character map, which the rasteriser uses.
    std::size_t characterMap() const {
        const std::size_t cmap = table("cmap");
        for (std::size_t i = 0; i < u16(cmap + 2); ++i)
            if (u16(cmap + 4 + 8 * i) == 3 && u16(cmap + 6 + 8 * i) == 1) return cmap + 4 + 8 * i;
        ADD_FAILURE() << "no Windows Unicode character map";
        return 0;
    }
};

struct Damage {
    const char* name;
    std::function<void(FontBytes&)> spoil;
    const char* problem;  // in the error
};

std::ostream& operator<<(std::ostream& o, const Damage& d) {
    return o << d.name;
}

const Damage kDamage[] = {
    {"a glyph past the end of the glyph table", [](FontBytes& f) { f.set16(f.locaEntry(35), 0xFFFF); },
     "glyph 34 runs past the end of the 'glyf' table"},
    {"a glyph that ends before it starts", [](FontBytes& f) { f.set16(f.locaEntry(35), 0); },
     "glyph 34: its place in the 'glyf' table ends before it starts"},
    {"more contours than the glyph holds", [](FontBytes& f) { f.set16(f.glyph(34), 0x7FFF); },
     "glyph 34: its outline runs past the end of the glyph"},
    {"more points than the glyph holds", [](FontBytes& f) { f.set16(f.glyph(f.twoContours()) + 12, 0xFFFE); },
     "its outline runs past the end of the glyph"},
    {"instructions past the end of the glyph", [](FontBytes& f) { f.set16(f.glyph(f.twoContours()) + 14, 0xFFFF); },
     "its outline runs past the end of the glyph"},
    {"contour end points that go back",
     [](FontBytes& f) {
         const std::size_t g = f.glyph(f.twoContours());
         f.set16(g + 12, f.u16(g + 10));
     },
     "the end points of its contours do not increase"},
    {"a contour of one off-curve point",
     [](FontBytes& f) {
         // Glyph 34 rewritten as one contour of one point, off the curve.
         const std::size_t g = f.glyph(34);
         f.set16(g, 1);
         f.set16(g + 10, 0);  // its end point
         f.set16(g + 12, 0);  // no instructions
         f.b.at(g + 14) = 0;  // off-curve, both coordinates as 16 bits
     },
     "glyph 34: contour 0 is a single off-curve point"},
    {"a composite drawn from itself",
     [](FontBytes& f) {
         const std::uint32_t g = f.composite();
         f.set16(f.glyph(g) + 12, g);
     },
     "is drawn from itself"},
    {"composites nested too deep",
     [](FontBytes& f) {
         // Each of ten composites made of the next one.
         for (int k = 0; k < 9; ++k) f.set16(f.glyph(f.composite(k)) + 12, f.composite(k + 1));
     },
     "components nest more than 8 deep"},
    {"a component the font does not have", [](FontBytes& f) { f.set16(f.glyph(f.composite()) + 12, 0xFFFF); },
     "uses glyph 65535, which the font does not have"},
    {"a component placed by matching points",
     [](FontBytes& f) {
         const std::size_t flags = f.glyph(f.composite()) + 10;
         f.set16(flags, f.u16(flags) & ~2u);
     },
     "places a component by matching points"},
    {"no horizontal metrics", [](FontBytes& f) { f.set16(f.table("hhea") + 34, 0); },
     "the 'hhea' table gives no horizontal metrics"},
    {"more horizontal metrics than the table holds", [](FontBytes& f) { f.set16(f.table("hhea") + 34, 0xFFFF); },
     "the 'hmtx' table is too short"},
    {"more glyphs than the tables hold", [](FontBytes& f) { f.set16(f.table("maxp") + 4, 0xFFFF); },
     "too short for the font's 65535 glyphs"},
    {"no units per em", [](FontBytes& f) { f.set16(f.table("head") + 18, 0); }, "the font's units per em (0)"},
    {"an unknown glyph location format", [](FontBytes& f) { f.set16(f.table("head") + 50, 7); },
     "unknown 'loca' format (7)"},
    {"a list of character maps past its table", [](FontBytes& f) { f.set16(f.table("cmap") + 2, 0xFFFF); },
     "the 'cmap' table's list of character maps runs past its end"},
    {"a character map past its table", [](FontBytes& f) { f.set32(f.characterMap() + 4, 0xFFFFFF00u); },
     "the character map reaches outside the 'cmap' table"},
    {"more character map segments than the table holds",
     [](FontBytes& f) { f.set16(f.table("cmap") + f.u32(f.characterMap() + 4) + 6, 0xFFFE); },
     "the character map reaches outside the 'cmap' table"},
    {"a character map search past its segments",
     [](FontBytes& f) { f.set16(f.table("cmap") + f.u32(f.characterMap() + 4) + 12, 0xFFFE); },
     "the character map's search fields do not fit"},
    {"a character map of an unread format",
     [](FontBytes& f) { f.set16(f.table("cmap") + f.u32(f.characterMap() + 4), 2); },
     "the character map is of format 2"},
    {"a glyph table at offset 0 before the real one",
     [](FontBytes& f) {
         // The rasteriser takes the first of a tag, and offset 0 for none:
         // it would read the font as one of another kind of outlines.
         f.b.replace(12, 4, "glyf");
         f.set32(12 + 8, 0);
         f.set32(12 + 12, 0);
     },
     "the font has no 'glyf' table"},
    {"kerning lookups past their table", [](FontBytes& f) { f.set16(f.table("GPOS") + 8, 0xFFFF); },
     "the 'GPOS' table (kerning) runs past its end"},
};

class DamagedFontTest : public testsupport::EngineTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedFontTest, IsRefusedWithAnErrorNamingTheFile) {
    FontBytes font{*engine().resources().readFile("Fonts/DejaVuSans.ttf")};
    GetParam().spoil(font);
    engine().resources().addFile("Fonts/Damaged.ttf", font.b);
    EXPECT_FALSE(Resources::load<Font>("Fonts/Damaged"));
    auto errors = log().texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_THAT(errors[0], testing::HasSubstr("Fonts/Damaged.ttf: font: "));
    EXPECT_THAT(errors[0], testing::HasSubstr(GetParam().problem));
}

INSTANTIATE_TEST_SUITE_P(Tables, DamagedFontTest, testing::ValuesIn(kDamage));

class FontGlyphsTest : public testsupport::EngineTest {};

// A character map may name glyphs past the font's count: those characters
// read as missing, laid out with the missing glyph's box, never read.
TEST_F(FontGlyphsTest, CharactersMappedPastTheGlyphCountAreMissing) {
    FontBytes bytes{*engine().resources().readFile("Fonts/DejaVuSans.ttf")};
    bytes.set16(bytes.table("maxp") + 4, 100);  // the accented letters lie beyond
    auto font = Font::fromBytes(bytes.b);
    EXPECT_TRUE(font->hasGlyph(U'A'));
    EXPECT_FALSE(font->hasGlyph(U'é'));
    EXPECT_EQ(font->advance(U'é', 30), font->advance(0x10FFFF, 30));
    TextLayout l = layoutText(*font, "Café AV", TextStyle{30}, 0, 0);
    EXPECT_EQ(l.characterCount(), 7);
    EXPECT_FALSE(font->hasGlyph(0xFFFFFFFFu));
}

}  // namespace
