#include "game/minigames/detail/PlainNumber.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace minigames::detail {

std::string plainNumber(float value) {
    char buffer[64];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return std::to_string(value);
    return std::string(buffer, end);
#else
    // No floating to_chars (the web build's library): the fewest decimals
    // that read back as the same float, as to_chars gives.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
        if (n > 0 && n < static_cast<int>(sizeof buffer) && std::strtof(buffer, nullptr) == value)
            return std::string(buffer, static_cast<std::size_t>(n));
    }
    return std::to_string(value);
#endif
}

}  // namespace minigames::detail
