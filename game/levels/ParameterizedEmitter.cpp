/*
 * Turns a marker's variant parameter into a typed one.
 */
#include "game/levels/ParameterizedEmitter.h"

#include <typeinfo>

#include "engine/content/reflection.h"

using namespace engine;

SignalEmmiterWithInt::SignalEmmiterWithInt(const SignalMarker& marker) : ParameterizedEmitter<int>(marker) {
    // Qualified, because the typed parameter of the template hides the variant of the same name in
    // SignalMarker.
    if (const int* value = std::get_if<int>(&marker.SignalMarker::parameter)) parameter = *value;
}

SignalEmmiterWithSoundData::SignalEmmiterWithSoundData(const SignalMarker& marker)
    : ParameterizedEmitter<EAudio>(marker) {
    const std::string* name = std::get_if<std::string>(&marker.SignalMarker::parameter);
    const EnumType* ids = TypeRegistry::instance().enumeration(typeid(EAudio));
    // Null when the marker has no text, EAudio is not registered or the name is unknown; known_
    // then stays false.
    const std::int64_t* value = name && ids ? ids->find(*name) : nullptr;
    if (value) {
        parameter = static_cast<EAudio>(*value);
        known_ = true;
    }
}
