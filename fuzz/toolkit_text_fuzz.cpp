// The toolkit's text parsing: decimals and the stored form of big numbers,
// and the display forms of whatever they read.

#include <string_view>

#include "game/toolkit/Decimal.h"
#include "game/toolkit/IdleCurrency.h"
#include "game/toolkit/ToolkitErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Decimal d;
    if (Decimal::TryParse(text, d)) {
        Decimal back;
        if (!Decimal::TryParse(d.ToString(), back)) __builtin_trap();  // its own text reads back
    }
    IdleCurrency c;
    try {
        c.SetValueFromString(text);
        static_cast<void>(c.GetStringForSave());
        static_cast<void>(c.ToLongString());
        static_cast<void>(c.ToExponentForm());
        static_cast<void>(c.ToShortString());
    } catch (const Generic::FormatError&) {
    } catch (const Generic::InvalidArgumentError&) {
    }
    return 0;
}
