/*
 * Finds the reflected type behind a JsonIO call, asking the registry for a component or a record
 * as flagged, and asserts that it was registered.
 */
#include "engine/content/json_io.h"

#include "engine/core/assert.h"
#include "engine/core/component.h"

namespace engine {

const RecordType& JsonIO::lookup(std::type_index type, bool component) {
    const RecordType* t = component ? static_cast<const RecordType*>(TypeRegistry::instance().component(type))
                                    : TypeRegistry::instance().record(type);
    ENGINE_ASSERT(t, std::string("JsonIO needs a reflected type; ") + type.name() + " was never registered");
    return *t;
}

}  // namespace engine
