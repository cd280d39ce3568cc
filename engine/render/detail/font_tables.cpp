/*
 * Walks the tables of a TrueType font and throws a ContentError at the first size, offset or count
 * that does not fit. readDirectory() comes first, because it holds the tables within the file, so
 * that later checks need only compare against a table. checkMetrics() then sets the glyph count
 * and 'loca' format on which checkGlyphs() and checkKerning() rely. The number readers test no
 * bounds themselves, so a length check has to come before a read. checkFontTables() runs this
 * whole sequence, while checkCharacterMap() needs only the directory and one map.
 */
#include "engine/render/detail/font_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/content_error.h"

// Each check mirrors what stb_truetype (v1.26) reads for the calls the font
// makes: the offsets and sizes below are its reads, not the whole format.

namespace engine::detail {
namespace {

// Does not return, so code after a failed check can rely on the condition it tested.
[[noreturn]] void damaged(const std::string& what) {
    throw ContentError("font", what);
}

struct Table {
    // 64 bits, so that the sum of two 32-bit fields from the file cannot wrap in end().
    std::uint64_t offset = 0, length = 0;
    // The rasteriser takes an offset of 0 for a missing table.
    bool present() const { return offset != 0; }
    std::uint64_t end() const { return offset + length; }
};

// A glyph's outline as the rasteriser builds it: its vertex count (the room
// it allocates) and the box of every coordinate it stores, control points
// included.
struct Outline {
    std::uint32_t vertices = 0;
    // One more than the deepest component: a composite made only of simple glyphs has 1.
    int nesting = 0;  // 0 for a simple glyph
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// At most this many components in one composite glyph (real fonts use a few):
// the rasteriser copies the outline so far for each one.
constexpr int kMaxComponents = 64;

class FontFile {
  public:
    // Keeps a view and no copy, so the file's bytes must outlive this object.
    explicit FontFile(std::string_view b) : b_(b) {}

    // Goes through unsigned char because char may be signed: a byte of 0xE9 must read as 233 and
    // not as a negative number. The caller makes sure that `at` lies inside the file.
    std::uint32_t u8(std::uint64_t at) const { return static_cast<unsigned char>(b_[static_cast<std::size_t>(at)]); }
    std::uint32_t u16(std::uint64_t at) const { return (u8(at) << 8) | u8(at + 1); }
    // Numbers are stored high byte first; 0xFFFE reads as 65534 and becomes -2 here.
    std::int32_t s16(std::uint64_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::uint64_t at) const { return (u16(at) << 16) | u16(at + 2); }

    void readDirectory() {
        if (b_.size() < 12) damaged("the file is too short to be a TrueType font");
        const std::uint32_t version = u32(0);
        if (version != 0x00010000u && version != 0x74727565u /* true */)
            damaged("not a TrueType font (only .ttf files with TrueType outlines are supported)");
        const std::uint64_t count = u16(4);
        // The header takes 12 bytes and each record 16, so a font with 10 tables needs at least
        // 172 bytes.
        if (12 + count * 16 > b_.size()) damaged("the table directory runs past the end of the file");
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t record = 12 + i * 16;
            const std::string tag(b_.substr(static_cast<std::size_t>(record), 4));
            const Table t{u32(record + 8), u32(record + 12)};
            // Tested for every record, even those with tags that are not looked up, so one bad
            // entry rejects the file.
            if (t.end() > b_.size())
                damaged("the table '" + tag + "' runs past the end of the file (is it truncated?)");
            // The first of a tag counts, as the rasteriser looks them up
            // (even one at offset 0, which it then takes for no table).
            for (std::size_t k = 0; k < tables_.size(); ++k)
                if (tag == tables_[k].first && !seen_[k]) {
                    tables_[k].second = t;
                    seen_[k] = true;
                }
        }
        // Only the two kerning tables may be missing. A required table at offset 0 is refused like
        // an absent one.
        for (const auto& [name, table] : tables_)
            if (!table.present() && name != std::string_view("kern") && name != std::string_view("GPOS"))
                damaged(std::string("the font has no '") + name + "' table");
    }

    const Table& table(std::string_view tag) const {
        for (const auto& [name, t] : tables_)
            if (tag == name) return t;
        damaged("no table '" + std::string(tag) + "'");  // a tag this file does not know: a mistake here
    }

    // `count` bytes at `at` lie inside `t`.
    static bool inside(const Table& t, std::uint64_t at, std::uint64_t count) {
        // The comparison with end() comes before the subtraction, which could otherwise wrap. For
        // a table at 100 with 20 bytes, 4 bytes at 116 fit and 4 bytes at 117 do not. A count of 0
        // right at the end passes.
        return at >= t.offset && at <= t.end() && count <= t.end() - at;
    }

    // Stores locaFormat_ and glyphCount_ for the later checks, and must run before them: with a
    // glyph count of 0 they would look at no glyph.
    FontFacts checkMetrics() {
        const Table& head = table("head");
        if (head.length < 54) damaged("the 'head' table is too short");
        const std::uint32_t unitsPerEm = u16(head.offset + 18);
        if (unitsPerEm < 16 || unitsPerEm > 16384)
            damaged("the font's units per em (" + std::to_string(unitsPerEm) + ") lie outside 16 to 16384");
        locaFormat_ = u16(head.offset + 50);
        if (locaFormat_ > 1)
            damaged("the 'head' table names an unknown 'loca' format (" + std::to_string(locaFormat_) + ")");

        const Table& maxp = table("maxp");
        if (maxp.length < 6) damaged("the 'maxp' table is too short");
        glyphCount_ = u16(maxp.offset + 4);
        if (glyphCount_ == 0) damaged("the font has no glyphs ('maxp' counts 0)");

        const Table& hhea = table("hhea");
        if (hhea.length < 36) damaged("the 'hhea' table is too short");
        const std::uint64_t longMetrics = u16(hhea.offset + 34);
        if (longMetrics == 0) damaged("the 'hhea' table gives no horizontal metrics");
        const std::uint64_t glyphs = glyphCount_;
        // The first longMetrics glyphs take 4 bytes each and the rest 2: with 3 long metrics and
        // 10 glyphs that is 12 + 14 = 26 bytes. Metrics beyond the glyph count are not required.
        const std::uint64_t metricBytes =
            longMetrics >= glyphs ? 4 * glyphs : 4 * longMetrics + 2 * (glyphs - longMetrics);
        if (table("hmtx").length < metricBytes)
            damaged("the 'hmtx' table is too short for the font's " + std::to_string(glyphs) + " glyphs");

        const Table& cmap = table("cmap");
        // The length test runs first so that the count at offset 2 can be read. Only the list of
        // 8-byte records is bounded here; the inside of a map is the task of checkCharacterMap().
        if (cmap.length < 4 || !inside(cmap, cmap.offset + 4, 8 * std::uint64_t{u16(cmap.offset + 2)}))
            damaged("the 'cmap' table's list of character maps runs past its end");
        return FontFacts{static_cast<int>(glyphCount_)};
    }

    // All places are checked before the first outline is read, since a composite glyph may use a
    // component with a higher number.
    void checkGlyphs() {
        const Table& loca = table("loca");
        // Short entries hold half the offset, so a stored 50 means byte 100. There is one entry
        // more than there are glyphs: 100 glyphs need 202 bytes in the short format and 404 in the
        // long one.
        const std::uint64_t entry = locaFormat_ == 0 ? 2 : 4;
        if (loca.length < (std::uint64_t{glyphCount_} + 1) * entry)
            damaged("the 'loca' table is too short for the font's " + std::to_string(glyphCount_) + " glyphs");
        places_.resize(glyphCount_ + 1);
        for (std::uint32_t g = 0; g <= glyphCount_; ++g)
            places_[g] = locaFormat_ == 0 ? std::uint64_t{u16(loca.offset + 2 * g)} * 2 : u32(loca.offset + 4 * g);
        const Table& glyf = table("glyf");
        for (std::uint32_t g = 0; g < glyphCount_; ++g) {
            // Equal places are allowed and mean an empty glyph. With the order checked, end -
            // start in outline() cannot wrap.
            if (places_[g] > places_[g + 1])
                damaged("glyph " + std::to_string(g) + ": its place in the 'glyf' table ends before it starts");
            if (places_[g + 1] > glyf.length)
                damaged("glyph " + std::to_string(g) + " runs past the end of the 'glyf' table");
        }
        // Sized once, before any outline is read: outline() returns references into this vector
        // while it calls itself, and growing it would leave them dangling.
        outlines_.assign(glyphCount_, Outline{});
        state_.assign(glyphCount_, State::Unread);
        for (std::uint32_t g = 0; g < glyphCount_; ++g) outline(g, 0);
    }

    void checkKerning() {
        const Table& kern = table("kern");
        if (kern.present()) {
            const std::string bad = "the 'kern' table runs past its end";
            if (kern.length < 4) damaged(bad);
            // A table with no subtables passes, as does one whose first subtable has a field at
            // offset 8 other than 1.
            if (u16(kern.offset + 2) >= 1) {
                if (kern.length < 10) damaged(bad);
                if (u16(kern.offset + 8) == 1) {
                    // 18 bytes come before the pairs and each pair takes 6, so 100 pairs need 618.
                    // The test against 12 protects the read of the pair count.
                    if (kern.length < 12 || kern.length < 18 + 6 * std::uint64_t{u16(kern.offset + 10)}) damaged(bad);
                }
            }
        }
        if (table("GPOS").present()) checkPositioning(table("GPOS"));
    }

    // `at` counts from the start of the file, not of the 'cmap' table. Each format first secures
    // its fixed header, then uses the counts in it to secure the rest.
    void checkCharacterMap(std::uint64_t at) {
        const Table& cmap = table("cmap");
        auto need = [&](std::uint64_t from, std::uint64_t count) {
            if (!inside(cmap, from, count)) damaged("the character map reaches outside the 'cmap' table");
        };
        need(at, 2);
        const std::uint32_t format = u16(at);
        switch (format) {
            case 0: {
                need(at, 4);
                const std::uint32_t bytes = u16(at + 2);
                // The glyph bytes start after a 6-byte header, so a length of 6 or less leaves
                // none to check.
                if (bytes > 6) need(at, bytes);
                return;
            }
            case 6:
                need(at, 10);
                need(at, 10 + 2 * std::uint64_t{u16(at + 8)});
                return;
            case 4: {
                need(at, 14);
                // These fields are stored doubled, as byte sizes, and are halved to count
                // segments.
                const std::uint64_t segments = u16(at + 6) >> 1;
                const std::uint32_t searchRange = u16(at + 8) >> 1, entrySelector = u16(at + 10);
                const std::uint64_t rangeShift = u16(at + 12) >> 1;
                // 14 bytes of header, four arrays of 2 bytes per segment and 2 bytes of padding: 3
                // segments need 40.
                need(at, 16 + 8 * segments);
                // The binary search reaches at most this segment.
                std::uint64_t reach = rangeShift;
                // With 5 segments the usual halved fields are a range of 4 and a shift of 1, with
                // a selector of 2: reach = 1 + 2 + 1 = 4, the last segment. The limit on k keeps
                // the shift below the 32 bits of the number.
                for (std::uint32_t k = 1; k <= entrySelector && k < 32; ++k) reach += searchRange >> k;
                if (segments == 0 || reach >= segments)
                    damaged("the character map's search fields do not fit its " + std::to_string(segments) +
                            " segments");
                for (std::uint64_t i = 0; i < segments; ++i) {
                    const std::uint32_t last = u16(at + 14 + 2 * i), first = u16(at + 16 + 2 * segments + 2 * i);
                    const std::uint64_t rangeOffsetAt = at + 16 + 6 * segments + 2 * i;
                    const std::uint32_t rangeOffset = u16(rangeOffsetAt);
                    // The offset counts from its own place in the file. With an offset of 8 and
                    // characters 65 to 70, the last entry lies 8 + 10 = 18 bytes further on; the
                    // entries before it lie lower, so checking the last is enough. An offset of 0
                    // reads no entry.
                    if (rangeOffset != 0 && last >= first) need(rangeOffsetAt + rangeOffset + 2 * (last - first), 2);
                }
                return;
            }
            case 12:
            case 13:
                need(at, 16);
                // The group count is a full 32-bit number, so the product is formed in 64 bits,
                // where it cannot wrap.
                need(at, 16 + 12 * std::uint64_t{u32(at + 12)});
                return;
            default:
                damaged("the character map is of format " + std::to_string(format) +
                        ", which cannot be read (formats 0, 4, 6, 12 and 13 can)");
        }
    }

  private:
    // Reading marks the glyphs on the current path of components. Meeting one of them again means
    // a cycle, while meeting a Read one is ordinary reuse.
    enum class State : std::uint8_t { Unread, Reading, Read };

    std::string glyphName(std::uint32_t g) const { return "glyph " + std::to_string(g); }

    // Works out a glyph once and keeps it, so a component shared by many glyphs is not walked
    // again. The state becomes Reading before the components are followed and Read only after the
    // result is stored.
    const Outline& outline(std::uint32_t g, int depth) {
        if (state_[g] == State::Read) return outlines_[g];
        if (state_[g] == State::Reading)
            damaged(glyphName(g) + " is drawn from itself (its components lead back to it)");
        if (depth > kMaxGlyphNesting)
            damaged(glyphName(g) + ": components nest more than " + std::to_string(kMaxGlyphNesting) + " deep");
        state_[g] = State::Reading;
        const std::uint64_t start = table("glyf").offset + places_[g], end = table("glyf").offset + places_[g + 1];
        Outline o;
        // An empty place is a glyph that draws nothing; the rasteriser reads nothing of it.
        if (start != end) {
            // The header is 10 bytes: the contour count and a stated box. That box is ignored; the
            // one kept here comes from the points. A contour count of 0 leaves the outline empty.
            if (end - start < 10) damaged(glyphName(g) + " is shorter than its header");
            const std::int32_t contours = s16(start);
            if (contours > 0)
                o = simpleOutline(g, start, end, static_cast<std::uint32_t>(contours));
            else if (contours < 0)
                o = compositeOutline(g, start, end, depth);
        }
        if (o.vertices > kMaxGlyphPoints)
            damaged(glyphName(g) + " has more than " + std::to_string(kMaxGlyphPoints) + " outline points");
        outlines_[g] = o;
        state_[g] = State::Read;
        return outlines_[g];
    }

    Outline simpleOutline(std::uint32_t g, std::uint64_t start, std::uint64_t end, std::uint32_t contours) {
        const std::string overrun = glyphName(g) + ": its outline runs past the end of the glyph";
        std::uint64_t p = start + 10;
        // Makes room for the end points and also for the 2-byte instruction length that is read
        // after them.
        if (p + 2 * std::uint64_t{contours} + 2 > end) damaged(overrun);
        // Starting at -1 lets the first contour end at point 0. As the end points must rise, no
        // contour is empty and the last end point gives the number of points, at most 65536.
        std::int64_t previous = -1;
        for (std::uint32_t j = 0; j < contours; ++j) {
            const std::int64_t last = u16(p + 2 * j);
            if (last <= previous) damaged(glyphName(g) + ": the end points of its contours do not increase");
            previous = last;
        }
        const std::uint32_t points = static_cast<std::uint32_t>(previous) + 1;
        p += 2 * std::uint64_t{contours};
        p += 2 + u16(p);  // the instructions
        if (p > end) damaged(overrun);

        flags_.resize(points);
        std::uint32_t repeat = 0;
        std::uint8_t flag = 0;
        for (std::uint32_t i = 0; i < points; ++i) {
            if (repeat == 0) {
                if (p + 1 > end) damaged(overrun);
                flag = static_cast<std::uint8_t>(u8(p++));
                if (flag & 8) {
                    if (p + 1 > end) damaged(overrun);
                    // The flag applies to this many further points: a repeat of 3 covers 4 points
                    // in all. A repeat that runs beyond the last point is simply cut off by the
                    // loop.
                    repeat = u8(p++);
                }
            } else {
                --repeat;
            }
            flags_[i] = flag;
        }
        // The coordinates as the rasteriser keeps them: 16-bit, the line
        // segments' control points at 0.
        Outline o;
        o.vertices = points + 2 * contours;
        // The file holds all x steps before all y steps, so p runs on from the first pass into the
        // second.
        for (int axis = 0; axis < 2; ++axis) {
            const std::uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
            // Cannot overflow: 65536 steps of -32768 give exactly the lowest 32-bit number.
            std::int32_t v = 0;
            // Both limits start at 0, so the box includes the origin: points from 100 to 300 give
            // 0 to 300.
            std::int32_t lo = 0, hi = 0;
            for (std::uint32_t i = 0; i < points; ++i) {
                // A short step is one byte with its sign in the other bit: a byte of 30 means +30
                // with sameBit and -30 without. When the step is not short, sameBit means that the
                // coordinate does not change and no bytes are stored.
                if (flags_[i] & shortBit) {
                    if (p + 1 > end) damaged(overrun);
                    const std::int32_t d = static_cast<std::int32_t>(u8(p++));
                    v += (flags_[i] & sameBit) ? d : -d;
                } else if (!(flags_[i] & sameBit)) {
                    if (p + 2 > end) damaged(overrun);
                    v += s16(p);
                    p += 2;
                }
                // The running sum stays at full width and only the kept value wraps: 40000 becomes
                // -25536.
                const std::int32_t kept = static_cast<std::int16_t>(v);
                lo = std::min(lo, kept);
                hi = std::max(hi, kept);
            }
            (axis == 0 ? o.x0 : o.y0) = lo;
            (axis == 0 ? o.x1 : o.y1) = hi;
        }
        // A contour that starts off the curve takes its start from the next
        // point: for a contour of one such point that is the next contour's,
        // or past the end of the glyph.
        std::uint32_t first = 0;
        for (std::uint32_t j = 0; j < contours; ++j) {
            const std::uint32_t last = u16(start + 10 + 2 * j);
            if (first == last && !(flags_[first] & 1))
                damaged(glyphName(g) + ": contour " + std::to_string(j) + " is a single off-curve point");
            first = last + 1;
        }
        return o;
    }

    // Reads the component records one after another, fetches each component's outline through
    // outline(), and joins their vertex counts and placed boxes. The calls back and forth end
    // because outline() refuses cycles and deep nesting.
    Outline compositeOutline(std::uint32_t g, std::uint64_t start, std::uint64_t end, int depth) {
        const std::string overrun = glyphName(g) + ": its components run past the end of the glyph";
        std::uint64_t p = start + 10;
        Outline o;
        // Lets the first placed corner replace the zeros in the box, which would otherwise always
        // take in the origin.
        bool any = false;
        bool more = true;
        for (int count = 0; more; ++count) {
            if (count == kMaxComponents)
                damaged(glyphName(g) + " has more than " + std::to_string(kMaxComponents) + " components");
            if (p + 4 > end) damaged(overrun);
            const std::uint32_t flags = u16(p), component = u16(p + 2);
            p += 4;
            if (!(flags & 2)) damaged(glyphName(g) + " places a component by matching points, which cannot be drawn");
            // Starts as the identity: x becomes m[0] * x + m[2] * y + m[4], and y becomes m[1] * x
            // + m[3] * y + m[5].
            double m[6] = {1, 0, 0, 1, 0, 0};
            if (flags & 1) {
                if (p + 4 > end) damaged(overrun);
                m[4] = s16(p);
                m[5] = s16(p + 2);
                p += 4;
            } else {
                if (p + 2 > end) damaged(overrun);
                m[4] = static_cast<std::int8_t>(u8(p));
                m[5] = static_cast<std::int8_t>(u8(p + 1));
                p += 2;
            }
            // If several of the scale bits are set, the first one tested decides how many numbers
            // are read.
            const int scales = (flags & 8) ? 1 : (flags & 0x40) ? 2 : (flags & 0x80) ? 4 : 0;
            if (p + 2 * static_cast<std::uint64_t>(scales) > end) damaged(overrun);
            std::array<double, 4> s{};
            // Scales are fixed-point numbers with 14 fraction bits: 16384 is 1 and 8192 is 0.5.
            for (int k = 0; k < scales; ++k)
                s[static_cast<std::size_t>(k)] = s16(p + 2 * static_cast<std::uint64_t>(k)) / 16384.0;
            p += 2 * static_cast<std::uint64_t>(scales);
            if (scales == 1) {
                m[0] = m[3] = s[0];
            } else if (scales == 2) {
                m[0] = s[0];
                m[3] = s[1];
            } else if (scales == 4) {
                std::copy(s.begin(), s.end(), m);
            }
            more = (flags & 0x20) != 0;

            if (component >= glyphCount_)
                damaged(glyphName(g) + " uses glyph " + std::to_string(component) + ", which the font does not have");
            const Outline& part = outline(component, depth + 1);
            o.nesting = std::max(o.nesting, part.nesting + 1);
            // The depth test in outline() does not see this case: a component that was read before
            // returns at once, whatever lies below it. Its stored nesting of 3, say, makes this
            // glyph 4.
            if (o.nesting > kMaxGlyphNesting)
                damaged(glyphName(g) + ": components nest more than " + std::to_string(kMaxGlyphNesting) + " deep");
            // A component without vertices adds nothing to the box, and its position is not
            // checked.
            if (part.vertices == 0) continue;
            o.vertices += part.vertices;
            if (o.vertices > kMaxGlyphPoints)
                damaged(glyphName(g) + " has more than " + std::to_string(kMaxGlyphPoints) + " outline points");
            // The rasteriser scales a component's points by its matrix and
            // again by the matrix's column lengths, into 16 bits.
            const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]), sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
            // Placing is a linear step plus a shift, so the extremes of the placed box lie at its
            // corners and these four are enough.
            for (double x : {part.x0, part.x1})
                for (double y : {part.y0, part.y1}) {
                    // With a uniform scale of 0.5 and an x offset of 100, an x of 1000 becomes 0.5
                    // * (500 + 100) = 300.
                    const double tx = sx * (m[0] * x + m[2] * y + m[4]), ty = sy * (m[1] * x + m[3] * y + m[5]);
                    if (std::fabs(tx) > 32767 || std::fabs(ty) > 32767)
                        damaged(glyphName(g) + ": a component is placed outside the glyph coordinates (+-32767)");
                    o.x0 = any ? std::min(o.x0, tx) : tx;
                    o.x1 = any ? std::max(o.x1, tx) : tx;
                    o.y0 = any ? std::min(o.y0, ty) : ty;
                    o.y1 = any ? std::max(o.y1, ty) : ty;
                    any = true;
                }
        }
        return o;
    }

    // Follows the chain from table to lookup list, lookup, subtable and coverage. Each offset
    // counts from the start of the structure that holds it, and each structure is secured before
    // its own offsets are read.
    void checkPositioning(const Table& t) {
        auto need = [&](std::uint64_t at, std::uint64_t count) {
            if (!inside(t, at, count)) damaged("the 'GPOS' table (kerning) runs past its end");
        };
        const std::uint64_t base = t.offset;
        need(base, 4);
        if (u16(base) != 1 || u16(base + 2) != 0) return;  // the rasteriser reads only version 1.0
        need(base, 10);
        const std::uint64_t list = base + u16(base + 8);
        need(list, 2);
        const std::uint32_t lookups = u16(list);
        need(list + 2, 2 * std::uint64_t{lookups});
        for (std::uint32_t i = 0; i < lookups; ++i) {
            const std::uint64_t lookup = list + u16(list + 2 + 2 * std::uint64_t{i});
            need(lookup, 6);
            const std::uint32_t subtables = u16(lookup + 4);
            if (u16(lookup) != 2) continue;  // pair adjustment only
            need(lookup + 6, 2 * std::uint64_t{subtables});
            for (std::uint32_t k = 0; k < subtables; ++k) {
                const std::uint64_t sub = lookup + u16(lookup + 6 + 2 * std::uint64_t{k});
                need(sub, 4);
                const std::int64_t reach = coverageReach(sub + u16(sub + 2), need);
                if (reach < 0) continue;
                const std::uint32_t format = u16(sub);
                if (format != 1 && format != 2) continue;
                need(sub, 8);
                // Only pairs that adjust the first glyph's advance and nothing else are followed;
                // other value formats are passed over.
                if (u16(sub + 4) != 4 || u16(sub + 6) != 0) continue;
                if (format == 1) {
                    need(sub, 10);
                    const std::uint32_t sets = u16(sub + 8);
                    // Sized by the coverage and not by the number of sets, because the coverage
                    // index is what selects an entry. A reach of 4 needs 5 offsets, or 10 bytes.
                    need(sub + 10, 2 * static_cast<std::uint64_t>(reach + 1));
                    for (std::int64_t c = 0; c <= reach; ++c) {
                        const std::uint64_t set = sub + u16(sub + 10 + 2 * static_cast<std::uint64_t>(c));
                        need(set, 2);
                        // Each pair takes 4 bytes after the 2-byte count. For an index past the
                        // number of sets, only the count itself has to fit.
                        if (c < sets) need(set + 2, 4 * std::uint64_t{u16(set)});
                    }
                } else {
                    need(sub, 16);
                    checkClasses(sub + u16(sub + 8), need);
                    checkClasses(sub + u16(sub + 10), need);
                    // One 2-byte value for each combination of classes: 10 by 20 classes need 400
                    // bytes.
                    need(sub + 16, 2 * std::uint64_t{u16(sub + 12)} * u16(sub + 14));
                }
            }
        }
    }

    // The largest coverage index a lookup of any of the font's glyphs can
    // give, or -1 when the table covers none.
    template <class Need>
    std::int64_t coverageReach(std::uint64_t at, Need& need) const {
        need(at, 2);
        const std::uint32_t format = u16(at);
        if (format != 1 && format != 2) return -1;
        need(at, 4);
        const std::uint64_t count = u16(at + 2);
        if (format == 1) {
            need(at + 4, 2 * count);
            // The index is the position in the list, so 5 glyphs reach 4 and an empty list gives
            // -1.
            return static_cast<std::int64_t>(count) - 1;
        }
        need(at + 4, 6 * count);
        std::int64_t reach = -1;
        for (std::uint64_t r = 0; r < count; ++r) {
            // Ranges are cut at the last glyph the font has. In a font of 100 glyphs, a range from
            // 90 to 200 that starts at index 10 ends at glyph 99 and reaches 10 + 9 = 19.
            const std::int64_t first = u16(at + 4 + 6 * r),
                               last = std::min<std::int64_t>(u16(at + 6 + 6 * r), glyphCount_ - 1);
            if (last >= first) reach = std::max<std::int64_t>(reach, u16(at + 8 + 6 * r) + last - first);
        }
        return reach;
    }

    // Bounds a class table: 2 bytes per glyph in format 1, 6 bytes per range in format 2. Any
    // other format passes with nothing more than its number read.
    template <class Need>
    void checkClasses(std::uint64_t at, Need& need) const {
        need(at, 2);
        const std::uint32_t format = u16(at);
        if (format == 1) {
            need(at, 6);
            need(at + 6, 2 * std::uint64_t{u16(at + 4)});
        } else if (format == 2) {
            need(at, 4);
            need(at + 4, 6 * std::uint64_t{u16(at + 2)});
        }
    }

    std::string_view b_;
    std::array<std::pair<const char*, Table>, 9> tables_{{{"cmap", {}},
                                                          {"head", {}},
                                                          {"hhea", {}},
                                                          {"hmtx", {}},
                                                          {"loca", {}},
                                                          {"glyf", {}},
                                                          {"maxp", {}},
                                                          {"kern", {}},
                                                          {"GPOS", {}}}};
    // Runs parallel to tables_, entry by entry, so both need the same size.
    std::array<bool, 9> seen_{};
    std::uint32_t locaFormat_ = 0, glyphCount_ = 0;
    std::vector<std::uint64_t> places_;  // each glyph's start in 'glyf', and the end of the last
    std::vector<Outline> outlines_;
    std::vector<State> state_;
    // Shared scratch space for simple glyphs. They have no components, so no other glyph can
    // overwrite it while it is in use.
    std::vector<std::uint8_t> flags_;
};

}  // namespace

// The order of these calls matters, as each relies on what the ones before it checked or stored.
FontFacts checkFontTables(std::string_view file) {
    FontFile f(file);
    f.readDirectory();
    FontFacts facts = f.checkMetrics();
    f.checkGlyphs();
    f.checkKerning();
    return facts;
}

// Does not need checkMetrics(), since the map checks use only the bounds of the 'cmap' table.
void checkCharacterMap(std::string_view file, std::uint32_t subtable) {
    FontFile f(file);
    f.readDirectory();
    f.checkCharacterMap(subtable);
}

}  // namespace engine::detail
