#pragma once
// Carries a decimal number through the engine's serialiser, which stores
// only the text `data`; the callbacks keep `value` and `data` in step.

#include <string>

#include "game/toolkit/Decimal.h"

class SerializableDecimal {
  public:
    Decimal value;
    std::string data;

    // Before writing: data = the general text form of value.
    void onBeforeSerialize();
    // After reading: value = data read as a decimal number, or 0 when data is
    // empty or does not read as one. Never fails.
    void onAfterDeserialize();
};
