#pragma once
// PNG files: decoded with stb_image, written with stb_image_write, the same on
// every platform.

#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

// Decodes PNG bytes into straight RGBA. False, with the reason in `error`,
// when the bytes are not a PNG the decoder can read.
bool decodePng(std::string_view bytes, Texture& out, std::string* error = nullptr);
// The PNG file of an image (lossless, alpha kept; A8 as white with its alpha).
std::string encodePng(const Texture& image);
// Writes `image` to `file` through a temporary file and a rename, so that a
// reader never sees half a PNG; a link, device or FIFO at `file` is refused
// and left as it is. False, with an error in the log, on failure.
bool savePng(const Texture& image, const std::string& file);

}  // namespace engine
