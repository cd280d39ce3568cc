/*
 * Keeps two name tables for HapticKind: a switch that turns a value into text, and a reflection
 * table that pairs the same texts with the values. A kind added to the enum needs an entry in
 * both.
 */
#include "engine/services/haptics.h"

#include "engine/content/reflection.h"

namespace engine {

const char* toString(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return "Selection";
        case HapticKind::Success:
            return "Success";
        case HapticKind::Warning:
            return "Warning";
        case HapticKind::Failure:
            return "Failure";
        case HapticKind::LightImpact:
            return "LightImpact";
        case HapticKind::MediumImpact:
            return "MediumImpact";
        case HapticKind::HeavyImpact:
            return "HeavyImpact";
        case HapticKind::None:
            return "None";
    }
    // Reached only by a number outside the enum, for example 8 cast to HapticKind, so the caller
    // still gets printable text and not null.
    return "unknown";
}

ENGINE_REFLECT_ENUM(HapticKind, {{"Selection", HapticKind::Selection},
                                 {"Success", HapticKind::Success},
                                 {"Warning", HapticKind::Warning},
                                 {"Failure", HapticKind::Failure},
                                 {"LightImpact", HapticKind::LightImpact},
                                 {"MediumImpact", HapticKind::MediumImpact},
                                 {"HeavyImpact", HapticKind::HeavyImpact},
                                 {"None", HapticKind::None}});

}  // namespace engine
