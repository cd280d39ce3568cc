// The one copy of the TrueType rasteriser. Third-party code: built without our
// warning flags (see CMakeLists.txt).
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"
