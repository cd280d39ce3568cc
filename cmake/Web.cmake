# The web build (emscripten). Debian's emscripten has no ports and must not
# see /usr/include, so the header-only JSON library is reached through a
# folder of its own that holds only a link to it.
set(PL_JSON_INCLUDE /usr/include/nlohmann CACHE PATH "Folder of nlohmann/json.hpp")
set(pl_json_root "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${pl_json_root}")
file(CREATE_LINK "${PL_JSON_INCLUDE}" "${pl_json_root}/nlohmann" SYMBOLIC)
add_library(pl_web_json INTERFACE)
target_include_directories(pl_web_json SYSTEM INTERFACE "${pl_json_root}")
add_library(nlohmann_json::nlohmann_json ALIAS pl_web_json)

# No threads in the browser build: they would need shared memory and
# cross-origin isolation headers from every server the game is put on.
add_library(pl_web_threads INTERFACE)
add_library(Threads::Threads ALIAS pl_web_threads)

# The warning set is the one GCC checks in the release build; emscripten's
# clang says more, and the web build is no stricter gate than that build:
# co_await warns (its coroutines are still the experimental ones), a float
# passed where a double is taken warns, and a private field that only desktop
# code reads. (After the warning set, which would turn them on again.)
target_compile_options(pl_warnings INTERFACE
  -Wno-deprecated-experimental-coroutine -Wno-double-promotion -Wno-unused-private-field)

# CMake 3.25 knows no whole-archive link feature for emscripten; wasm-ld
# takes the usual flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The engine reads content and stored preferences with parsers that throw on
# bad input, and catches: exceptions must work (emscripten's JavaScript-based
# ones; the prebuilt libraries hold no native-wasm variant).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
