// Fonts: a TrueType file read as the game reads one, then the characters the
// game's fonts hold (and a few they do not) laid out, kerned and drawn at a
// small and a large size. A damaged file must be a ContentError, never a
// read out of bounds in the rasteriser.

#include <string>

#include "engine/content/content_error.h"
#include "engine/core/log.h"
#include "engine/render/font.h"
#include "fuzz/fuzz_engine.h"

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

const std::string& sampleText() {
    static const std::string text = [] {
        std::string s;
        for (char32_t c = 0x20; c < 0x250; ++c) appendUtf8(s, c);
        for (char32_t c : {U'\u1E9E', U'\u2026', U'\u20AC', U'\uFFFD', U'\U0001F600', U'\U0010FFFF'}) appendUtf8(s, c);
        return s;
    }();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::setEnabled(false);
        return true;
    }();
    (void)quiet;
    std::shared_ptr<const engine::Font> font;
    try {
        font = engine::Font::fromBytes(fuzz::text(data, size));
    } catch (const engine::ContentError&) {
        return 0;
    }
    for (float size : {9.0f, 48.0f}) {
        engine::TextStyle style{size};
        static_cast<void>(engine::layoutText(*font, sampleText(), style, 40 * size, 0));
    }
    return 0;
}
