/*
 * Builds immutable clips from file bytes or from samples, and registers the loader for .wav and
 * .ogg assets. The first bytes choose a decoder, which either hands back converted samples or says
 * where in the file 16-bit ones lie. In the second case the overload that owns the bytes can keep
 * the file and play from it; the other routes end in fromPcm16(), which checks, trims and
 * band-limits. The constructor then points one view at whichever storage was filled.
 */
#include "engine/audio/audio_clip.h"

#include <cstring>

#include "engine/audio/detail/decoders.h"
#include "engine/content/asset.h"
#include "engine/content/content_error.h"

namespace engine {

namespace {

// Initialising this constant is what registers the loader; its value is not read. The extension
// only selects this loader: decodeAny() goes by content, so Ogg data named .wav still decodes.
[[maybe_unused]] const bool kClipLoader = AssetLoaders::add<AudioClip>(
    "audio clip", {".wav", ".ogg"}, [](AssetSource& s) { return AudioClip::decode(std::move(s.bytes), s.path); });

bool startsWith(std::string_view bytes, std::string_view magic) {
    // substr() stops at the end of the data, so input shorter than the magic simply compares
    // unequal.
    return bytes.substr(0, magic.size()) == magic;
}

void checkShape(std::size_t count, int channels, int sampleRate) {
    if (channels != 1 && channels != 2)
        throw ContentError("channels", std::to_string(channels) + " channels; only mono and stereo are supported");
    if (sampleRate < 1000 || sampleRate > 768000)
        throw ContentError("sample rate", std::to_string(sampleRate) + " Hz is outside 1000..768000 Hz");
    // count is in samples, not frames: a stereo clip needs two.
    if (count < static_cast<std::size_t>(channels)) throw ContentError("samples", "a clip needs at least one sample");
}

detail::DecodedAudio decodeAny(std::string_view bytes) {
    if (startsWith(bytes, "RIFF")) return detail::decodeWav(bytes);
    if (startsWith(bytes, "OggS")) return detail::decodeOggVorbis(bytes);
    throw ContentError("byte 0", "not a WAV (RIFF/WAVE) or Ogg Vorbis file");
}

}  // namespace

AudioClip::AudioClip(Parts parts)
    : owned_(std::move(parts.samples)),
      file_(std::move(parts.file)),
      channels_(parts.channels),
      sampleRate_(parts.sampleRate),
      name_(std::move(parts.name)) {
    // The view must be taken from the members, not from parts: moving a short string or copying a
    // buffer changes its address. It points into this very object, so a memberwise copy of a clip
    // would still refer to the first one's storage.
    if (owned_.empty() && parts.fileSamples > 0)
        // The file's bytes, where they are; a string's buffer is aligned for any type.
        samples_ = {reinterpret_cast<const std::int16_t*>(file_.data() + parts.fileOffset), parts.fileSamples};
    else
        samples_ = owned_;
    frames_ = static_cast<std::int64_t>(samples_.size() / static_cast<std::size_t>(channels_));
    mixerFrames_ = detail::framesAtRate(frames_, sampleRate_, kSampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::decode(std::string_view bytes, std::string name) {
    return fromDecoded(decodeAny(bytes), bytes, std::move(name));
}

std::shared_ptr<const AudioClip> AudioClip::decode(std::string&& bytes, std::string name) {
    detail::DecodedAudio d = decodeAny(bytes);
    // Kept as they are at a rate the mixer plays without filtering them first.
    if (!d.samples.empty() || d.sampleRate > kSampleRate) return fromDecoded(std::move(d), bytes, std::move(name));
    // Drops a trailing incomplete frame: 7 stereo samples become 7 - 7 % 2 = 6.
    std::size_t count = d.inFileCount - d.inFileCount % static_cast<std::size_t>(d.channels);
    checkShape(count, d.channels, d.sampleRate);
    Parts parts;
    parts.file = std::move(bytes);
    // An offset rather than a pointer, so it still holds after the bytes have moved.
    parts.fileOffset = d.inFileOffset;
    parts.fileSamples = count;
    parts.channels = d.channels;
    parts.sampleRate = d.sampleRate;
    parts.name = std::move(name);
    return std::make_shared<const AudioClip>(std::move(parts));
}

std::shared_ptr<const AudioClip> AudioClip::fromDecoded(detail::DecodedAudio decoded, std::string_view bytes,
                                                        std::string name) {
    // The samples are still in the file. memcpy is used because a caller's view may start at an
    // address not aligned for 16-bit values. A count of 0 copies nothing, and the check in
    // fromPcm16() then throws.
    if (decoded.samples.empty()) {
        decoded.samples.resize(decoded.inFileCount);
        std::memcpy(decoded.samples.data(), bytes.data() + decoded.inFileOffset,
                    decoded.inFileCount * sizeof(std::int16_t));
    }
    return fromPcm16(std::move(decoded.samples), decoded.channels, decoded.sampleRate, std::move(name));
}

std::shared_ptr<const AudioClip> AudioClip::fromSamples(const std::vector<float>& samples, int channels, int sampleRate,
                                                        std::string name) {
    checkShape(samples.size(), channels, sampleRate);
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) pcm[i] = detail::toPcm16(samples[i]);
    return fromPcm16(std::move(pcm), channels, sampleRate, std::move(name));
}

std::shared_ptr<const AudioClip> AudioClip::fromPcm16(std::vector<std::int16_t> samples, int channels, int sampleRate,
                                                      std::string name) {
    // Must come before the trim, whose modulo would divide by zero for 0 channels.
    checkShape(samples.size(), channels, sampleRate);
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    Parts parts;
    // Filtering is aimed at the mixer's rate, but the clip goes on being held at its own
    // sampleRate.
    parts.samples = detail::bandLimit(std::move(samples), channels, sampleRate, kSampleRate);
    parts.channels = channels;
    parts.sampleRate = sampleRate;
    parts.name = std::move(name);
    return std::make_shared<const AudioClip>(std::move(parts));
}

}  // namespace engine
