#include "minigames/detail/PlainNumber.h"

#include <charconv>

namespace minigames::detail {

std::string plainNumber(float value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return std::to_string(value);
    return std::string(buffer, end);
}

}  // namespace minigames::detail
