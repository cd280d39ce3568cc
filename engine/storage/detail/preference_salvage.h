#pragma once
// Internal: what is left of a preference file that is not JSON as a whole.
// Damage inside one entry of "values" (a NaN, bytes that are not UTF-8, a
// raw NUL or other control character) costs that entry alone: the file's
// members are found by their brackets, quotes and commas, and each entry is
// then read on its own. Damage to the file's frame (a lost quote or bracket,
// a bad "format" or "version") leaves nothing to salvage.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_error.h"

namespace engine::detail {

struct SalvagedPreferences {
    Json doc;                          // the file without the entries left out
    std::vector<std::string> dropped;  // each entry left out, named with its place and why
};

// Linear in the text; nullopt when the frame itself is damaged.
std::optional<SalvagedPreferences> salvagePreferences(std::string_view text);

}  // namespace engine::detail
