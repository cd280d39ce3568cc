#pragma once
// Fonts and text layout, computed from the font file itself (stb_truetype),
// so that a text wraps the same way on every backend. Backends only draw the
// glyph quads laid out here, from the font's atlas textures.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.h"
#include "engine/render/texture.h"

namespace engine {

class DrawList;

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 36;           // pixels per em
    float lineSpacing = 1.0f;  // multiple of the font's line height
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    bool wrap = true;  // wrap at word boundaries inside the box width
    // Screen pixels per layout unit where the text is shown: glyph images are
    // made at size * pixelScale pixels, so that they are sharp and no larger
    // than needed. The layout itself (positions, lines) does not change.
    float pixelScale = 1;
};

struct LaidOutGlyph {
    char32_t codepoint;
    int sourceIndex;       // index of the character in the text (code points)
    float x0, y0, x1, y1;  // the glyph's quad in box pixels, from the top left, y down
                           // (for a glyph that draws nothing: its advance, ascent to descent)
    Vec2 uv0, uv1;         // in `atlas`
    const Texture* atlas;  // null for glyphs with nothing to draw (spaces)
    int line = 0;          // 0 for the first line
};

struct TextLayout {
    std::vector<LaidOutGlyph> glyphs;  // in text order; one per laid-out character
    int lineCount = 0;
    float width = 0, height = 0;  // of the laid-out text, in pixels
    // The count of laid-out characters (spaces included, line breaks not).
    int characterCount() const { return static_cast<int>(glyphs.size()); }
};

// A TrueType font. Asset: "Fonts/DejaVuSans" loads Fonts/DejaVuSans.ttf.
// Glyphs are rasterised on first use into atlas textures, one set per whole
// pixel size (sizes are rounded for the atlas; layout uses the exact size).
// A glyph's image can be made at another pixel size than its layout size
// (pixelScale): its box stays in layout units.
// Main thread only.
class Font {
  public:
    // Reads a TrueType file; throws ContentError when it cannot be used.
    static std::shared_ptr<const Font> fromBytes(std::string bytes);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Metrics in pixels for a size in pixels per em.
    float ascent(float size) const;      // above the baseline
    float descent(float size) const;     // below the baseline, positive
    float lineHeight(float size) const;  // baseline to baseline
    float advance(char32_t c, float size) const;
    float kerning(char32_t left, char32_t right, float size) const;
    bool hasGlyph(char32_t c) const;

    // A glyph's image for `size`, rasterised into an atlas at size *
    // pixelScale pixels on first use. The box is in units of `size` from the
    // pen position on the baseline, y down; the atlas is null when the glyph
    // draws nothing.
    struct GlyphImage {
        const Texture* atlas = nullptr;
        Vec2 uv0, uv1;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    GlyphImage glyphImage(char32_t c, float size, float pixelScale = 1) const;
    // How many atlas textures exist, over every size (for tests).
    int atlasCount() const;

  private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Lays `text` (UTF-8) out inside a box of the given size. Wrapping breaks
// lines at spaces (a word longer than the box is broken between characters);
// "\n" breaks a line. A box width of 0 or less means no wrapping, and
// alignment relative to the widest line. The box height only places the text
// vertically: lines that do not fit are laid out all the same, and `height`
// tells how tall the text is. Invalid UTF-8 bytes read as U+FFFD.
TextLayout layoutText(const Font& font, std::string_view text, const TextStyle& style, float boxWidth, float boxHeight);
// The same into `out`, reusing its room: laying a label out again need not
// allocate.
void layoutText(TextLayout& out, const Font& font, std::string_view text, const TextStyle& style, float boxWidth,
                float boxHeight);

// Adds the glyph quads of `layout` to `list`, the box's top left at `origin`
// (draw-list pixels, rounded to whole pixels so that glyphs stay crisp), the
// first `visibleCharacters` characters only when it is 0 or more. Leaves the
// list's texture set to the last atlas used.
void addText(DrawList& list, const TextLayout& layout, Vec2 origin, Color color, int visibleCharacters = -1);

// Decodes UTF-8; invalid bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

// The engine's default font (DejaVu Sans shipped in content/Fonts).
Asset<Font> defaultFont();

}  // namespace engine
