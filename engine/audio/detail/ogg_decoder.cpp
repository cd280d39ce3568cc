// Ogg Vorbis reading through stb_vorbis, from memory, straight to the 16-bit
// samples a clip holds (the decoder clips and rounds).

#include <limits>
#include <string>

#include "engine/audio/detail/decoders.h"
#include "engine/content/content_error.h"

#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"

namespace engine::detail {

namespace {

// Only words the reason. Several codes share a phrase, so both callers append the number to keep
// them apart.
std::string describe(int error) {
    switch (error) {
        case VORBIS_outofmem:
            return "not enough memory to decode it";
        case VORBIS_feature_not_supported:
            return "it uses a Vorbis feature the decoder lacks (floor 0)";
        case VORBIS_too_many_channels:
            return "it has too many channels; only mono and stereo are supported";
        case VORBIS_unexpected_eof:
            return "the file is cut short";
        case VORBIS_invalid_setup:
        case VORBIS_invalid_stream:
            return "the Vorbis stream is damaged";
        case VORBIS_missing_capture_pattern:
        case VORBIS_invalid_stream_structure_version:
        case VORBIS_continued_packet_flag_invalid:
        case VORBIS_incorrect_stream_serial_number:
        case VORBIS_invalid_first_page:
        case VORBIS_bad_packet_type:
            return "not a valid Ogg Vorbis stream";
        case VORBIS_ogg_skeleton_not_supported:
            return "Ogg skeleton streams are not supported";
        default:
            return "the decoder failed";
    }
}

// Frees the decoder on every way out of decodeOggVorbis, the throws included. It is built only
// after the null check, so `v` is a decoder that did open.
struct Closer {
    stb_vorbis* v;
    ~Closer() { stb_vorbis_close(v); }
};

}  // namespace

DecodedAudio decodeOggVorbis(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw ContentError("byte 0", "the file is too large to decode");
    int error = 0;
    // stb_vorbis reads from this memory in place rather than copying it, so `bytes` must stay
    // valid until the decoder is closed. The length parameter is an int, hence the size check
    // before it.
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &error, nullptr);
    if (!v) throw ContentError("byte 0", describe(error) + " (decoder error " + std::to_string(error) + ")");
    Closer closer{v};

    stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels != 1 && info.channels != 2)
        throw ContentError("byte 0", std::to_string(info.channels) + " channels; only mono and stereo are supported");
    // The rate is unsigned here; checking the range first keeps the cast to int below exact.
    if (info.sample_rate < 1000 || info.sample_rate > 768000)
        throw ContentError("byte 0", "sample rate " + std::to_string(info.sample_rate) + " is outside 1000..768000 Hz");

    DecodedAudio out;
    out.channels = info.channels;
    out.sampleRate = static_cast<int>(info.sample_rate);
    auto channels = static_cast<std::size_t>(info.channels);
    // The length is read from the last page; a damaged stream may not tell.
    if (unsigned total = stb_vorbis_stream_length_in_samples(v); total > 0 && total < (1u << 28))
        out.samples.reserve(static_cast<std::size_t>(total) * channels);

    constexpr int kChunkFrames = 4096;
    // Room for a full chunk in stereo; mono fills at most half of it.
    short chunk[kChunkFrames * 2];
    while (true) {
        // The last argument counts shorts, not frames: 8192 for stereo, 4096 for mono. The result
        // counts frames per channel, so it is multiplied by `channels` when the samples are
        // appended.
        int frames = stb_vorbis_get_samples_short_interleaved(v, info.channels, chunk, kChunkFrames * info.channels);
        // Zero means the end or a failure alike; the error read after the loop tells them apart.
        if (frames <= 0) break;
        out.samples.insert(out.samples.end(), chunk, chunk + static_cast<std::size_t>(frames) * channels);
    }
    std::size_t decodedFrames = out.samples.size() / channels;
    // Asking for the error also clears it in the decoder, so it is kept in a variable for both the
    // test and the message.
    error = stb_vorbis_get_error(v);
    // Running out of data is not a failure here: a stream cut short keeps the frames decoded
    // before the cut, as long as there is at least one. Other errors reject the whole file, naming
    // the frame reached.
    if (error != VORBIS__no_error && error != VORBIS_need_more_data && error != VORBIS_unexpected_eof)
        throw ContentError("sample " + std::to_string(decodedFrames),
                           describe(error) + " (decoder error " + std::to_string(error) + ")");
    if (decodedFrames == 0) throw ContentError("byte 0", "the stream holds no samples");
    return out;
}

}  // namespace engine::detail
