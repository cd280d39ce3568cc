/*
 * Passes big numbers and booleans through to the engine's preference store, keeping no state of
 * its own. Writing a number is left to IdleCurrency, while reading is done here so that bad text
 * leads to a default instead of an exception.
 */
#include "game/toolkit/Playerprefs_wrapper.h"

#include <string>

#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "game/toolkit/detail/NumberText.h"

namespace Generic {

bool Playerprefs_wrapper::IsExist(std::string_view key) {
    return engine::Prefs::hasKey(key);
}

void Playerprefs_wrapper::SetIdleCurrency(std::string_view key, IdleCurrency idleCurrency) {
    IdleCurrency::SetIdleCurrency(key, idleCurrency);
}

IdleCurrency Playerprefs_wrapper::GetIdleCurrency(std::string_view key, IdleCurrency idleCurrency) {
    std::string text = engine::Prefs::getString(key, "");
    // Starts as the whole text, so that text without a separator can still be read as a mantissa.
    std::string_view mantissa = text, exponent;
    bool separated = detail::splitPreferenceForm(text, mantissa, exponent);
    double v;
    std::int32_t e = 0;
    if (detail::readDouble(mantissa, v) && (!separated || detail::readInt32(exponent, e))) return {v, e};
    // An absent key also ends up here, but that is an ordinary case and is not logged.
    if (engine::Prefs::hasKey(key))
        engine::Log::error("Preference \"" + std::string(key) + "\" holds \"" + text +
                           "\", which is not a big number such as 0.1234-7; the default is used instead.");
    return idleCurrency;
}

IdleCurrency Playerprefs_wrapper::GetIdleCurrency(std::string_view key) {
    return GetIdleCurrency(key, IdleCurrency());
}

void Playerprefs_wrapper::SetBool(std::string_view key, bool value) {
    engine::Prefs::setInt(key, boolToInt(value));
}

bool Playerprefs_wrapper::GetBool(std::string_view key, bool defaultValue) {
    if (!engine::Prefs::hasKey(key)) return defaultValue;
    return intToBool(engine::Prefs::getInt(key));
}

}  // namespace Generic
