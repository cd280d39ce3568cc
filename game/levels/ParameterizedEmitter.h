#pragma once
// Signal markers that carry a parameter authored on the marker: a timeline's
// markers ([time, "signal", parameter], timeline_asset.h) seen with a typed
// parameter. Nothing in the game reads the parameter: the operations bound
// to a signal take no argument. A parameter of another kind, or none, reads
// as the type's default.

#include <string>
#include <variant>

#include "engine/timeline/timeline_asset.h"
#include "game/shared/AudioData.h"

template <class T>
class ParameterizedEmitter : public engine::SignalMarker {
  public:
    ParameterizedEmitter() = default;
    explicit ParameterizedEmitter(const engine::SignalMarker& marker) : engine::SignalMarker(marker) {}
    T parameter{};
};

// A marker with a whole number.
class SignalEmmiterWithInt : public ParameterizedEmitter<int> {
  public:
    SignalEmmiterWithInt() = default;
    explicit SignalEmmiterWithInt(const engine::SignalMarker& marker);
};

// A marker with a sound id, authored by its name ("audio_lvl2_01").
class SignalEmmiterWithSoundData : public ParameterizedEmitter<EAudio> {
  public:
    SignalEmmiterWithSoundData() = default;
    explicit SignalEmmiterWithSoundData(const engine::SignalMarker& marker);
    // Whether the marker names a sound id that exists.
    bool namesASound() const { return known_; }

  private:
    bool known_ = false;
};
