# Warnings are errors in every build of our own code.
# -Wnull-dereference is left out: at -O2 and above GCC 12 reports a "potential"
# null dereference wherever a checked pointer is inlined; the sanitizer build
# catches the real ones. -Wrestrict is off for the same reason: GCC 12 -O3
# reports overlapping copies inside std::string concatenation (a known false
# positive).
add_library(pl_warnings INTERFACE)
target_compile_options(pl_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
  -Werror)
