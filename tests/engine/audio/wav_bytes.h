/*
 * Encodes lists of float samples as complete WAV files held in a string, with no disk access. A
 * WavLayout passes through the whole path: fmtBody describes it, dataBody encodes samples by it,
 * and chunk and riff wrap the results with their sizes, innermost first, since each size can be
 * written only once the body is known. The sample makers at the end supply input, and constantWav
 * joins everything for the plain mono case.
 */
#pragma once
// Builds WAV files in memory for the audio tests.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace audiotest {

struct WavLayout {
    std::uint16_t format = 1;  // 1 PCM, 3 float
    int bits = 16;
    int channels = 1;
    std::uint32_t rate = 44100;
    bool extensible = false;
};

// Low byte first, as WAV needs whatever the host's byte order. Higher bits of v are dropped:
// 0x1234 becomes 34 12.
inline void put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
inline void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

// A chunk: four-letter id, size, body and the pad byte for odd sizes.
inline std::string chunk(const char* id, const std::string& body) {
    std::string s(id, 4);
    // The size is that of the body without the pad byte: a 3-byte body says 3 but takes 12 bytes
    // in all.
    put32(s, static_cast<std::uint32_t>(body.size()));
    s += body;
    if (body.size() % 2) s += '\0';
    return s;
}

inline std::string fmtBody(const WavLayout& w) {
    std::string b;
    // Bytes in one frame. Multiplying before dividing keeps it whole: 2 channels of 16 bits give
    // 32 / 8 = 4, so 44100 Hz makes 176400 bytes a second.
    auto blockAlign = static_cast<std::uint32_t>(w.channels * w.bits / 8);
    put16(b, w.extensible ? 0xFFFEu : w.format);
    put16(b, static_cast<std::uint32_t>(w.channels));
    put32(b, w.rate);
    put32(b, w.rate * blockAlign);
    put16(b, blockAlign);
    put16(b, static_cast<std::uint32_t>(w.bits));
    if (w.extensible) {
        // The 22 covers what follows it: 2 bytes of bits, 4 of mask and 16 of GUID.
        put16(b, 22);  // extension size
        put16(b, static_cast<std::uint32_t>(w.bits));
        put32(b, w.channels == 1 ? 0x4u : 0x3u);  // channel mask
        put16(b, w.format);                       // sub-format GUID, first two bytes
        const unsigned char rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.append(reinterpret_cast<const char*>(rest), sizeof rest);
    }
    return b;
}

// Samples in -1..1, interleaved, encoded as the layout says.
inline std::string dataBody(const WavLayout& w, const std::vector<float>& samples) {
    std::string b;
    for (float f : samples) {
        double v = static_cast<double>(f);
        if (w.format == 3 && w.bits == 32) {
            std::uint32_t u;
            std::memcpy(&u, &f, 4);
            put32(b, u);
        } else if (w.format == 3) {
            std::uint64_t u;
            std::memcpy(&u, &v, 8);
            put32(b, static_cast<std::uint32_t>(u));
            put32(b, static_cast<std::uint32_t>(u >> 32));
        } else if (w.bits == 8) {
            // 8-bit samples are unsigned around 128: -1 gives 1, 0 gives 128 and 1 gives 255.
            b += static_cast<char>(static_cast<std::uint8_t>(std::lround(v * 127.0) + 128));
        } else {
            // For 16 bits the scale is 32767, so 0.5 rounds to 16384 and is written as 00 40.
            // Negative values keep their two's complement bits through the unsigned cast.
            double scale = std::ldexp(1.0, w.bits - 1) - 1;
            auto i = static_cast<std::int64_t>(std::llround(v * scale));
            auto u = static_cast<std::uint64_t>(i);
            for (int byte = 0; byte < w.bits / 8; ++byte) b += static_cast<char>((u >> (8 * byte)) & 0xff);
        }
    }
    return b;
}

inline std::string riff(const std::string& chunks) {
    std::string s = "RIFF";
    // The 4 counts the "WAVE" letters. The eight bytes of "RIFF" and the size itself are left out.
    put32(s, static_cast<std::uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

inline std::string wav(const WavLayout& w, const std::vector<float>& samples) {
    return riff(chunk("fmt ", fmtBody(w)) + chunk("data", dataBody(w, samples)));
}

// `frames` frames of a constant level on every channel.
inline std::vector<float> constant(std::size_t frames, int channels, float level) {
    return std::vector<float>(frames * static_cast<std::size_t>(channels), level);
}

inline std::vector<float> sine(std::size_t frames, double hz, double rate, float amplitude) {
    std::vector<float> s(frames);
    for (std::size_t i = 0; i < frames; ++i)
        s[i] =
            amplitude * static_cast<float>(std::sin(2 * 3.14159265358979323846 * hz * static_cast<double>(i) / rate));
    return s;
}

// A mono 16-bit file of `seconds` at `rate`, at a constant level.
inline std::string constantWav(double seconds, float level = 0.5f, std::uint32_t rate = 44100) {
    WavLayout w;
    w.rate = rate;
    return wav(w, constant(static_cast<std::size_t>(std::lround(seconds * rate)), 1, level));
}

}  // namespace audiotest
