// The one copy of the Ogg Vorbis decoder. Third-party code: built without our
// warning flags (see CMakeLists.txt).
#include "stb_vorbis.h"
