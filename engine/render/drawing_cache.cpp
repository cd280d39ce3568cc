#include "engine/render/drawing_cache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/core/log.h"

namespace engine {

namespace {

// Bump when the rasteriser draws differently, so that old files miss.
constexpr std::uint32_t kRasterVersion = 1;
constexpr char kMagic[4] = {'P', 'L', 'D', 'C'};

struct Header {
    char magic[4];
    std::uint32_t version;
    std::uint32_t width, height;
    std::uint64_t hash;
    std::uint64_t drawingBytes;
};

std::uint64_t hashOf(std::string_view text) {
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

}  // namespace

DrawingCache::DrawingCache(std::string folder) : folder_(std::move(folder)) {}

std::string drawingKey(std::string_view drawing, int width, int height) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d", static_cast<unsigned long long>(hashOf(drawing)), width, height);
    return name;
}

std::string DrawingCache::fileFor(std::string_view drawing, int width, int height) const {
    return folder_ + "/" + drawingKey(drawing, width, height) + ".px";
}

std::optional<Texture> DrawingCache::read(std::string_view drawing, int width, int height) const {
    if (width <= 0 || height <= 0) return std::nullopt;
    File f(std::fopen(fileFor(drawing, width, height).c_str(), "rb"));
    if (!f) return std::nullopt;
    Header h{};
    if (std::fread(&h, sizeof h, 1, f.get()) != 1) return std::nullopt;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kRasterVersion ||
        h.width != static_cast<std::uint32_t>(width) || h.height != static_cast<std::uint32_t>(height) ||
        h.hash != hashOf(drawing) || h.drawingBytes != drawing.size())
        return std::nullopt;
    Texture t;
    t.width = width;
    t.height = height;
    t.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (std::fread(t.rgba.data(), 1, t.rgba.size(), f.get()) != t.rgba.size()) return std::nullopt;
    if (std::fgetc(f.get()) != EOF) return std::nullopt;  // longer than it should be: not ours
    t.revision = 1;
    return t;
}

bool DrawingCache::holds(std::string_view drawing, int width, int height) const {
    if (width <= 0 || height <= 0) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(fileFor(drawing, width, height), ec);
    return !ec && size == sizeof(Header) + static_cast<std::uintmax_t>(width) * static_cast<std::uintmax_t>(height) * 4;
}

void DrawingCache::write(std::string_view drawing, const Texture& pixels) {
    if (folder_.empty() || pixels.width <= 0 || pixels.height <= 0) return;
    const std::string file = fileFor(drawing, pixels.width, pixels.height);
    // Written aside and renamed, so that a run stopped half-way leaves no
    // half file under the real name.
    const std::string temporary = file + ".part";
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    bool ok = false;
    if (File f{std::fopen(temporary.c_str(), "wb")}) {
        Header h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.version = kRasterVersion;
        h.width = static_cast<std::uint32_t>(pixels.width);
        h.height = static_cast<std::uint32_t>(pixels.height);
        h.hash = hashOf(drawing);
        h.drawingBytes = drawing.size();
        ok = std::fwrite(&h, sizeof h, 1, f.get()) == 1 &&
             std::fwrite(pixels.rgba.data(), 1, pixels.rgba.size(), f.get()) == pixels.rgba.size();
        ok = std::fclose(f.release()) == 0 && ok;
    }
    if (ok) std::filesystem::rename(temporary, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(temporary, ec);
        if (!warned_)
            Log::warning("Drawn sprites cannot be kept in " + folder_ +
                         "; they are drawn again at every start (check that the folder can be written).");
        warned_ = true;
    }
}

}  // namespace engine
