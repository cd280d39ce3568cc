/*
 * Reads timelines from JSON and answers what a track holds at a given time and which markers lie
 * in a stretch of it. The loader registered at the end calls parse(), which runs one Reader over
 * the document; the Reader turns each track entry into one TimelineTrack per channel and gives the
 * result to a TimelineAsset. Lookups are binary searches, so order matters: the Reader refuses
 * keys that go back in time, while the asset's constructor sorts the markers itself. Sprites are
 * loaded during reading, and a separate pass over the same JSON names them beforehand.
 */
#include "engine/timeline/timeline_asset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

// Positions, rotations, scales, colours and alphas are all held as Vec4, so these helpers serve
// each keyed channel alike, including the components a channel leaves at zero.
Vec4 add(Vec4 a, Vec4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
Vec4 sub(Vec4 a, Vec4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
Vec4 mul(Vec4 a, float s) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
// At s = 0 this is a, at s = 1 it is b, up to rounding; s is not clamped.
Vec4 mix(Vec4 a, Vec4 b, float s) {
    return add(a, mul(sub(b, a), s));
}

// Slope of the smooth curve at key i, in value per second.
Vec4 slopeAt(const std::vector<Keyframe>& keys, std::size_t i) {
    // The first and last keys have no neighbour on one side and get slope zero, so a smooth curve
    // starts and ends at rest.
    if (i == 0 || i + 1 >= keys.size()) return {};
    // The slope runs from the key before to the key after, passing over key i itself: keys at 0, 1
    // and 3 s with x = 0, 5 and 6 give (6 - 0) / 3 = 2 per second at the middle one.
    double span = keys[i + 1].time - keys[i - 1].time;
    // Keys may share a time; when both neighbours do, there is no span to divide by and the slope
    // is zero.
    if (span <= 0) return {};
    return mul(sub(keys[i + 1].value, keys[i - 1].value), static_cast<float>(1.0 / span));
}

}  // namespace

// Both ends belong to the interval, so [2, 2] is active exactly at 2 s. The intervals need no
// order and may overlap, because they are all tried until one matches; a track without intervals
// is never active.
bool TimelineTrack::activeAt(double t) const {
    for (const auto& i : intervals)
        if (t >= i.start && t <= i.end) return true;
    return false;
}

// Needs the keys in time order, which readKeyTime() enforces when they come from a file. Outside
// the keys the nearest one's value holds; between two keys, the earlier one's interpolation
// decides the curve.
Vec4 TimelineTrack::sample(double t) const {
    if (keys.empty()) return {};
    // Finds the first key strictly later than t. When several keys share the time t, the last of
    // them becomes the start of the segment, so two keys at the same time make a sudden jump.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](double time, const Keyframe& k) { return time < k.time; });
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    // The two returns above leave a key on each side of t, so neither i nor i + 1 runs out of the
    // list.
    std::size_t i = static_cast<std::size_t>(next - keys.begin()) - 1;
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    // a.time <= t < b.time, so the segment has a length.
    double length = b.time - a.time;
    // The subtraction and division are done in double, and only the resulting fraction is narrowed
    // to float, which keeps short segments late in a timeline exact enough.
    float s = static_cast<float>((t - a.time) / length);
    switch (a.interpolation) {
        case Interpolation::Step:
            return a.value;
        case Interpolation::Linear:
            // Each component is mixed by itself, rotations too: from 350 to 10 degrees the value
            // halfway is 180, not 0, so a turn across the full circle needs its keys written as
            // 350 and 370.
            return mix(a.value, b.value, s);
        case Interpolation::EaseInOut:
            // The weight is flat at both ends and steepest in the middle: s = 0.25 gives 0.0625 *
            // 2.5 = 0.15625, and s = 0.5 gives 0.5.
            return mix(a.value, b.value, s * s * (3 - 2 * s));
        case Interpolation::Smooth: {
            // Cubic Hermite; slopes are per second, so scale them by the segment.
            float s2 = s * s, s3 = s2 * s;
            // h00 and h01 weigh the two values and add up to 1; h10 and h11 weigh the two slopes
            // and vanish at both ends, so the curve meets its keys exactly but may overshoot them
            // in between. At s = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125.
            float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
            float len = static_cast<float>(length);
            Vec4 out = mul(a.value, h00);
            out = add(out, mul(slopeAt(keys, i), h10 * len));
            out = add(out, mul(b.value, h01));
            out = add(out, mul(slopeAt(keys, i + 1), h11 * len));
            return out;
        }
    }
    // Reached only by an interpolation value outside the enum; it then behaves like a step.
    return a.value;
}

// Sprites switch and never blend. The reference points into this track, or at the shared empty
// asset when there are no keys, so it must not outlive the track or a change to its sprites.
const Asset<Sprite>& TimelineTrack::spriteAt(double t) const {
    static const Asset<Sprite> kNone;
    if (sprites.empty()) return kNone;
    auto next = std::upper_bound(sprites.begin(), sprites.end(), t,
                                 [](double time, const SpriteKey& k) { return time < k.time; });
    // Before the first key its sprite is already shown, as sample() does with values.
    if (next == sprites.begin()) return sprites.front().sprite;
    return std::prev(next)->sprite;
}

TimelineAsset::TimelineAsset(std::string path, double duration, std::vector<TimelineTrack> tracks,
                             std::vector<SignalMarker> markers)
    : path_(std::move(path)), duration_(duration), tracks_(std::move(tracks)), markers_(std::move(markers)) {
    // markersBetween() searches by time and needs this order. The sort is stable, so markers at
    // the same time stay in the order in which the file lists them.
    std::stable_sort(markers_.begin(), markers_.end(),
                     [](const SignalMarker& a, const SignalMarker& b) { return a.time < b.time; });
}

// Gives a half-open range of indices into the sorted markers. `to` is included and `from` normally
// is not, so stretches that follow one another return a marker on their border once. With markers
// at 0, 1, 1 and 2 s, from 0 to 1 gives {1, 3}, or {0, 3} with includeFrom, and from 1 to 2 gives
// {3, 4}.
std::pair<std::size_t, std::size_t> TimelineAsset::markersBetween(double from, double to, bool includeFrom) const {
    auto before = [](const SignalMarker& m, double t) { return m.time < t; };
    auto after = [](double t, const SignalMarker& m) { return t < m.time; };
    auto first = includeFrom ? std::lower_bound(markers_.begin(), markers_.end(), from, before)
                             : std::upper_bound(markers_.begin(), markers_.end(), from, after);
    auto last = std::upper_bound(markers_.begin(), markers_.end(), to, after);
    // When `to` lies before `from`, the searches can cross; the range is then made empty instead
    // of running backwards.
    if (last < first) last = first;
    return {static_cast<std::size_t>(first - markers_.begin()), static_cast<std::size_t>(last - markers_.begin())};
}

// These are the words used in the files, but readEase() has its own table of them and kEaseNames
// spells them out again, so a new interpolation has to be added in all three places.
const char* toString(Interpolation interpolation) {
    switch (interpolation) {
        case Interpolation::Step:
            return "step";
        case Interpolation::Linear:
            return "linear";
        case Interpolation::EaseInOut:
            return "easeInOut";
        case Interpolation::Smooth:
            return "smooth";
    }
    return "?";
}

// The Reader looks up and checks the channel keys of a track through these names, so changing one
// changes the file format. nameSprites() looks for "sprite" by a literal of its own.
const char* toString(TrackKind kind) {
    switch (kind) {
        case TrackKind::Activation:
            return "active";
        case TrackKind::Position:
            return "position";
        case TrackKind::Rotation:
            return "rotation";
        case TrackKind::Scale:
            return "scale";
        case TrackKind::Color:
            return "color";
        case TrackKind::Alpha:
            return "alpha";
        case TrackKind::Sprite:
            return "sprite";
    }
    return "?";
}

namespace {

std::string seconds(double t) {
    std::ostringstream s;
    s << t << " s";
    return s.str();
}

const char* const kEaseNames = "\"step\", \"linear\", \"easeInOut\" or \"smooth\"";
// Channels in the order in which they are applied.
const TrackKind kChannels[] = {TrackKind::Activation, TrackKind::Position, TrackKind::Rotation, TrackKind::Scale,
                               TrackKind::Color,      TrackKind::Alpha,    TrackKind::Sprite};
// More generated sprite keys than this is a typo in "every", not a walk cycle.
constexpr double kMaxCycleKeys = 10000;

// Reads a single document: the duration, the latest time and the open JSON path build up as it
// goes, so each parse makes a new one. The helpers count on fail() and expected() not returning;
// the code after such a call works with values that passed the check.
class Reader {
  public:
    Reader(std::string path, Engine& engine) : path_(std::move(path)), engine_(engine) { ctx_.engine = &engine; }

    std::shared_ptr<const TimelineAsset> read(const Json& doc) {
        if (!doc.is_object())
            ctx_.path.expected("a timeline {\"duration\": ..., \"tracks\": [...], \"markers\": [...]}", doc);
        // Unknown keys are refused, so that a misspelt "marker" is reported and not silently
        // ignored. A note is checked to be text but is not kept.
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& k = it.key();
            if (k != "duration" && k != "tracks" && k != "markers" && k != "note") {
                JsonPath::Scope s(ctx_.path, k);
                ctx_.path.fail("unknown key '" + k + "' (a timeline has duration, tracks, markers and note)");
            }
        }
        if (doc.contains("note")) readNote(doc["note"]);
        // Must come before the tracks and markers: readTime() checks their times against the
        // duration only once it is known.
        if (doc.contains("duration")) {
            JsonPath::Scope s(ctx_.path, "duration");
            const Json& d = doc["duration"];
            // Written as a negated range, so that a NaN, for which both comparisons are false, is
            // refused as well.
            if (!d.is_number() || !(d.get<double>() >= 0 && d.get<double>() <= ranges::kSeconds.max))
                ctx_.path.expected(
                    "the duration in seconds, from 0 to " + std::to_string(static_cast<int>(ranges::kSeconds.max)), d);
            duration_ = d.get<double>();
        }
        std::vector<TimelineTrack> tracks;
        if (doc.contains("tracks")) {
            JsonPath::Scope s(ctx_.path, "tracks");
            const Json& list = doc["tracks"];
            if (!list.is_array()) ctx_.path.expected("a list of tracks {\"object\": \"Name\", ...}", list);
            for (std::size_t i = 0; i < list.size(); ++i) {
                JsonPath::Scope item(ctx_.path, i);
                readEntry(list[i], tracks);
            }
        }
        std::vector<SignalMarker> markers;
        if (doc.contains("markers")) {
            JsonPath::Scope s(ctx_.path, "markers");
            const Json& list = doc["markers"];
            if (!list.is_array()) ctx_.path.expected("a list of markers [time, \"signal\"]", list);
            for (std::size_t i = 0; i < list.size(); ++i) {
                JsonPath::Scope item(ctx_.path, i);
                markers.push_back(readMarker(list[i]));
            }
        }
        // Without a written duration the timeline ends at the latest time read anywhere in it, or
        // at 0 if there was none. The optional keeps a written 0 apart from a missing duration.
        return std::make_shared<TimelineAsset>(path_, duration_ ? *duration_ : latest_, std::move(tracks),
                                               std::move(markers));
    }

  private:
    void readNote(const Json& v) {
        JsonPath::Scope s(ctx_.path, "note");
        if (!v.is_string()) ctx_.path.expected("a text", v);
    }

    double readTime(const Json& v) {
        if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= ranges::kSeconds.max))
            ctx_.path.expected("a time in seconds, from 0 to " + std::to_string(static_cast<int>(ranges::kSeconds.max)),
                               v);
        double t = v.get<double>();
        // The end itself is allowed: with a duration of 5, a time of 5 passes and 5.5 is refused.
        if (duration_ && t > *duration_)
            ctx_.path.fail("the time " + seconds(t) + " lies after the end of the timeline (duration " +
                           seconds(*duration_) + ")");
        // Interval ends, a cycle's "to" and marker times count here just as key times do, so each
        // can set the length of a timeline that gives none.
        latest_ = std::max(latest_, t);
        return t;
    }

    // A value that is not a string skips the search and gets the same message as an unknown name.
    Interpolation readEase(const Json& v) {
        static const std::pair<const char*, Interpolation> names[] = {{"step", Interpolation::Step},
                                                                      {"linear", Interpolation::Linear},
                                                                      {"easeInOut", Interpolation::EaseInOut},
                                                                      {"smooth", Interpolation::Smooth}};
        if (v.is_string())
            for (auto& [n, e] : names)
                if (v.get<std::string>() == n) return e;
        ctx_.path.expected(std::string("an ease: ") + kEaseNames, v);
    }

    // Checks only the form of the path, not that such an object exists. "Stage/Door" and "." pass;
    // an empty path, "/Door", "Door/" and "Stage//Door" do not.
    static bool validObjectPath(const std::string& p) {
        if (p == ".") return true;
        if (p.empty() || p.front() == '/' || p.back() == '/' || p.find("//") != std::string::npos) return false;
        return true;
    }

    // Appends one track per channel found, each with the same object. They follow the order of
    // kChannels and not that of the file: an entry that writes alpha before position still gives
    // the position track first.
    void readEntry(const Json& v, std::vector<TimelineTrack>& out) {
        if (!v.is_object() || !v.contains("object"))
            ctx_.path.expected("a track {\"object\": \"Name\", \"position\": [...], ...}", v);
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& k = it.key();
            bool channel =
                std::any_of(std::begin(kChannels), std::end(kChannels), [&](TrackKind c) { return k == toString(c); });
            if (!channel && k != "object" && k != "ease" && k != "note") {
                JsonPath::Scope s(ctx_.path, k);
                ctx_.path.fail("unknown key '" + k +
                               "' (a track has object, ease, note and the channels active, position, rotation, "
                               "scale, color, alpha, sprite)");
            }
        }
        std::string object;
        {
            // The scope adds "object" to the path only within this block, so that later messages
            // name their own place.
            JsonPath::Scope s(ctx_.path, "object");
            const Json& o = v["object"];
            if (!o.is_string() || !validObjectPath(o.get<std::string>()))
                ctx_.path.expected("an object path below the player's object, such as \"Mira\" or \"Stage/Door\"", o);
            object = o.get<std::string>();
        }
        if (v.contains("note")) readNote(v["note"]);
        // Applies to the keys of this entry that name no ease of their own; intervals and sprite
        // keys are read without it.
        Interpolation ease = Interpolation::Linear;
        if (v.contains("ease")) {
            JsonPath::Scope s(ctx_.path, "ease");
            ease = readEase(v["ease"]);
        }
        bool any = false;
        for (TrackKind kind : kChannels) {
            const char* key = toString(kind);
            if (!v.contains(key)) continue;
            any = true;
            JsonPath::Scope s(ctx_.path, key);
            TimelineTrack t;
            t.kind = kind;
            t.object = object;
            // Taken while the channel's scope is open, so it points at the channel's list and not
            // at the whole entry.
            t.pointer = ctx_.path.pointer();
            const Json& list = v[key];
            if (!list.is_array() || list.empty())
                ctx_.path.expected(
                    kind == TrackKind::Activation ? "a list of intervals [start, end]" : "a list of keys [time, value]",
                    list);
            if (kind == TrackKind::Activation)
                readIntervals(list, t);
            else if (kind == TrackKind::Sprite)
                readSprites(list, t);
            else
                readKeys(list, t, ease);
            out.push_back(std::move(t));
        }
        if (!any)
            ctx_.path.fail(
                "a track needs at least one channel: active, position, rotation, scale, color, alpha or sprite");
    }

    void readIntervals(const Json& list, TimelineTrack& t) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            JsonPath::Scope item(ctx_.path, i);
            const Json& v = list[i];
            if (!v.is_array() || v.size() != 2) ctx_.path.expected("an interval [start, end] in seconds", v);
            ActiveInterval a;
            {
                JsonPath::Scope s(ctx_.path, 0);
                a.start = readTime(v[0]);
            }
            {
                JsonPath::Scope s(ctx_.path, 1);
                a.end = readTime(v[1]);
                // Equal ends pass and make an interval that is active for a single instant.
                if (a.end < a.start)
                    ctx_.path.fail("the interval ends (" + seconds(a.end) + ") before it starts (" + seconds(a.start) +
                                   ")");
            }
            t.intervals.push_back(a);
        }
    }

    // The key's time, checked against the one before it.
    double readKeyTime(const Json& v, double previous, bool first) {
        JsonPath::Scope s(ctx_.path, 0);
        double time = readTime(v);
        // Equal times are allowed, since two keys at one time are how a jump is written. `first`
        // switches the check off for the opening key, which has no predecessor.
        if (!first && time < previous)
            ctx_.path.fail("keys must be in time order: " + seconds(time) + " comes after " + seconds(previous));
        return time;
    }

    void readKeys(const Json& list, TimelineTrack& t, Interpolation ease) {
        int form = -1;  // how many numbers the first key's value had (1 for a plain number)
        for (std::size_t i = 0; i < list.size(); ++i) {
            JsonPath::Scope item(ctx_.path, i);
            const Json& v = list[i];
            if (!v.is_array() || v.size() < 2 || v.size() > 3)
                ctx_.path.expected("a key [time, value] or [time, value, \"ease\"]", v);
            Keyframe k;
            k.time = readKeyTime(v[0], t.keys.empty() ? 0 : t.keys.back().time, t.keys.empty());
            // The ease shapes the stretch from this key to the next one, so on the last key of a
            // channel it has no effect. A third element replaces the entry's ease for this key
            // alone.
            k.interpolation = ease;
            if (v.size() == 3) {
                JsonPath::Scope s(ctx_.path, 2);
                k.interpolation = readEase(v[2]);
            }
            JsonPath::Scope s(ctx_.path, 1);
            k.value = readValue(t, v[1], form);
            t.keys.push_back(k);
        }
    }

    // Colour and alpha return early and leave `form` and the track's axes alone; alpha travels in
    // x. The other kinds fix their form with the first key, and later keys must match it.
    Vec4 readValue(TimelineTrack& t, const Json& v, int& form) {
        switch (t.kind) {
            case TrackKind::Color: {
                Color c;
                FieldTraits<Color>::read(v, c, ctx_);
                return {c.r, c.g, c.b, c.a};
            }
            case TrackKind::Alpha:
                if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1)
                    ctx_.path.expected("an alpha from 0 to 1", v);
                return {v.get<float>(), 0, 0, 0};
            default:
                break;
        }
        const char* what = t.kind == TrackKind::Position   ? "a position [x, y] or [x, y, z]"
                           : t.kind == TrackKind::Rotation ? "a rotation: degrees about z, or Euler degrees [x, y, z]"
                                                           : "a scale: a number, [x, y] or [x, y, z]";
        // A single number would be ambiguous for a position, and a pair for a rotation, so each is
        // refused there; a scale takes all three forms.
        bool allowNumber = t.kind != TrackKind::Position;
        bool allowPair = t.kind != TrackKind::Rotation;
        int n = 0;
        float f[3] = {0, 0, 0};
        if (v.is_number() && allowNumber) {
            if (!detail::fitsFloat(v)) ctx_.path.expected(what, v);
            n = 1;
            f[0] = v.get<float>();
        } else if (v.is_array() && ((v.size() == 2 && allowPair) || v.size() == 3)) {
            n = static_cast<int>(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                // The size of the list is known by now, but its elements are checked only here,
                // before they are converted.
                if (!detail::fitsFloat(v[i])) ctx_.path.expected(what, v);
                f[i] = v[i].get<float>();
            }
        } else {
            ctx_.path.expected(what, v);
        }
        // The first key settles which axes the track holds: a pair means x and y, a triple all
        // three, and a single number z for a rotation but all three for a scale. Mixed forms would
        // leave later keys at odds with those axes, so [1, 2] followed by [1, 2, 3] is refused.
        if (form < 0) {
            form = n;
            t.axes = n == 2   ? TimelineTrack::kXY
                     : n == 3 ? TimelineTrack::kXYZ
                              : (t.kind == TrackKind::Rotation ? TimelineTrack::kZ : TimelineTrack::kXYZ);
        } else if (form != n) {
            const char* like = form == 1 ? "a number" : form == 2 ? "[x, y]" : "[x, y, z]";
            ctx_.path.expected(std::string(like) + ", like the first key of this channel", v);
        }
        // A rotation of 90 becomes {0, 0, 90, 0} and a scale of 2 becomes {2, 2, 2, 0}. In a pair,
        // z stays at the 0 that f started with.
        if (n == 1) return t.kind == TrackKind::Rotation ? Vec4{0, 0, f[0], 0} : Vec4{f[0], f[0], f[0], 0};
        return {f[0], f[1], f[2], 0};
    }

    // A walk cycle names the same few sprites again and again, so each path is asked of the
    // resources once per document. A failed load ends the reading with the loader's own message,
    // at the place of the path.
    Asset<Sprite> loadSprite(const Json& v) {
        if (!v.is_string()) ctx_.path.expected("a sprite's resource path, such as \"Sprites/mira_idle\"", v);
        std::string p = v.get<std::string>();
        auto found = sprites_.find(p);
        if (found != sprites_.end()) return found->second;
        auto attempt = engine_.resources().tryLoad(typeid(Sprite), p);
        if (!attempt.asset) ctx_.path.fail(attempt.error);
        // The cast is unchecked and relies on the request above having asked for a Sprite.
        Asset<Sprite> a(std::static_pointer_cast<const Sprite>(attempt.asset), p);
        sprites_.emplace(p, a);
        return a;
    }

    void readSprites(const Json& list, TimelineTrack& t) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            JsonPath::Scope item(ctx_.path, i);
            const Json& v = list[i];
            bool first = t.sprites.empty();
            // The last sprite change so far, which after a cycle is its last generated key and not
            // its "to". After a cycle from 0 to 1 every 0.4, with changes at 0, 0.4 and 0.8, a key
            // at 0.9 is still in order.
            double previous = first ? 0 : t.sprites.back().time;
            if (v.is_object()) {
                readCycle(v, t, previous, first);
                continue;
            }
            if (!v.is_array() || v.size() != 2)
                ctx_.path.expected(
                    "a sprite key [time, \"Sprites/name\"] or a cycle {\"cycle\": [...], \"from\": "
                    "t0, \"to\": t1, \"every\": seconds}",
                    v);
            SpriteKey k;
            k.time = readKeyTime(v[0], previous, first);
            JsonPath::Scope s(ctx_.path, 1);
            k.sprite = loadSprite(v[1]);
            t.sprites.push_back(std::move(k));
        }
    }

    // Expands the cycle into ordinary sprite keys, so spriteAt() knows nothing of cycles. The four
    // keys are checked for presence first, as the code below reads them without asking again.
    void readCycle(const Json& v, TimelineTrack& t, double previous, bool first) {
        for (const char* k : {"cycle", "from", "to", "every"})
            if (!v.contains(k)) ctx_.path.fail(std::string("a sprite cycle needs \"") + k + "\"");
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "cycle" && it.key() != "from" && it.key() != "to" && it.key() != "every") {
                JsonPath::Scope s(ctx_.path, it.key());
                ctx_.path.fail("unknown key '" + it.key() + "' (a sprite cycle has cycle, from, to and every)");
            }
        double from, to, every;
        {
            JsonPath::Scope s(ctx_.path, "from");
            from = readTime(v["from"]);
            if (!first && from < previous)
                ctx_.path.fail("keys must be in time order: " + seconds(from) + " comes after " + seconds(previous));
        }
        {
            JsonPath::Scope s(ctx_.path, "to");
            to = readTime(v["to"]);
            // Equal ends are refused too, unlike those of an active interval.
            if (to <= from)
                ctx_.path.fail("the cycle ends (" + seconds(to) + ") before it starts (" + seconds(from) + ")");
        }
        {
            JsonPath::Scope s(ctx_.path, "every");
            const Json& e = v["every"];
            if (!e.is_number() || e.get<double>() <= 0) ctx_.path.expected("seconds per sprite, more than 0", e);
            every = e.get<double>();
            // Stands before the loop that makes the keys, so a tiny step cannot fill the memory: 0
            // to 60 every 0.005 would be 12000 changes and is refused. The check above has already
            // ruled out a division by zero.
            if ((to - from) / every > kMaxCycleKeys)
                ctx_.path.fail("the cycle would make more than " + std::to_string(static_cast<int>(kMaxCycleKeys)) +
                               " sprite changes; is \"every\" in seconds?");
        }
        std::vector<Asset<Sprite>> frames;
        {
            JsonPath::Scope s(ctx_.path, "cycle");
            const Json& c = v["cycle"];
            if (!c.is_array() || c.empty()) ctx_.path.expected("a list of sprites' resource paths", c);
            for (std::size_t i = 0; i < c.size(); ++i) {
                JsonPath::Scope item(ctx_.path, i);
                frames.push_back(loadSprite(c[i]));
            }
        }
        // Times from the start of the cycle, so that rounding does not drift.
        for (std::size_t n = 0;; ++n) {
            double time = from + static_cast<double>(n) * every;
            // `to` gets no key of its own, and the small tolerance stops rounding just below it
            // from adding one. Frames A and B from 0 to 1 every 0.25 give A, B, A, B at 0, 0.25,
            // 0.5 and 0.75; the last B then stays until the next key.
            if (time >= to - 1e-9) break;
            t.sprites.push_back({time, frames[n % frames.size()]});
        }
    }

    // Markers may be listed in any order, as the asset sorts them. With two elements the parameter
    // keeps its default.
    SignalMarker readMarker(const Json& v) {
        if (!v.is_array() || v.size() < 2 || v.size() > 3)
            ctx_.path.expected("a marker [time, \"signal\"] or [time, \"signal\", parameter]", v);
        SignalMarker m;
        {
            JsonPath::Scope s(ctx_.path, 0);
            m.time = readTime(v[0]);
        }
        {
            JsonPath::Scope s(ctx_.path, 1);
            if (!v[1].is_string() || v[1].get<std::string>().empty()) ctx_.path.expected("a signal name", v[1]);
            m.signal = v[1].get<std::string>();
        }
        if (v.size() == 3) {
            JsonPath::Scope s(ctx_.path, 2);
            const Json& p = v[2];
            // The kind of JSON value picks the kind of parameter. A fraction such as 1.5, a
            // boolean or an empty string fits neither and is refused.
            if (p.is_number_integer()) {
                int i = 0;
                FieldTraits<int>::read(p, i, ctx_);
                m.parameter = i;
            } else if (p.is_string() && !p.get<std::string>().empty()) {
                m.parameter = p.get<std::string>();
            } else {
                ctx_.path.expected("a parameter: a whole number or a sound id name", p);
            }
        }
        return m;
    }

    std::string path_;
    Engine& engine_;
    // Shared by the scopes here and by the FieldTraits readers, so an error inside a colour or a
    // whole number is reported at its full place.
    ReadContext ctx_;
    // Empty until read() meets a "duration"; while it is empty, times have no upper limit but the
    // general one.
    std::optional<double> duration_;
    double latest_ = 0;
    std::map<std::string, Asset<Sprite>> sprites_;
};

}  // namespace

// The Reader lives only for this call, so no duration or sprite carries over from one document to
// the next.
std::shared_ptr<const TimelineAsset> TimelineAsset::parse(std::string_view json, std::string path, Engine& engine) {
    return Reader(std::move(path), engine).read(parseJson(json));
}

namespace {
// The sprites of a timeline's sprite keys and cycles, so that a scene load
// paints them before the timeline is read.
void nameSprites(const Json& doc, const std::function<void(std::type_index, std::string)>& name) {
    auto tracks = doc.find("tracks");
    // Anything malformed is passed over quietly here and below; the proper message, with its
    // place, comes when the Reader gets to the document.
    if (tracks == doc.end() || !tracks->is_array()) return;
    auto sprite = [&](const Json& v) {
        if (v.is_string()) name(typeid(Sprite), v.get<std::string>());
    };
    for (const Json& track : *tracks) {
        if (!track.is_object()) continue;
        auto keys = track.find("sprite");
        if (keys == track.end() || !keys->is_array()) continue;
        for (const Json& k : *keys) {
            // Follows the two forms that readSprites() accepts, so a new form of sprite key has to
            // be added here as well. A sprite used several times is named each time.
            if (k.is_array() && k.size() == 2)
                sprite(k[1]);
            else if (k.is_object())
                if (auto cycle = k.find("cycle"); cycle != k.end() && cycle->is_array())
                    for (const Json& c : *cycle) sprite(c);
        }
    }
}

// Registration happens as this constant is initialised, before anything needs its value. The names
// are added only if adding the loader returned true.
[[maybe_unused]] const bool kTimelineLoader =
    AssetLoaders::add<TimelineAsset>("timeline", {".json"},
                                     [](const AssetSource& s) {
                                         // A source that brings its own engine loads its sprites
                                         // through that one; otherwise the current engine is used.
                                         return TimelineAsset::parse(s.bytes, s.path,
                                                                     s.engine ? *s.engine : Engine::current());
                                     }) &&
    AssetLoaders::addNames<TimelineAsset>(nameSprites);
}  // namespace

}  // namespace engine
