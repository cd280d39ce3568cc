#pragma once
// A declared data asset; nothing reads it.

#include <cstdint>
#include <vector>

#include "game/toolkit/ItemDefaultData.h"

struct CollectionData {
    std::int32_t defaultIndex = 0;
    std::vector<ItemDefaultData> spoolData;
    std::vector<ItemDefaultData> themeData;
};
