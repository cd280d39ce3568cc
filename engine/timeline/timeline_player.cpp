/*
 * Plays a timeline asset by binding its tracks to scene objects, writing sampled values into them
 * and passing the signals of markers to the receivers on its own object. The asset field can be
 * written directly, so the methods that change playback first compare it with the bound asset and
 * reset when the two differ. Objects are looked up once per asset; play() then snapshots them, and
 * each tick() moves the playhead, applies the tracks and fires the markers. A generation counter
 * links these paths: whatever makes a running step stale raises it, and the step then gives up.
 */
#include "engine/timeline/timeline_player.h"

#include <algorithm>
#include <cmath>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/core/color_target.h"
#include "engine/core/detail/small_list.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/timeline/signal_receiver.h"
#include "engine/timeline/timeline_system.h"

namespace engine {

ENGINE_REFLECT_ENUM(WrapMode, {{"Hold", WrapMode::Hold}, {"Loop", WrapMode::Loop}, {"None", WrapMode::None}});

ENGINE_REFLECT_COMPONENT(TimelinePlayer) {
    // A write through this field bypasses setAsset(), so syncAsset() has to notice the new asset
    // at the next call or tick.
    type.field("playableAsset", &TimelinePlayer::playableAsset);
    type.field("playOnAwake", &TimelinePlayer::playOnAwake);
    type.field("wrapMode", &TimelinePlayer::wrapMode);
    // play() is overloaded; the cast picks the one without an argument.
    type.method("play", static_cast<void (TimelinePlayer::*)()>(&TimelinePlayer::play));
    type.method("stop", &TimelinePlayer::stop);
    type.method("pause", &TimelinePlayer::pause);
    type.method("resume", &TimelinePlayer::resume);
    type.method("pauseThenPlay", &TimelinePlayer::pauseThenPlay);
}

namespace detail {

// One track bound to the object it animates.
struct TrackBinding {
    const TimelineTrack* track = nullptr;  // into the bound asset, which the player keeps
    Handle<SceneObject> object;            // empty: skipped
    Handle<Component> target;              // the component with a colour or a sprite
    ColorTarget* color = nullptr;          // valid while `target` is
    SpriteTarget* sprite = nullptr;
    // What the track animates, as it was when play() was called.
    bool wasActive = true;
    // Of the saved values, only the one that fits the track's kind is filled by snapshot() and
    // read back by restore().
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    Color colour{};
    Asset<Sprite> shown;
};

}  // namespace detail

namespace {

using detail::TrackBinding;

// A wrap that goes round more often in one frame is a timeline far shorter
// than a frame; its markers fire this many times at most.
constexpr int kMaxPassesPerStep = 64;

// Asked before a binding is used, because the object or component may have been destroyed since
// bind(). Colour, alpha and sprite tracks go through a raw interface pointer, so for them the
// target handle must hold as well.
bool live(const TrackBinding& b) {
    if (!b.object) return false;
    bool needsTarget =
        b.track->kind == TrackKind::Color || b.track->kind == TrackKind::Alpha || b.track->kind == TrackKind::Sprite;
    return !needsTarget || b.target;
}

// Takes the axes the track writes from the sample and keeps the others. With kXY, a current value
// of (1, 2, 3) and a sample of (5, 6, 0) give (5, 6, 3).
Vec3 masked(Vec3 current, const Vec4& v, std::uint8_t axes) {
    return {axes & TimelineTrack::kX ? v.x : current.x, axes & TimelineTrack::kY ? v.y : current.y,
            axes & TimelineTrack::kZ ? v.z : current.z};
}

// Needs a live binding. Activation, position, scale and sprite are compared first, so a held last
// frame does not write the same value again every frame.
void applyTrack(TrackBinding& b, double t) {
    const TimelineTrack& track = *b.track;
    SceneObject& o = *b.object;
    Transform& tr = o.transform();
    switch (track.kind) {
        case TrackKind::Activation: {
            bool active = track.activeAt(t);
            if (o.activeSelf() != active) o.setActive(active);
            break;
        }
        case TrackKind::Position: {
            Vec3 p = masked(tr.localPosition(), track.sample(t), track.axes);
            if (!(p == tr.localPosition())) tr.setLocalPosition(p);
            break;
        }
        case TrackKind::Rotation: {
            Vec4 v = track.sample(t);
            // A key with one angle keeps the object's own x and y, which have to be read back as
            // Euler angles; a track with all three axes skips that read.
            Vec3 e =
                track.axes == TimelineTrack::kXYZ ? Vec3{v.x, v.y, v.z} : masked(tr.localEulerAngles(), v, track.axes);
            tr.setLocalEulerAngles(e);
            break;
        }
        case TrackKind::Scale: {
            Vec3 s = masked(tr.localScale(), track.sample(t), track.axes);
            if (!(s == tr.localScale())) tr.setLocalScale(s);
            break;
        }
        case TrackKind::Color: {
            Vec4 v = track.sample(t);
            // A smooth curve may overshoot between keys.
            b.color->setColor({clamp01(v.x), clamp01(v.y), clamp01(v.z), clamp01(v.w)});
            break;
        }
        case TrackKind::Alpha:
            // Starts from the component's present colour, so red, green and blue survive. Tracks
            // run in asset order: a Color track on the same component overwrites this alpha if it
            // comes later.
            b.color->setColor(b.color->color().withAlpha(clamp01(track.sample(t).x)));
            break;
        case TrackKind::Sprite: {
            const Asset<Sprite>& s = track.spriteAt(t);
            if (!(b.sprite->sprite() == s)) b.sprite->setSprite(s);
            break;
        }
    }
}

void snapshot(TrackBinding& b) {
    SceneObject& o = *b.object;
    switch (b.track->kind) {
        case TrackKind::Activation:
            b.wasActive = o.activeSelf();
            break;
        case TrackKind::Position:
            b.position = o.transform().localPosition();
            break;
        case TrackKind::Rotation:
            // Kept as a quaternion, so restoring does not go through Euler angles.
            b.rotation = o.transform().localRotation();
            break;
        case TrackKind::Scale:
            b.scale = o.transform().localScale();
            break;
        case TrackKind::Color:
        case TrackKind::Alpha:
            b.colour = b.color->color();
            break;
        case TrackKind::Sprite:
            b.shown = b.sprite->sprite();
            break;
    }
}

void restore(TrackBinding& b) {
    SceneObject& o = *b.object;
    switch (b.track->kind) {
        case TrackKind::Activation:
            o.setActive(b.wasActive);
            break;
        case TrackKind::Position:
            o.transform().setLocalPosition(b.position);
            break;
        case TrackKind::Rotation:
            o.transform().setLocalRotation(b.rotation);
            break;
        case TrackKind::Scale:
            o.transform().setLocalScale(b.scale);
            break;
        case TrackKind::Color:
        case TrackKind::Alpha:
            b.color->setColor(b.colour);
            break;
        case TrackKind::Sprite:
            b.sprite->setSprite(b.shown);
            break;
    }
}

// Returns the first component that implements the interface, in component order, and sets `out` to
// its interface pointer. The caller keeps the component in a handle, which can tell when `out` has
// gone stale. Without a match, `out` is left as it was.
template <class Interface>
Component* firstWith(SceneObject& o, Interface*& out) {
    for (const auto& c : o.components())
        if (auto* i = dynamic_cast<Interface*>(c.get())) {
            out = i;
            return c.get();
        }
    return nullptr;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// TrackBinding, and the vector of bindings needs the complete type.
TimelinePlayer::TimelinePlayer() = default;
TimelinePlayer::~TimelinePlayer() = default;

void TimelinePlayer::awake() {
    if (playOnAwake && playableAsset) play();
}

void TimelinePlayer::onEnable() {
    engine().system<TimelineSystem>().add(*this);
}

void TimelinePlayer::onDisable() {
    if (auto* s = engine().findSystem<TimelineSystem>()) s->remove(*this);
}

// Does nothing while the assigned asset is the bound one, so assigning the same asset again does
// not interrupt playback. Otherwise the old bindings must go, since they point into the old
// asset's tracks; clear() keeps the vector's capacity, including what reserveFor() set aside.
void TimelinePlayer::syncAsset() {
    if (!assetChanged()) return;
    cued_ = {};
    bound_ = playableAsset.shared();
    bindings_.clear();
    bindingsReady_ = false;
    state_ = PlayState::Stopped;
    time_ = 0;
    ++generation_;
}

void TimelinePlayer::setAsset(Asset<TimelineAsset> asset) {
    playableAsset = std::move(asset);
    syncAsset();
}

void TimelinePlayer::play(Asset<TimelineAsset> asset) {
    setAsset(std::move(asset));
    play();
}

void TimelinePlayer::play() {
    syncAsset();
    if (!bound_) {
        Log::warning("The timeline player on " + object().displayText() + " has no timeline to play.");
        return;
    }
    // Bindings come first, as the snapshot reads through them. Nothing is applied yet: the next
    // tick() shows time 0. Calling play() in the middle of a run snapshots the values as they are
    // at that moment.
    bind();
    for (auto& b : bindings_)
        if (live(b)) snapshot(b);
    cued_ = {};
    state_ = PlayState::Playing;
    time_ = 0;
    fromInclusive_ = true;
    // tick() compares this with its own frame number and does not advance time in the frame play()
    // was called.
    playFrame_ = engine().time().frameCount;
    ++generation_;
}

// Keeps the bindings, so a later play() of the same asset does not search for objects again.
void TimelinePlayer::stop() {
    syncAsset();
    cued_ = {};
    state_ = PlayState::Stopped;
    time_ = 0;
    ++generation_;
}

void TimelinePlayer::pause() {
    syncAsset();
    if (state_ != PlayState::Playing) return;
    // Markers already passed in a running step still fire: the playhead is past them.
    state_ = PlayState::Paused;
}

void TimelinePlayer::resume() {
    syncAsset();
    if (state_ != PlayState::Paused) return;
    if (cued_) {
        // The argument is taken by value, so the cue has left cued_ before setAsset() and play()
        // clear it. If the cue is the asset already bound, play() still restarts it from 0.
        play(std::move(cued_));
        return;
    }
    state_ = PlayState::Playing;
}

void TimelinePlayer::pauseThenPlay(const Asset<TimelineAsset>& next) {
    syncAsset();
    if (state_ != PlayState::Playing) return;
    pause();
    cued_ = next;
}

// A const getter cannot sync, so it answers as if the changed asset had already been taken in:
// time 0. state() does the same with Stopped.
double TimelinePlayer::time() const {
    return assetChanged() ? 0 : time_;
}

void TimelinePlayer::setTime(double seconds) {
    syncAsset();
    double end = bound_ ? bound_->duration() : 0;
    // NaN is caught first because std::clamp would hand it back unchanged.
    time_ = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, end);
    fromInclusive_ = true;
    ++generation_;
}

double TimelinePlayer::duration() const {
    return playableAsset ? playableAsset->duration() : 0;
}

PlayState TimelinePlayer::state() const {
    return assetChanged() ? PlayState::Stopped : state_;
}

// Neither advances time nor fires markers, so it can show a frame chosen with setTime() while
// stopped.
void TimelinePlayer::evaluate() {
    syncAsset();
    if (!bound_) return;
    bind();
    apply(time_);
}

void TimelinePlayer::reserveFor(const Asset<TimelineAsset>& asset) {
    if (asset) bindings_.reserve(asset->tracks().size());
}

// Runs once per asset. A skipped track keeps its entry with an empty object handle, which live()
// rejects, and an object added later is not looked for until another asset is bound.
void TimelinePlayer::bind() {
    if (bindingsReady_) return;
    bindingsReady_ = true;
    bindings_.clear();
    bindings_.reserve(bound_->tracks().size());
    for (const TimelineTrack& track : bound_->tracks()) {
        TrackBinding& b = bindings_.emplace_back();
        b.track = &track;
        SceneObject* o = track.object == "." ? &object() : object().findChild(track.object);
        auto skip = [&](const std::string& why) {
            Log::warning(bound_->path() + ": " + track.pointer + ": " + why + "; the track is skipped.");
            b.object.reset();
        };
        if (!o) {
            skip("there is no object '" + track.object + "' below " + object().displayText());
            continue;
        }
        b.object = o;
        if (track.kind == TrackKind::Color || track.kind == TrackKind::Alpha) {
            b.target = firstWith(*o, b.color);
            if (!b.target) skip(o->displayText() + " has no component with a colour");
        } else if (track.kind == TrackKind::Sprite) {
            b.target = firstWith(*o, b.sprite);
            if (!b.target) skip(o->displayText() + " has no component that shows a sprite");
        }
    }
}

void TimelinePlayer::apply(double t) {
    for (auto& b : bindings_)
        if (live(b)) applyTrack(b, t);
}

void TimelinePlayer::fireMarkers(const TimelineAsset& asset, double from, double to, bool includeFrom,
                                 std::uint64_t generation) {
    auto [first, last] = asset.markersBetween(from, to, includeFrom);
    for (std::size_t i = first; i < last; ++i) {
        // Checked before each marker and again after each receiver, so an action that calls play()
        // or stop() also silences the remaining receivers of the same marker.
        if (generation_ != generation) return;
        const SignalMarker& m = asset.markers()[i];
        // The receivers as the marker fires, by handle: an action may add or
        // destroy components.
        detail::SmallList<Handle<Component>, 4> receivers;
        for (const auto& c : object().components())
            if (dynamic_cast<SignalReceiver*>(c.get())) receivers.push_back(Handle<Component>(c.get()));
        for (std::size_t k = 0; k < receivers.size(); ++k) {
            Component* c = receivers[k].get();
            if (!c) continue;
            // The cast cannot give null: only components that passed it were put in the list.
            dynamic_cast<SignalReceiver*>(c)->receive(m.signal);
            if (generation_ != generation) return;
        }
    }
}

void TimelinePlayer::tick(const TimeState& clock) {
    syncAsset();
    if (state_ != PlayState::Playing) return;
    // Actions run by markers may replace the asset; keep this one alive meanwhile.
    std::shared_ptr<const TimelineAsset> asset = bound_;
    bind();
    const double end = asset->duration();
    const double from = time_;
    const bool includeFrom = fromInclusive_;
    double to = clock.frameCount == playFrame_ ? time_ : time_ + clock.deltaTime;
    // Cleared before any marker fires. An action that calls play() or setTime() sets it again for
    // the next tick, and clearing it later would undo that.
    fromInclusive_ = false;

    // The stretches of the timeline that the playhead covers in this step.
    struct Span {
        double from, to;
        bool includeFrom;
    };
    // Room for the first stretch, the full passes up to the limit, and the final partial one: the
    // loop stops at 64 entries and one more follows.
    Span spans[kMaxPassesPerStep + 1];
    int count = 0;
    bool ended = false;
    if (to < end) {
        spans[count++] = {from, to, includeFrom};
    } else if (wrapMode == WrapMode::Loop && end > 0) {
        // With end 2, time 1.5 and a delta of 5, `to` is 6.5. The spans are 1.5 to 2, 0 to 2
        // twice, and 0 to 0.5, where the playhead stays.
        spans[count++] = {from, end, includeFrom};
        to -= end;
        while (to >= end && count < kMaxPassesPerStep) {
            spans[count++] = {0, end, true};
            to -= end;
        }
        // Reached only at the pass limit: the passes left over fire no markers, but the playhead
        // still lands where it would have.
        if (to >= end) to = std::fmod(to, end);
        spans[count++] = {0, to, true};
    } else {
        // Once a held timeline is at its end, `from` equals `end` and is excluded, so the last
        // markers do not fire again each frame.
        spans[count++] = {from, end, includeFrom};
        to = end;
        ended = wrapMode == WrapMode::None;
    }
    // Stored before tracks and markers run, so actions see the new time and a setTime() made by
    // one of them is not overwritten.
    time_ = to;

    const std::uint64_t generation = generation_;
    apply(time_);
    for (int i = 0; i < count && generation_ == generation; ++i)
        fireMarkers(*asset, spans[i].from, spans[i].to, spans[i].includeFrom, generation);
    // Skipped if an action restarted, stopped or moved the playhead, since the objects and state
    // then belong to that call.
    if (ended && generation_ == generation) {
        for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it)
            if (live(*it)) restore(*it);
        state_ = PlayState::Stopped;
        time_ = 0;
        ++generation_;
    }
}

}  // namespace engine
