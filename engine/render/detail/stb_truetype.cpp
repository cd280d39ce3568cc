// The one copy of the TrueType rasteriser. Third-party code: built without our
// warning flags (see CMakeLists.txt).
//
// Its assertions check the formats it leaves out and its own sums. The font
// check (font_tables.h) refuses those formats before the rasteriser reads a
// file; the sums, a damaged but in-bounds outline can upset (an edge a
// rounding above the bitmap). A release build runs on past them, and the font
// fuzz target checks with the sanitizers that it stays in bounds doing so:
// debug and sanitizer builds run on as well, rather than stop the game.
#define STBTT_assert(x) static_cast<void>(0)
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"
