#pragma once
// A small front end to the preference store for big numbers and booleans.
// Reads never fail: stored text that does not read gives the default.

#include <cstdint>
#include <string_view>

#include "game/toolkit/IdleCurrency.h"

namespace Generic {

class Playerprefs_wrapper {
  public:
    Playerprefs_wrapper() = delete;

    // Whether the store has an entry of any kind under `key`.
    static bool IsExist(std::string_view key);

    // Stores the preference form "0.1234-7" (as IdleCurrency.SetIdleCurrency).
    static void SetIdleCurrency(std::string_view key, IdleCurrency idleCurrency);
    // The stored pair exactly as stored; text without a separator is a
    // mantissa with exponent 0 ("7" gives (7, 0)). An absent key or text that
    // does not read gives `idleCurrency`; unreadable stored text is also
    // reported in the log.
    static IdleCurrency GetIdleCurrency(std::string_view key, IdleCurrency idleCurrency);
    static IdleCurrency GetIdleCurrency(std::string_view key);

    // Stored as the integer 1 or 0.
    static void SetBool(std::string_view key, bool value);
    // Any stored integer but 0 is true; `defaultValue` when the key is absent.
    static bool GetBool(std::string_view key, bool defaultValue);

  private:
    static std::int32_t boolToInt(bool value) { return value ? 1 : 0; }
    static bool intToBool(std::int32_t value) { return value != 0; }
};

}  // namespace Generic
