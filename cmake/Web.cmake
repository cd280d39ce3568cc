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

# co_await warns under emscripten's clang (its coroutines are still the
# experimental ones). A private field that only desktop code reads is no
# fault of the web build. (After the warning set, which would turn it on again.)
target_compile_options(pl_warnings INTERFACE -Wno-deprecated-experimental-coroutine -Wno-unused-private-field)

# CMake 3.25 knows no whole-archive link feature for emscripten; wasm-ld
# takes the usual flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
