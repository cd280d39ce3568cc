#pragma once
// Fonts and text layout, computed from the font file itself (stb_truetype),
// so that a text wraps the same way on every backend. Backends only draw the
// glyph quads laid out here, from the font's atlas textures.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/render/texture.h"

namespace engine {

class Font;  // asset: "Fonts/DejaVuSans" loads Fonts/DejaVuSans.ttf

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 36;             // pixels per em
    float lineSpacing = 1.0f;    // multiple of the font's line height
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    bool wrap = true;            // wrap at word boundaries inside the box width
};

struct LaidOutGlyph {
    char32_t codepoint;
    int sourceIndex;             // index of the character in the text (code points)
    float x0, y0, x1, y1;        // the glyph's quad in box pixels, from the top left, y down
    Vec2 uv0, uv1;               // in `atlas`
    const Texture* atlas;        // null for glyphs with nothing to draw (spaces)
};

struct TextLayout {
    std::vector<LaidOutGlyph> glyphs;  // in text order; one per laid-out character
    int lineCount = 0;
    float width = 0, height = 0;       // of the laid-out text, in pixels
    // The count of laid-out characters (spaces included, line breaks not).
    int characterCount() const { return static_cast<int>(glyphs.size()); }
};

// Lays `text` (UTF-8) out inside a box of the given size.
TextLayout layoutText(const Font& font, std::string_view text, const TextStyle& style, float boxWidth,
                      float boxHeight);

// The engine's default font (DejaVu Sans shipped in content/Fonts).
Asset<Font> defaultFont();

}  // namespace engine
