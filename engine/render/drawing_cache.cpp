/*
 * Keeps each drawing's raw pixels behind a fixed header, and treats a file whose header or length
 * differs as a miss. Reading and writing both go through a Part: a start call opens the file and
 * deals with the header, then repeated calls move `done` through the pixel bytes. The whole-file
 * read and write take the same path with one unlimited slice. A read ends with take(), which gives
 * pixels only if the file was read to its end without failing; a write ends with a commit.
 */
#include "engine/render/drawing_cache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/storage/file_replacement.h"
#include "engine/storage/safe_file.h"

namespace engine {

namespace {

// Bump when the rasteriser draws differently, so that old files miss.
constexpr std::uint32_t kRasterVersion = 1;
constexpr char kMagic[4] = {'P', 'L', 'D', 'C'};

// Compared byte for byte with memcmp, so it must have no padding: four 4-byte and two 8-byte
// fields fill its 32 bytes exactly.
struct Header {
    char magic[4];
    std::uint32_t version;
    std::uint32_t width, height;
    std::uint64_t hash;
    std::uint64_t drawingBytes;
};

std::uint64_t hashOf(std::string_view text) {
    // The version is mixed into the start value, so raising it changes the file names as well as
    // the headers.
    std::uint64_t h = 0xcbf29ce484222325ull ^ kRasterVersion;  // FNV-1a
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Never through a link, never waiting on a FIFO planted in the cache.
File openToRead(const std::string& path) {
    std::string error;
    const int fd = openForReading(path, error);
    if (fd < 0) return nullptr;
    File file(::fdopen(fd, "rb"));
    // A failed fdopen does not take the descriptor over, so it is still ours to close.
    if (!file) ::close(fd);
    return file;
}

}  // namespace

DrawingCache::DrawingCache(std::string folder) : folder_(std::move(folder)) {}

std::string drawingKey(std::string_view drawing, int width, int height) {
    char name[64];
    // The buffer holds the longest name: 16 hex digits, a dash, two ints of at most 11 characters,
    // the x and the final null make 41.
    std::snprintf(name, sizeof name, "%016llx-%dx%d", static_cast<unsigned long long>(hashOf(drawing)), width, height);
    return name;
}

std::string DrawingCache::fileFor(std::string_view drawing, int width, int height) const {
    return folder_ + "/" + drawingKey(drawing, width, height) + ".px";
}

// One read or write under way. An open `file` or `out` means there is more to do; closing it is
// how the part calls remember that they are done.
struct DrawingCache::Part {
    File file;                              // reading
    FileReplacement out;                    // writing: aside under a name of this process's own, then renamed
    Texture pixels;                         // reading
    std::shared_ptr<const Texture> source;  // writing
    std::size_t done = 0;
    bool failed = false;
};

namespace {
Header headerFor(std::string_view drawing, int width, int height) {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kRasterVersion;
    h.width = static_cast<std::uint32_t>(width);
    h.height = static_cast<std::uint32_t>(height);
    h.hash = hashOf(drawing);
    h.drawingBytes = drawing.size();
    return h;
}
}  // namespace

DrawingCache::PartPtr DrawingCache::startReading(std::string_view drawing, int width, int height) const {
    if (width <= 0 || height <= 0) return nullptr;
    auto part = std::make_shared<Part>();
    part->file = openToRead(fileFor(drawing, width, height));
    if (!part->file) return nullptr;
    Header h{};
    const Header want = headerFor(drawing, width, height);
    // The name holds only the hash and the size, so the drawing's length in the header helps tell
    // apart two texts that share a hash.
    if (std::fread(&h, sizeof h, 1, part->file.get()) != 1 || std::memcmp(&h, &want, sizeof h) != 0) return nullptr;
    part->pixels.width = width;
    part->pixels.height = height;
    part->pixels.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return part;
}

bool DrawingCache::readPart(Part& part, std::size_t bytes) const {
    if (!part.file) return true;
    std::vector<std::uint8_t>& rgba = part.pixels.rgba;
    // At least one byte, so that a call with 0 still moves on, and at most what is left, so that
    // the buffer is not overrun.
    const std::size_t n = std::min(std::max<std::size_t>(bytes, 1), rgba.size() - part.done);
    if (std::fread(rgba.data() + part.done, 1, n, part.file.get()) != n) part.failed = true;
    part.done += n;
    if (part.failed || part.done < rgba.size()) {
        if (part.failed) part.file.reset();
        return part.failed;
    }
    if (std::fgetc(part.file.get()) != EOF) part.failed = true;  // longer than it should be: not ours
    part.file.reset();
    return true;
}

std::optional<Texture> DrawingCache::take(Part& part) {
    // An open file means that reading has not finished, and its pixels are still partly zero.
    if (part.file || part.failed || part.pixels.rgba.empty()) return std::nullopt;
    part.pixels.revision = 1;
    return std::move(part.pixels);
}

float DrawingCache::progress(const Part& part) {
    // A finished write has let its source go and never had `pixels`, so its total is 0 and it
    // reads as 1.
    const std::size_t total = part.source ? part.source->byteCount() : part.pixels.rgba.size();
    return total > 0 ? static_cast<float>(part.done) / static_cast<float>(total) : 1.0f;
}

std::optional<Texture> DrawingCache::read(std::string_view drawing, int width, int height) const {
    PartPtr part = startReading(drawing, width, height);
    if (!part) return std::nullopt;
    // The largest size_t is cut down to what is left, so this one call finishes the read.
    readPart(*part, static_cast<std::size_t>(-1));
    return take(*part);
}

bool DrawingCache::holds(std::string_view drawing, int width, int height) const {
    if (width <= 0 || height <= 0) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(fileFor(drawing, width, height), ec);
    // Only the length is looked at, not the header: a 10 x 10 drawing needs 32 + 400 = 432 bytes.
    return !ec && size == sizeof(Header) + static_cast<std::uintmax_t>(width) * static_cast<std::uintmax_t>(height) * 4;
}

DrawingCache::PartPtr DrawingCache::startWriting(std::string_view drawing, std::shared_ptr<const Texture> pixels) {
    if (folder_.empty() || !pixels || pixels->width <= 0 || pixels->height <= 0) return nullptr;
    auto part = std::make_shared<Part>();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // Swept once per cache object, at its first write.
    if (!swept_) removeStaleTemporaries(folder_);  // left by runs killed while writing
    swept_ = true;
    // Written aside and renamed, so that a run stopped half-way leaves no
    // half file under the real name, and processes filling one cache at once
    // never share a file.
    const Header h = headerFor(drawing, pixels->width, pixels->height);
    if (!part->out.begin(fileFor(drawing, pixels->width, pixels->height)) ||
        !part->out.write(std::string_view(reinterpret_cast<const char*>(&h), sizeof h))) {
        cannotWrite(part->out.error());
        return nullptr;
    }
    // Shared ownership keeps the Texture object between slices, but its pixel bytes may still be
    // released; writePart checks for that each time.
    part->source = std::move(pixels);
    return part;
}

bool DrawingCache::writePart(Part& part, std::size_t bytes) {
    // A part that is finished or given up has no open output, so calling again just says done.
    if (!part.out.isOpen()) return true;
    const std::vector<std::uint8_t>& rgba = part.source->rgba;
    const std::size_t total = part.source->byteCount();
    if (rgba.size() < total) {  // pixels let go in between: given up
        part.out.abandon();
        part.source.reset();
        return true;
    }
    const std::size_t n = std::min(std::max<std::size_t>(bytes, 1), total - part.done);
    bool ok = part.out.write(std::string_view(reinterpret_cast<const char*>(rgba.data() + part.done), n));
    part.done += n;
    if (ok && part.done < total) return false;
    // Reached early on a failed write or after the last byte; only the complete file is committed.
    if (ok) ok = part.out.commit(false);
    if (!ok) cannotWrite(part.out.error());
    part.source.reset();
    return true;
}

void DrawingCache::write(std::string_view drawing, const Texture& pixels) {
    // Not owned here: an aliasing pointer that never frees it.
    PartPtr part = startWriting(drawing, std::shared_ptr<const Texture>(std::shared_ptr<const Texture>(), &pixels));
    // Finishes within this call, so the borrowed pixels are not needed after write() returns.
    if (part) writePart(*part, static_cast<std::size_t>(-1));
}

void DrawingCache::cannotWrite(const std::string& why) {
    // One warning per cache object; later failures are silent.
    if (!warned_)
        Log::warning("Drawn sprites cannot be kept in " + folder_ + " (" + why +
                     "); they are drawn again at every start (check that the folder can be written).");
    warned_ = true;
}

}  // namespace engine
