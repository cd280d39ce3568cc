#pragma once
// A declared record; nothing reads it.

#include <cstdint>

struct ChestLvlAndReward {
    // Declared without kinds.
    enum class rewardType : std::int32_t {};

    std::int32_t lvlIndex = 0;
};
