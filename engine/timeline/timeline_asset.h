#pragma once
// Timeline assets: authored cut-scenes. A timeline has a duration, tracks that
// animate objects below the player's object, and signal markers. It is loaded
// by resource path, "Timelines/intro" reading content/Timelines/intro.json:
//
//   {"duration": 6,
//    "tracks": [
//      {"object": "Mira", "ease": "easeInOut",
//       "active":   [[0, 6]],
//       "position": [[0, [-6, -2]], [2, [-1, -2]], [4.5, [-1, -1], "step"]],
//       "scale":    [[2, [1, 1]], [2.1, [-1, 1]]],
//       "sprite":   [[0, "Sprites/mira_idle"],
//                    {"cycle": ["Sprites/mira_walk1", "Sprites/mira_walk2"], "from": 0, "to": 2, "every": 0.15},
//                    [2, "Sprites/mira_idle"]]},
//      {"object": "Stage/Door", "rotation": [[3, 0], [3.5, -80, "smooth"], [4, -90]]},
//      {"object": "Lantern/Glow", "note": "flickers on", "alpha": [[1, 0], [1.2, 1], [1.3, 0.6], [1.5, 1]]},
//      {"object": "Sky", "color": [[0, "#8fd3ff"], [6, "#ff9a5c"]]}],
//    "markers": [[1.5, "showDialogue"], [3, "speak", "audio_lvl2_01"], [4, "pull", 2]]}
//
// Times are seconds from the start, 0 or more.
// - "duration": optional; without it, the latest time used anywhere in the file.
//   Nothing may lie after it.
// - "tracks": one entry per object, with one or more channels. "object" is a
//   path below the player's object ("Mira", "Stage/Door"; "." is the player's
//   object itself). A track whose object is missing when it is first played is
//   skipped with one warning.
//   - "active": intervals [start, end] (both included) in which the object is
//     active; outside them it is inactive.
//   - "position", "rotation", "scale": the object's local transform. Keys are
//     [time, value] or [time, value, "ease"]. Values: position [x, y] (z is
//     left as it is) or [x, y, z]; rotation a number (degrees about z, x and y
//     left as they are) or Euler degrees [x, y, z]; scale a number (uniform),
//     [x, y] (z left as it is) or [x, y, z]. Every key of a channel has the
//     same form. Rotations are interpolated per angle: 0 to 360 is a full turn.
//   - "color": the first component of the object that has a colour
//     (ColorTarget). Values "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
//   - "alpha": that component's alpha alone, 0..1.
//   - "sprite": the first component that shows a sprite (SpriteTarget). Keys
//     [time, "Sprites/name"]: the sprite from that time to the next key. A
//     {"cycle": [sprites...], "from": t0, "to": t1, "every": seconds} entry
//     stands for keys that run through the sprites in turn from t0 until t1
//     (walk cycles, blinking); give a key at t1 for what follows.
//   Keys of a channel are in time order; two keys at the same time make a
//   jump (the later one holds from then on). Before its first key a channel
//   holds the first value, after its last key the last value.
//   - "ease": the interpolation of this entry's keys that name none (default
//     "linear"): "step" (hold until the next key), "linear", "easeInOut"
//     (starts and ends at rest), "smooth" (a curve through the keys, at rest
//     at the first and last key). A key's ease shapes the way to the next key.
// - "markers": [time, "signal"] or [time, "signal", parameter], the parameter
//   a whole number or a sound id name. When playback passes a marker, the
//   player calls the signal's bindings (see signal_receiver.h). The parameter
//   is carried for authors and tools; nothing reads it.
// - "note": free text for authors, on the timeline or on a track entry.
//
// A bad file is refused with a ContentError naming the place (a JSON pointer)
// and what was expected; the resource store logs it and loads nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/content/asset.h"
#include "engine/math/math.h"
#include "engine/render/sprite.h"

namespace engine {

class Engine;

// How a key moves on to the next one.
enum class Interpolation : std::uint8_t {
    Step,  // holds this key's value until the next key
    Linear,
    EaseInOut,  // smoothstep, 3s² - 2s³
    Smooth,     // cubic through the keys; slopes from the neighbours, zero at the first and last key
};

struct Keyframe {
    double time = 0;  // seconds
    // position, rotation (Euler degrees), scale: x, y, z; colour: r, g, b, a; alpha: x
    Vec4 value{};
    Interpolation interpolation = Interpolation::Linear;  // towards the next key
};

struct SpriteKey {
    double time = 0;
    Asset<Sprite> sprite;
};

// Seconds; both ends included.
struct ActiveInterval {
    double start = 0;
    double end = 0;
};

enum class TrackKind : std::uint8_t { Activation, Position, Rotation, Scale, Color, Alpha, Sprite };

// One channel of one object.
struct TimelineTrack {
    // Which of x, y, z a transform track writes; the others are left as they are.
    enum Axes : std::uint8_t { kX = 1, kY = 2, kZ = 4, kXY = 3, kXYZ = 7 };

    TrackKind kind = TrackKind::Position;
    std::string object;   // path below the player's object; "." is that object
    std::string pointer;  // where the channel is in its file ("/tracks/2/position"), for messages
    std::uint8_t axes = kXYZ;
    std::vector<ActiveInterval> intervals;  // Activation
    std::vector<Keyframe> keys;             // Position, Rotation, Scale, Color, Alpha; in time order
    std::vector<SpriteKey> sprites;         // Sprite; in time order

    bool activeAt(double t) const;
    // The interpolated key value at `t`; the first value before the first key,
    // the last after the last. Zero without keys.
    Vec4 sample(double t) const;
    // The sprite shown at `t`; empty without keys.
    const Asset<Sprite>& spriteAt(double t) const;
};

struct SignalMarker {
    double time = 0;
    std::string signal;
    // A whole number or a sound id name, as authored; the engine never reads it.
    std::variant<std::monostate, int, std::string> parameter;
};

class TimelineAsset {
  public:
    // Markers are put in time order (markers at the same time keep their order).
    TimelineAsset(std::string path, double duration, std::vector<TimelineTrack> tracks,
                  std::vector<SignalMarker> markers);

    // Reads the file format above; sprites are loaded through `engine`.
    // Throws ContentError with the place of the first problem.
    static std::shared_ptr<const TimelineAsset> parse(std::string_view json, std::string path, Engine& engine);

    // The resource path it was loaded from ("Timelines/intro"), for messages.
    const std::string& path() const { return path_; }
    double duration() const { return duration_; }
    const std::vector<TimelineTrack>& tracks() const { return tracks_; }
    // In time order.
    const std::vector<SignalMarker>& markers() const { return markers_; }
    // Indices [first, last) into markers() of those with from < time <= to,
    // or from <= time <= to when includeFrom.
    std::pair<std::size_t, std::size_t> markersBetween(double from, double to, bool includeFrom) const;

  private:
    std::string path_;
    double duration_;
    std::vector<TimelineTrack> tracks_;
    std::vector<SignalMarker> markers_;
};

const char* toString(Interpolation interpolation);
const char* toString(TrackKind kind);

}  // namespace engine
