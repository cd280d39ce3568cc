#pragma once
// Numbers for the mini-games' log lines: plain decimal notation, as short as
// reads back to the same float ("2", "1.5", "0.016666668").

#include <string>

namespace minigames::detail {
std::string plainNumber(float value);
}
