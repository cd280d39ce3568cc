# Warnings are errors in every build of our own code.
# -Wnull-dereference is left out: at -O2 and above GCC 12 reports a "potential"
# null dereference wherever a checked pointer is inlined; the sanitizer build
# catches the real ones.
add_library(pl_warnings INTERFACE)
target_compile_options(pl_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  -Werror)
