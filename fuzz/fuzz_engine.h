#pragma once
// The one engine a fuzz target's inputs share: made at the first input, on the
// game's content folder, with the log kept quiet (bad input is the point).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"

namespace fuzz {

engine::Engine& sharedEngine();
inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
