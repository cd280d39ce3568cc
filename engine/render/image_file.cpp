/*
 * Converts between PNG bytes and a Texture in memory; only savePng reaches the disk, by handing
 * encodePng's bytes to replaceFile. Decoding reports failure through its return value and optional
 * error string, saving through the log, and encoding yields an empty string for an image without
 * pixels.
 */
#include "engine/render/image_file.h"

#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/safe_file.h"
#include "stb_image.h"
#include "stb_image_write.h"

namespace engine {

bool decodePng(std::string_view bytes, Texture& out, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // stb_image also reads other formats, such as JPEG, so the signature keeps those out. The size
    // test comes first, to keep memcmp within the data.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) != 0)
        return fail("not a PNG file (the signature is missing)");
    // The decoder takes its length as an int, which the cast below must not overflow.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return fail("the file is too large");
    int w = 0, h = 0, channels = 0;
    // The last argument forces four channels whatever the file stores, which the w * h * 4 copy
    // below relies on.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return fail(std::string("the PNG cannot be decoded (") + stbi_failure_reason() + ")");
    // Written only after decoding succeeded: a failure leaves `out` as it was.
    out.width = w;
    out.height = h;
    out.format = PixelFormat::RGBA8;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    ++out.revision;
    stbi_image_free(pixels);
    return true;
}

std::string encodePng(const Texture& image) {
    std::string out;
    if (!image.hasPixels()) return out;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (image.format == PixelFormat::A8) {
        // Grey and alpha, the grey white: the file shows what the texture draws.
        std::vector<std::uint8_t> greyAlpha(image.rgba.size() * 2, 255);
        // Alpha goes in the odd bytes: A8 pixels 10, 200 become 255, 10, 255, 200.
        for (std::size_t i = 0; i < image.rgba.size(); ++i) greyAlpha[i * 2 + 1] = image.rgba[i];
        stbi_write_png_to_func(append, &out, image.width, image.height, 2, greyAlpha.data(), image.width * 2);
        return out;
    }
    stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return out;
}

bool savePng(const Texture& image, const std::string& file) {
    std::string bytes = encodePng(image);
    if (bytes.empty()) {
        Log::error("Cannot save '" + file + "': the image is empty.");
        return false;
    }
    std::string error;
    if (!replaceFile(file, bytes, false, error)) {
        Log::error("Cannot write '" + file + "': " + error + ".");
        return false;
    }
    return true;
}

}  // namespace engine
