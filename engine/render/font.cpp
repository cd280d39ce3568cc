/*
 * Turns UTF-8 text into textured rectangles using a TrueType font. Font::fromBytes checks the
 * tables and sets up stb_truetype over bytes that the Impl owns; glyph indices, advances and
 * images are then made on demand and cached. layoutText decodes the text, places and wraps the
 * characters, then aligns each line and fetches the glyph images, and addText passes the result to
 * a DrawList. A layout holds plain pointers to the font's atlas pages, so the font must outlive it
 * and any list drawn from it.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "engine/content/content_error.h"
#include "engine/content/resources.h"
#include "engine/render/detail/font_tables.h"
#include "engine/render/draw_list.h"
#include "stb_truetype.h"

namespace engine {

namespace {

constexpr int kMaxAtlasSize = 256;  // pixels per em; larger text scales these glyphs up
constexpr int kPad = 2;             // transparent pixels around each glyph, for filtering

// The glyphs of one pixel size; their images are on the font's shared pages.
struct AtlasSet {
    // 0 until atlasFor fills in a new set.
    int pixelSize = 0;
    float scale = 0;                                   // stb_truetype scale for pixelSize
    std::unordered_map<int, Font::GlyphImage> glyphs;  // by glyph index
};

// Atlas pages shared by every size of a font, glyphs packed in shelves: a
// page per size would leave most of each page empty (a label size is a few
// dozen glyphs), megabytes in all.
class AtlasPages {
  public:
    static constexpr int kSide = 512;
    struct Place {
        Texture* page;
        int x, y;
    };
    // Room for a w x h glyph (each at most kSide - 2 * kPad).
    Place place(int w, int h) {
        // The shelf that wastes least: one at least as tall, but not much taller.
        Shelf* best = nullptr;
        // A shelf may be taller than the glyph by a quarter plus 2, so a glyph 20 high accepts
        // shelves of 20 to 27. The padding on its right must fit as well.
        for (Shelf& s : shelves_)
            if (s.height >= h && s.height <= h + h / 4 + 2 && s.x + w + kPad <= kSide &&
                (!best || s.height < best->height))
                best = &s;
        if (!best) {
            // New shelves go only on the last page, but glyphs still fill the shelves of earlier
            // pages.
            if (pages_.empty() || bottom_ + h + kPad > kSide) {
                pages_.push_back(std::make_unique<Texture>(Texture::coverage(kSide, kSide)));
                bottom_ = kPad;
            }
            // A shelf is as tall as the glyph that opens it and starts after the left padding.
            shelves_.push_back({pages_.size() - 1, bottom_, h, kPad});
            bottom_ += h + kPad;
            best = &shelves_.back();
        }
        Place p{pages_[best->page].get(), best->x, best->y};
        // A glyph 30 wide placed at x = 2 puts the next one at 34, leaving 2 clear pixels between
        // them.
        best->x += w + kPad;
        return p;
    }
    int count() const { return static_cast<int>(pages_.size()); }

  private:
    struct Shelf {
        std::size_t page;
        int y, height, x;
    };
    // Held by pointer so that a page keeps its address when the vector grows: cached glyph images
    // and layouts point at it.
    std::vector<std::unique_ptr<Texture>> pages_;
    std::vector<Shelf> shelves_;
    int bottom_ = 0;  // of the last page's shelves
};

}  // namespace

struct Font::Impl {
    // stb_truetype keeps a pointer into these bytes, so they must not change or move once `info`
    // is set up.
    std::string bytes;
    stbtt_fontinfo info{};
    int glyphCount = 0;
    int ascent = 0, descent = 0, lineGap = 0;
    float unitsPerEmScale = 0;  // scale for 1 pixel per em
    // The caches from here on are filled by const methods without a lock, so one font must not be
    // used from two threads at once.
    mutable std::unordered_map<char32_t, int> glyphIndex;
    mutable std::unordered_map<int, int> advances;  // by glyph index, font units
    mutable std::map<int, AtlasSet> atlases;        // by pixel size
    mutable AtlasPages pages;

    int glyph(char32_t c) const {
        auto it = glyphIndex.find(c);
        if (it != glyphIndex.end()) return it->second;
        // A character map may name glyphs the font does not have: those are missing too.
        int g = c <= 0x10FFFF ? stbtt_FindGlyphIndex(&info, static_cast<int>(c)) : 0;
        if (g < 0 || g >= glyphCount) g = 0;
        // Missing characters are remembered as well, as glyph 0.
        glyphIndex.emplace(c, g);
        return g;
    }
    // Advances are kept in font units, so one entry serves every text size.
    int advanceUnits(int g) const {
        auto it = advances.find(g);
        if (it != advances.end()) return it->second;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, g, &adv, &lsb);
        advances.emplace(g, adv);
        return adv;
    }
    float scaleFor(float size) const { return unitsPerEmScale * size; }
    AtlasSet& atlasFor(int pixelSize) const {
        // A new size gets an empty set here. Entries of a std::map stay where they are, so the
        // reference survives later sizes being added.
        AtlasSet& a = atlases[pixelSize];
        if (a.pixelSize == 0) {
            a.pixelSize = pixelSize;
            a.scale = unitsPerEmScale * static_cast<float>(pixelSize);
        }
        return a;
    }
    // Draws a glyph the first time it is wanted at this set's size and returns the cached image
    // after that. The box is relative to the pen and the baseline, y down, in pixels of the set's
    // size.
    Font::GlyphImage rasterise(AtlasSet& a, int g) const {
        if (auto it = a.glyphs.find(g); it != a.glyphs.end()) return it->second;
        Font::GlyphImage img;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, g, a.scale, a.scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A glyph with nothing to draw, such as a space, is cached as a default image: it takes no
        // room on a page and is not measured again.
        if (w <= 0 || h <= 0 || stbtt_IsGlyphEmpty(&info, g)) {
            a.glyphs.emplace(g, img);
            return img;
        }
        // A page holds at most 508 pixels each way within its padding; a glyph larger than that is
        // cut at the right or the bottom.
        const int gw = std::min(w, AtlasPages::kSide - 2 * kPad), gh = std::min(h, AtlasPages::kSide - 2 * kPad);
        const AtlasPages::Place at = pages.place(gw, gh);
        Texture& page = *at.page;
        // Coverage pages take the glyph's bitmap as it is, straight into its place.
        unsigned char* dst = &page.rgba[static_cast<std::size_t>(at.y) * static_cast<std::size_t>(page.width) +
                                        static_cast<std::size_t>(at.x)];
        // The page width is the stride, so each bitmap row lands on the next row of the page.
        stbtt_MakeGlyphBitmap(&info, dst, gw, gh, page.width, a.scale, a.scale, g);
        ++page.revision;
        const float side = static_cast<float>(AtlasPages::kSide);
        img.atlas = &page;
        img.uv0 = {static_cast<float>(at.x) / side, static_cast<float>(at.y) / side};
        img.uv1 = {static_cast<float>(at.x + gw) / side, static_cast<float>(at.y + gh) / side};
        img.x0 = static_cast<float>(x0);
        img.y0 = static_cast<float>(y0);
        // Built from the cut size, so that the box and the uv rectangle cover the same pixels.
        img.x1 = static_cast<float>(x0 + gw);
        img.y1 = static_cast<float>(y0 + gh);
        a.glyphs.emplace(g, img);
        return img;
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<const Font> Font::fromBytes(std::string bytes) {
    // stb_truetype trusts every offset and count it reads: the tables are
    // walked first, so that a damaged file is an error rather than a read
    // out of bounds.
    const detail::FontFacts facts = detail::checkFontTables(bytes);
    std::shared_ptr<Font> f(new Font());
    // The bytes move to their final place before stb_truetype sees them, because `info` goes on
    // pointing at them.
    f->impl_->bytes = std::move(bytes);
    f->impl_->glyphCount = facts.glyphCount;
    const auto* data = reinterpret_cast<const unsigned char*>(f->impl_->bytes.data());
    if (!stbtt_InitFont(&f->impl_->info, data, 0)) throw ContentError("font", "the font has no Unicode character map");
    // Has to follow stbtt_InitFont, which chooses the subtable and sets index_map, and come before
    // any glyph lookup.
    detail::checkCharacterMap(f->impl_->bytes, static_cast<std::uint32_t>(f->impl_->info.index_map));
    stbtt_GetFontVMetrics(&f->impl_->info, &f->impl_->ascent, &f->impl_->descent, &f->impl_->lineGap);
    // Other sizes are multiples of this: with 2048 units per em it is 1/2048, so an advance of
    // 1024 units at size 16 is 8 pixels.
    f->impl_->unitsPerEmScale = stbtt_ScaleForMappingEmToPixels(&f->impl_->info, 1.0f);
    // The negated comparison also refuses NaN.
    if (!(f->impl_->unitsPerEmScale > 0) || f->impl_->ascent - f->impl_->descent <= 0)
        throw ContentError("font", "the font's size or vertical metrics are invalid");
    return f;
}

float Font::ascent(float size) const {
    return static_cast<float>(impl_->ascent) * impl_->scaleFor(size);
}
float Font::descent(float size) const {
    // The font gives its descent as a negative number below the baseline; callers get a positive
    // distance.
    return static_cast<float>(-impl_->descent) * impl_->scaleFor(size);
}
float Font::lineHeight(float size) const {
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scaleFor(size);
}
float Font::advance(char32_t c, float size) const {
    return static_cast<float>(impl_->advanceUnits(impl_->glyph(c))) * impl_->scaleFor(size);
}
float Font::kerning(char32_t left, char32_t right, float size) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, impl_->glyph(left), impl_->glyph(right))) *
           impl_->scaleFor(size);
}
bool Font::hasGlyph(char32_t c) const {
    return impl_->glyph(c) != 0;
}

Font::GlyphImage Font::glyphImage(char32_t c, float size, float pixelScale) const {
    // The negated comparison turns NaN away along with zero and negative sizes.
    if (!(size > 0) || !std::isfinite(size)) return {};
    // A pixelScale that is zero, negative or not finite counts as 1.
    const float shown = pixelScale > 0 && std::isfinite(pixelScale) ? size * pixelScale : size;
    // Rounding lets near sizes share glyphs: 15.6 and 16.3 both use the set for 16. The clamp
    // comes first, so lround gets a value that fits.
    const int pixelSize = static_cast<int>(std::lround(std::clamp(shown, 1.0f, static_cast<float>(kMaxAtlasSize))));
    AtlasSet& a = impl_->atlasFor(pixelSize);
    GlyphImage img = impl_->rasterise(a, impl_->glyph(c));
    // The atlas holds the glyph at a whole pixel size; scale its box to `size`.
    float q = size / static_cast<float>(pixelSize);
    // Size 20 with pixelScale 1.5 is drawn at 30 pixels and its box scaled by 20/30; size 512 with
    // scale 1 doubles the 256-pixel glyph. Only this copy is scaled, not the cached image.
    if (q != 1.0f) {
        img.x0 *= q;
        img.y0 *= q;
        img.x1 *= q;
        img.y1 *= q;
    }
    return img;
}

int Font::atlasCount() const {
    return impl_->pages.count();
}

namespace {
// An invalid sequence gives one U+FFFD and skips a single byte, so decoding picks up again at the
// next valid lead byte and the loop moves on whatever the input.
void decodeUtf8Into(std::string_view s, std::u32string& out) {
    out.clear();
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        // The lead byte's top bits tell how many bytes follow; -1 marks a stray continuation byte
        // or a value that cannot lead.
        const int extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
        // `extra > 0` is tested first, so -1 is never cast to a huge size. A sequence cut off by
        // the end of the text is invalid.
        bool ok = extra > 0 && i + static_cast<std::size_t>(extra) < s.size();
        char32_t cp = extra == 1 ? (b0 & 0x1Fu) : extra == 2 ? (b0 & 0x0Fu) : (b0 & 0x07u);
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (b & 0xC0) == 0x80;
            // Each byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
            cp = (cp << 6) | (b & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are invalid too.
        static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // `ok` means that extra is 1 to 3, so the index is in range. C0 80 decodes to 0, below the
        // 0x80 that two bytes must reach, and is refused.
        if (ok && (cp < minimum[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
}
}  // namespace

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    decodeUtf8Into(s, out);
    return out;
}

TextLayout layoutText(const Font& font, std::string_view text, const TextStyle& style, float boxWidth,
                      float boxHeight) {
    TextLayout out;
    layoutText(out, font, text, style, boxWidth, boxHeight);
    return out;
}

void layoutText(TextLayout& out, const Font& font, std::string_view text, const TextStyle& style, float boxWidth,
                float boxHeight) {
    // The vectors are emptied but keep their storage, so a caller that reuses `out` saves
    // allocations.
    out.glyphs.clear();
    out.lineCount = 0;
    out.width = out.height = 0;
    // Scratch kept between calls: labels are laid out often, and these need not allocate.
    thread_local std::u32string cps;
    decodeUtf8Into(text, cps);
    // A size that is zero, negative or not finite becomes 1, and larger ones stop at 4096.
    const float size = style.size > 0 && std::isfinite(style.size) ? std::min(style.size, 4096.0f) : 1.0f;
    const float ascent = font.ascent(size), descent = font.descent(size);
    const float lineAdvance = font.lineHeight(size) * style.lineSpacing;
    const bool wrap = style.wrap && boxWidth > 0;
    const float spaceAdvance = font.advance(U' ', size);

    struct Item {
        char32_t cp;
        // Index of the code point in the decoded text, not a byte offset.
        int source;
        float x, advance;
        bool space;
        int line;
    };
    thread_local std::vector<Item> items;
    thread_local std::vector<float> lineWidths;
    items.clear();
    lineWidths.clear();
    std::size_t lineStart = 0;
    float pen = 0;
    char32_t prev = 0;
    // Spaces at the end of a line do not count, so they do not shift centred or right-aligned
    // text. Spaces between words do, through the x of what follows them.
    auto lineWidth = [&](std::size_t from, std::size_t to) {
        float w = 0;
        for (std::size_t k = from; k < to; ++k)
            if (!items[k].space) w = std::max(w, items[k].x + items[k].advance);
        return w;
    };
    // Adding a width also moves on to the next line, since items take lineWidths.size() as their
    // line number.
    auto closeLine = [&](std::size_t end) {
        lineWidths.push_back(lineWidth(lineStart, end));
        lineStart = end;
    };

    for (std::size_t i = 0; i < cps.size(); ++i) {
        char32_t cp = cps[i];
        // CR LF is one break: the CR is skipped and the LF ends the line.
        if (cp == U'\r' && i + 1 < cps.size() && cps[i + 1] == U'\n') continue;
        if (cp == U'\n' || cp == U'\r') {
            closeLine(items.size());
            pen = 0;
            prev = 0;
            continue;
        }
        const bool space = cp == U' ' || cp == U'\t' || cp == 0x3000 || cp == 0xA0;
        float adv = cp == U'\t' ? spaceAdvance * 4 : font.advance(cp, size);
        float x = pen + (prev ? font.kerning(prev, cp, size) : 0.0f);
        // The 0.01 absorbs rounding in the sums. Spaces may run past the edge, and the first item
        // of a line stays even if it is too wide, so a narrow box cannot cause endless breaks.
        if (wrap && !space && x + adv > boxWidth + 0.01f && items.size() > lineStart) {
            // The word this character belongs to moves to a new line after the
            // last space of this line; a line that is one long word breaks here.
            std::size_t wordStart = lineStart;
            bool spaceFound = false;
            for (std::size_t k = items.size(); k > lineStart; --k)
                if (items[k - 1].space) {
                    wordStart = k;
                    spaceFound = true;
                    break;
                }
            // With nothing but spaces before the word, moving it would leave a blank line, so it
            // stays where it is.
            bool textBefore = false;
            for (std::size_t k = lineStart; k < wordStart; ++k) textBefore = textBefore || !items[k].space;
            if (spaceFound && textBefore) {
                // For "ab cde" at 10 a character in a box of 50, e would end at 60: c and d move
                // from 30 and 40 to 0 and 10, and e goes to 20. If the space was the last item,
                // the word starts with this character and its own x is the shift.
                const float shift = wordStart < items.size() ? items[wordStart].x : x;
                closeLine(wordStart);
                // closeLine has already run, so lineWidths.size() is the new line's number.
                for (std::size_t k = wordStart; k < items.size(); ++k) {
                    items[k].x -= shift;
                    items[k].line = static_cast<int>(lineWidths.size());
                }
                x -= shift;
            } else if (!spaceFound) {
                closeLine(items.size());
                x = 0;
            }
        }
        items.push_back({cp, static_cast<int>(i), x, adv, space, static_cast<int>(lineWidths.size())});
        pen = x + adv;
        prev = cp;
    }
    // Text ending in a line break gets an empty last line, while empty text has no lines at all.
    if (!cps.empty()) closeLine(items.size());

    out.lineCount = static_cast<int>(lineWidths.size());
    for (float w : lineWidths) out.width = std::max(out.width, w);
    // Three lines with an advance of 20, ascent 15 and descent 4 are 2 * 20 + 19 = 59 high.
    out.height = out.lineCount > 0 ? static_cast<float>(out.lineCount - 1) * lineAdvance + ascent + descent : 0.0f;

    // Without a box, lines are aligned within the widest one.
    const float alignWidth = boxWidth > 0 ? boxWidth : out.width;
    float top = 0;
    // Text taller than the box makes this negative, so it sticks out equally above and below.
    if (boxHeight > 0 && style.verticalAlign == TextVerticalAlign::Middle) top = (boxHeight - out.height) * 0.5f;
    if (boxHeight > 0 && style.verticalAlign == TextVerticalAlign::Bottom) top = boxHeight - out.height;

    out.glyphs.reserve(items.size());
    for (const Item& it : items) {
        const float lw = lineWidths[static_cast<std::size_t>(it.line)];
        float dx = style.align == TextAlign::Center  ? (alignWidth - lw) * 0.5f
                   : style.align == TextAlign::Right ? alignWidth - lw
                                                     : 0.0f;
        // Whole pixels for the pen and the baseline keep glyphs crisp.
        const float ox = std::round(dx + it.x);
        // Worked out from the line number rather than added up, so rounding does not build up down
        // the text.
        const float baseline = std::round(top + ascent + static_cast<float>(it.line) * lineAdvance);
        // Starts as the pen's box between ascent and descent, with no atlas. Spaces and blank
        // glyphs keep it, so each placed character has an entry.
        LaidOutGlyph g{it.cp, it.source, ox,     baseline - ascent, ox + it.advance, baseline + descent, {},
                       {},    nullptr,   it.line};
        if (!it.space) {
            Font::GlyphImage img = font.glyphImage(it.cp, size, style.pixelScale);
            if (img.atlas) {
                g.x0 = ox + img.x0;
                g.y0 = baseline + img.y0;
                g.x1 = ox + img.x1;
                g.y1 = baseline + img.y1;
                g.uv0 = img.uv0;
                g.uv1 = img.uv1;
                g.atlas = img.atlas;
            }
        }
        out.glyphs.push_back(g);
    }
}

void addText(DrawList& list, const TextLayout& layout, Vec2 origin, Color color, int visibleCharacters) {
    const float ox = std::round(origin.x), oy = std::round(origin.y);
    // A negative count shows everything. Spaces use up the count, but line breaks do not, as they
    // have no entry in the layout.
    const std::size_t count = visibleCharacters < 0
                                  ? layout.glyphs.size()
                                  : std::min(layout.glyphs.size(), static_cast<std::size_t>(visibleCharacters));
    for (std::size_t i = 0; i < count; ++i) {
        const LaidOutGlyph& g = layout.glyphs[i];
        if (!g.atlas) continue;
        // Setting it for each glyph is cheap: neighbours on the same page share a batch. The list
        // is left with the last page as its texture.
        list.setTexture(g.atlas);
        list.addRect(ox + g.x0, oy + g.y0, g.x1 - g.x0, g.y1 - g.y0, color, g.uv0, g.uv1);
    }
}

Asset<Font> defaultFont() {
    return Resources::load<Font>("Fonts/DejaVuSans");
}

namespace {
// Exists for its initialiser, which registers the .ttf loader during static initialisation; the
// value itself is not read.
[[maybe_unused]] const bool kFontLoader =
    AssetLoaders::add<Font>("font", {".ttf"}, [](AssetSource& s) { return Font::fromBytes(std::move(s.bytes)); });
}  // namespace

}  // namespace engine
