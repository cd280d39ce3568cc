// RIFF/WAVE reading: PCM 8 (unsigned), 16, 24 and 32-bit integers, 32 and
// 64-bit floats, plain or in the extensible header, mono or stereo. Clips
// hold 16-bit samples: 16-bit PCM, what the game's files are, is copied as it
// is; the other formats are converted once, here.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/audio/detail/decoders.h"
#include "engine/content/content_error.h"

namespace engine::detail {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::string at(std::size_t offset) {
    return "byte " + std::to_string(offset);
}

// Builds little-endian values byte by byte, so the host's byte order and the alignment of the
// offset do not matter. The number readers check no bounds: the caller must know that the offset
// plus the width lies within size(), which decodeWav ensures by testing each chunk's size before
// reading its body.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::size_t size() const { return bytes_.size(); }
    // Going through uint8_t matters: a plain char of 0x80 or more may be negative and would smear
    // its sign over the higher bytes when u16 and u32 combine them.
    std::uint8_t u8(std::size_t o) const { return static_cast<std::uint8_t>(bytes_[o]); }
    std::uint16_t u16(std::size_t o) const { return static_cast<std::uint16_t>(u8(o) | (u8(o + 1) << 8)); }
    std::uint32_t u32(std::size_t o) const {
        return static_cast<std::uint32_t>(u8(o)) | (static_cast<std::uint32_t>(u8(o + 1)) << 8) |
               (static_cast<std::uint32_t>(u8(o + 2)) << 16) | (static_cast<std::uint32_t>(u8(o + 3)) << 24);
    }
    bool tagIs(std::size_t o, const char* tag) const { return bytes_.compare(o, 4, tag) == 0; }
    // For error messages: bytes that are not printable ASCII become '?', so a damaged tag cannot
    // garble the text. Where char is signed, bytes above 0x7f are negative and the first test
    // catches them.
    std::string tag(std::size_t o) const {
        std::string t(bytes_.substr(o, 4));
        for (char& c : t)
            if (c < 0x20 || c > 0x7e) c = '?';
        return t;
    }

  private:
    std::string_view bytes_;
};

// As readFormat returns it, `tag` is PCM or float, never extensible, and `blockAlign` is not zero,
// so it can be divided by.
struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    std::size_t blockAlign = 0;
};

// Reads and checks the fmt chunk whose body starts at `body`. The caller has already made sure
// that `size` bytes follow there; the size checks here make sure that they cover the fields read.
// Each error names the byte of the field at fault.
Format readFormat(const Reader& r, std::size_t body, std::uint32_t size) {
    if (size < 16) throw ContentError(at(body), "the fmt chunk is " + std::to_string(size) + " bytes; it needs 16");
    Format f;
    f.tag = r.u16(body);
    f.channels = r.u16(body + 2);
    std::uint32_t rate = r.u32(body + 4);
    f.blockAlign = r.u16(body + 12);
    f.bits = r.u16(body + 14);
    if (f.tag == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (size < 40)
            throw ContentError(at(body), "the extensible fmt chunk is " + std::to_string(size) + " bytes; it needs 40");
        f.tag = r.u16(body + 24);
    }
    // Accepts whole-byte widths only, so `bits / 8` is exact from here on. It also leaves 64 bits
    // to floats and 8, 16 and 24 to PCM, which sampleAt relies on.
    bool pcm = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool flt = f.tag == kFormatFloat && (f.bits == 32 || f.bits == 64);
    if (!pcm && !flt)
        throw ContentError(at(body), "format " + std::to_string(f.tag) + " with " + std::to_string(f.bits) +
                                         "-bit samples is not supported; save as PCM 8, 16, 24 or 32-bit, or "
                                         "32-bit float");
    if (f.channels != 1 && f.channels != 2)
        throw ContentError(at(body + 2), std::to_string(f.channels) + " channels; only mono and stereo are supported");
    if (rate < 1000 || rate > 768000)
        throw ContentError(at(body + 4), "sample rate " + std::to_string(rate) + " is outside 1000..768000 Hz");
    f.sampleRate = static_cast<int>(rate);
    // The bytes of one frame over all channels: 24-bit stereo gives 2 * 3 = 6. Samples are later
    // read at this packed spacing, so a header that says otherwise is refused.
    std::size_t expectedAlign = static_cast<std::size_t>(f.channels) * static_cast<std::size_t>(f.bits / 8);
    if (f.blockAlign != expectedAlign)
        throw ContentError(at(body + 12), "block align " + std::to_string(f.blockAlign) + " does not match " +
                                              std::to_string(f.channels) + " channels of " + std::to_string(f.bits) +
                                              " bits (" + std::to_string(expectedAlign) + ")");
    return f;
}

// Integers come out within -1..1. Floats are passed on as the file has them, perhaps beyond that
// range or not finite; toPcm16 clips or silences those.
float sampleAt(const Reader& r, std::size_t o, const Format& f) {
    switch (f.bits) {
        case 8:
            // 8-bit WAV is unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
            // about 0.992.
            return (static_cast<float>(r.u8(o)) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(r.u16(o))) / 32768.0f;
        case 24: {
            // Sign-extend through the top of a 32-bit word.
            std::uint32_t u = (static_cast<std::uint32_t>(r.u8(o)) << 8) |
                              (static_cast<std::uint32_t>(r.u8(o + 1)) << 16) |
                              (static_cast<std::uint32_t>(r.u8(o + 2)) << 24);
            // The sample sits in the upper three bytes, so it scales like a 32-bit one: bytes FF
            // FF FF make 0xFFFFFF00, which is -256, or -1 / 8388608 as a level.
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(u)) / 2147483648.0);
        }
        case 32: {
            std::uint32_t u = r.u32(o);
            if (f.tag == kFormatPcm)
                return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(u)) / 2147483648.0);
            float v;
            // Takes the bits over as a float; reading `u` through a float pointer would break the
            // aliasing rules.
            std::memcpy(&v, &u, sizeof v);
            return v;
        }
        // Only 64-bit floats get here, as readFormat lets no other width through.
        default: {
            std::uint64_t u = static_cast<std::uint64_t>(r.u32(o)) | (static_cast<std::uint64_t>(r.u32(o + 4)) << 32);
            double v;
            std::memcpy(&v, &u, sizeof v);
            return static_cast<float>(v);
        }
    }
}

}  // namespace

// Walks the chunks in file order and returns at the first data chunk, so whatever follows it is
// not looked at. For 16-bit files on a little-endian machine the result holds only an offset and a
// count, so the caller still needs `bytes` to get at the samples.
DecodedAudio decodeWav(std::string_view bytes) {
    Reader r(bytes);
    if (r.size() < 12 || !r.tagIs(0, "RIFF") || !r.tagIs(8, "WAVE"))
        throw ContentError(at(0), "not a WAV file (it must begin with RIFF....WAVE)");

    Format format;
    bool haveFormat = false;
    std::size_t pos = 12;
    // A chunk header takes 8 bytes; a shorter tail ends the walk without an error of its own.
    while (pos + 8 <= r.size()) {
        std::uint32_t size = r.u32(pos + 4);
        std::size_t body = pos + 8;
        // Compared by subtraction because `body + size` could wrap where size_t has 32 bits. The
        // loop condition keeps `body` within the file, so the difference cannot go below zero.
        if (size > r.size() - body)
            throw ContentError(at(pos), "the '" + r.tag(pos) + "' chunk declares " + std::to_string(size) +
                                            " bytes but only " + std::to_string(r.size() - body) +
                                            " follow; the file is cut short");
        if (r.tagIs(pos, "fmt ")) {
            format = readFormat(r, body, size);
            haveFormat = true;
        } else if (r.tagIs(pos, "data")) {
            if (!haveFormat) throw ContentError(at(pos), "the data chunk comes before the fmt chunk");
            // Rounds down, dropping an incomplete last frame: 10 bytes at 4 per frame give 2
            // frames.
            std::size_t frames = size / format.blockAlign;
            if (frames == 0) throw ContentError(at(pos), "the data chunk holds no samples");
            DecodedAudio out;
            out.channels = format.channels;
            out.sampleRate = format.sampleRate;
            std::size_t count = frames * static_cast<std::size_t>(format.channels);
            std::size_t step = static_cast<std::size_t>(format.bits / 8);
            if (format.bits == 16) {
                // As clips hold them: found where they are, copied by the caller if at all.
                if constexpr (std::endian::native == std::endian::little) {
                    out.inFileOffset = body;
                    out.inFileCount = count;
                    return out;
                }
                // On a big-endian machine the bytes need swapping, which u16 does by assembling
                // them.
                out.samples.resize(count);
                for (std::size_t i = 0; i < count; ++i) out.samples[i] = static_cast<std::int16_t>(r.u16(body + 2 * i));
                return out;
            }
            out.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) out.samples[i] = toPcm16(sampleAt(r, body + i * step, format));
            return out;
        }
        // The padding byte is not part of `size`: a 5-byte chunk at 12 has its body at 20, and the
        // next chunk starts at 26. If the last padding byte is absent, `pos` passes the end and
        // the loop stops.
        pos = body + size + (size & 1u);  // chunks are padded to an even size
    }
    if (!haveFormat) throw ContentError(at(pos), "the file has no fmt chunk");
    throw ContentError(at(pos), "the file has no data chunk");
}

}  // namespace engine::detail
