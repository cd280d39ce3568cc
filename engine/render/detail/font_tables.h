#pragma once
// The checks a TrueType file passes before stb_truetype reads it. The
// rasteriser trusts every offset and count in the file, so each table it
// reads is walked here first: the table directory, the metrics, every glyph's
// outline (points, flags, components and how deep they nest), the character
// map it picks and the kerning tables. A file that passes keeps every read of
// the rasteriser inside the file; one that does not is a ContentError at
// "font" saying what is damaged (the loader names the file).

#include <cstdint>
#include <string_view>

namespace engine::detail {

// How deep composite glyphs may nest (real fonts use one or two levels); the
// rasteriser recurses once per level.
constexpr int kMaxGlyphNesting = 8;
// The most outline points a glyph may have, its components' points
// counted as often as they are used.
constexpr std::uint32_t kMaxGlyphPoints = 1u << 18;

struct FontFacts {
    int glyphCount = 0;  // from 'maxp': glyph indices are below this
};

// Everything but the character map's subtable. Throws ContentError.
FontFacts checkFontTables(std::string_view file);

// The character map subtable the rasteriser chose (its offset in the file,
// stbtt_fontinfo::index_map). Throws ContentError.
void checkCharacterMap(std::string_view file, std::uint32_t subtable);

}  // namespace engine::detail
