// The one copy of the PNG decoder and encoder. Third-party code: built without
// our warning flags (see CMakeLists.txt). Memory only: files go through our
// own I/O so that paths and errors are ours.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
