/*
 * Moves properties of scene objects over time and runs delayed calls, all from one pool of slots.
 * Starting a tween fills a slot and appends its index to order_; the setters of the returned
 * TweenRef find that slot again by id. Each step() walks order_, adds the frame's time, fixes the
 * start value once the delay has passed, and writes eased values through apply() until the
 * duration is over. Callbacks may start or cancel tweens during that walk, so cancelling just
 * marks a slot dead, and step() drops dead slots from order_ at its end.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/color_target.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
// As for routine waits: absorbs single-precision durations and summed steps.
constexpr double kTimeEpsilon = 1e-5;

// Three-component values travel as a Vec4 with w = 0, so that one slot layout and one lerp serve
// every property.
Vec4 v4(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
Vec3 v3(const Vec4& v) {
    return {v.x, v.y, v.z};
}

// Looked up again for each read and write, so no component pointer is held between frames. The
// first match in component order wins.
ColorTarget* colorTargetOf(SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<ColorTarget*>(c.get())) return t;
    return nullptr;
}

// Returns an end angle at most half a turn from `from`, which may lie outside 0 to 360. From 350
// to 10, d is -340, becomes 20, and the result is 370. Whole turns vanish: from 0 to 720 gives 0.
float shortestTo(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d;
}
}  // namespace

// Like the other setters, this looks the slot up on each call, because slots can move and the
// tween may be over. A default-made ref has no system and is ignored; any other ref must not
// outlive its system.
TweenRef& TweenRef::setEase(Ease ease) {
    if (auto* s = system_ ? system_->find(id_) : nullptr) s->ease = ease;
    return *this;
}
// Replaces the delay, so on a delayed call it changes when the function runs.
TweenRef& TweenRef::setDelay(float seconds) {
    if (auto* s = system_ ? system_->find(id_) : nullptr) s->delay = std::max(0.0, static_cast<double>(seconds));
    return *this;
}
TweenRef& TweenRef::setLoops(int times, LoopType type) {
    if (auto* s = system_ ? system_->find(id_) : nullptr) {
        // Counts from the play now running, and 0 stands for endless.
        s->loopsLeft = std::max(0, times);
        s->loopType = type;
    }
    return *this;
}
TweenRef& TweenRef::setUnscaledTime(bool unscaled) {
    if (auto* s = system_ ? system_->find(id_) : nullptr) s->unscaled = unscaled;
    return *this;
}
// A delayed call keeps its function in this same field, so setting this replaces that function.
TweenRef& TweenRef::setOnComplete(std::function<void()> fn) {
    if (auto* s = system_ ? system_->find(id_) : nullptr) s->onComplete = std::move(fn);
    return *this;
}
TweenRef& TweenRef::setFrom(Vec4 from) {
    if (auto* s = system_ ? system_->find(id_) : nullptr) {
        s->from = from;
        s->fromSet = true;
    }
    return *this;
}

TweenSystem::TweenSystem(Engine& engine) : EngineSystem(FramePhase::Tweens), engine_(engine) {}

// The low 20 bits of an id pick the slot and the full comparison checks the generation, so an id
// from an earlier use of the slot finds nothing. The pointer holds only until the pool next moves
// its slots.
TweenSystem::Slot* TweenSystem::find(TweenId id) {
    if (id <= 0) return nullptr;
    auto index = static_cast<std::uint32_t>(id & 0xFFFFF);
    if (index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    return s.alive && s.id == id ? &s : nullptr;
}

const TweenSystem::Slot* TweenSystem::find(TweenId id) const {
    return const_cast<TweenSystem*>(this)->find(id);
}

TweenSystem::Slot& TweenSystem::allocate(SceneObject* target, Property property, float duration) {
    const std::uint32_t index = slots_.acquire();
    // A larger index would spill into the generation bits of the id.
    ENGINE_ASSERT(index < 0x100000u, "more than a million tweens at once");
    Slot& s = slots_[index];
    std::uint32_t generation = s.generation;
    // Clears whatever the previous tween left, while the generation must survive to keep ids
    // distinct. With generation 1 and index 5 the id is 1048576 + 5 = 1048581.
    s = Slot{};
    s.generation = generation;
    s.id = static_cast<TweenId>((static_cast<std::uint64_t>(generation) << 20) | index);
    s.alive = true;
    s.property = property;
    s.duration = std::max(0.0, static_cast<double>(duration));
    s.hasTarget = target != nullptr;
    s.target = target;
    s.createdFrame = engine_.time().frameCount;
    order_.push_back(index);
    ++alive_;
    return s;
}

TweenRef TweenSystem::start(SceneObject* target, Property property, Vec4 to, float duration,
                            const TweenAccessor* accessor) {
    ENGINE_ASSERT(target || property == Property::Value || property == Property::Wait,
                  "a property tween needs a target object");
    Slot& s = allocate(target, property, duration);
    s.to = to;
    // Only the pointer is kept, so the accessor must outlive the tween. It must not be null for
    // Property::Custom, since read() and apply() dereference it.
    s.accessor = accessor;
    return TweenRef(this, s.id);
}

TweenRef TweenSystem::value(SceneObject* target, float from, float to, float duration,
                            std::function<void(float)> onValue) {
    Slot& s = allocate(target, Property::Value, duration);
    s.from = {from, 0, 0, 0};
    s.fromSet = true;
    s.to = {to, 0, 0, 0};
    s.onValue = std::move(onValue);
    return TweenRef(this, s.id);
}

TweenRef TweenSystem::delayedCall(SceneObject* target, float delay, std::function<void()> fn) {
    // A wait of zero duration is over as soon as its delay has passed, and its completion callback
    // is the delayed function.
    Slot& s = allocate(target, Property::Wait, 0);
    s.delay = std::max(0.0, static_cast<double>(delay));
    s.onComplete = std::move(fn);
    return TweenRef(this, s.id);
}

// True during the delay too, and already false inside the tween's own completion callback.
bool TweenSystem::isTweening(TweenId id) const {
    return find(id) != nullptr;
}

bool TweenSystem::isTweening(const SceneObject& target) const {
    for (std::uint32_t i : order_) {
        const Slot& s = slots_[i];
        // Dead slots stay in order_ until step() sweeps them, hence the alive test.
        if (s.alive && s.hasTarget && s.target.get() == &target) return true;
    }
    return false;
}

// Leaves the index in order_, because step() may be walking it. The target and both callbacks are
// let go at once, so a caller that still needs onComplete must move it out first.
void TweenSystem::kill(Slot& s) {
    s.alive = false;
    s.target.reset();
    s.onComplete = nullptr;
    s.onValue = nullptr;
    // Wraps to 0 after the last 32-bit value, which marks the slot as retired.
    ++s.generation;
    --alive_;
    anyDead_ = true;
}

// With callOnComplete, a delayed call runs its function right away. The callback runs after the
// kill, so it sees this tween as ended and may start another.
bool TweenSystem::cancel(TweenId id, bool callOnComplete) {
    Slot* s = find(id);
    if (!s) return false;
    auto done = std::move(s->onComplete);
    kill(*s);
    if (callOnComplete && done) done();
    return true;
}

int TweenSystem::cancel(const SceneObject& target) {
    int n = 0;
    for (std::uint32_t i : order_) {
        Slot& s = slots_[i];
        if (s.alive && s.hasTarget && s.target.get() == &target) {
            kill(s);
            ++n;
        }
    }
    return n;
}

void TweenSystem::onSceneChanged() {
    // Tweens of objects that went with the scene stop on their own; target-less
    // delayed calls belong to the scene that made them.
    for (std::uint32_t i : order_) {
        Slot& s = slots_[i];
        // This also ends value tweens made without a target; no completion callback runs.
        if (s.alive && !s.hasTarget) kill(s);
    }
}

Vec4 TweenSystem::read(Slot& s) {
    // Must come before the target is dereferenced, as these two kinds may have none.
    if (s.property == Property::Value || s.property == Property::Wait) return s.from;
    SceneObject& o = *s.target;
    Transform& t = o.transform();
    switch (s.property) {
        case Property::Position:
            return v4(t.position());
        case Property::LocalPosition:
        // Single-axis tweens read the whole position; apply() later uses only their own component.
        case Property::LocalX:
        case Property::LocalY:
        case Property::LocalZ:
            return v4(t.localPosition());
        case Property::LocalRotation:
            return v4(t.localEulerAngles());
        case Property::LocalScale:
            return v4(t.localScale());
        case Property::Color:
        case Property::Alpha: {
            ColorTarget* c = colorTargetOf(o);
            // Without a ColorTarget the start is all zeros and apply() writes nothing, yet the
            // tween still runs its time and completes.
            if (!c) return {};
            Color col = c->color();
            return s.property == Property::Alpha ? Vec4{col.a, 0, 0, 0} : Vec4{col.r, col.g, col.b, col.a};
        }
        case Property::Custom:
            return s.accessor->read(o);
        case Property::Value:
        case Property::Wait:
            return s.from;
    }
    return {};
}

void TweenSystem::apply(std::uint32_t index, const Vec4& v) {
    Slot& s = slots_[index];
    if (s.property == Property::Value) {
        if (!s.onValue) return;
        // Called from outside the slot: it may cancel this tween or start
        // others, which frees or moves what the slot holds.
        const TweenId id = s.id;
        auto fn = std::move(s.onValue);
        fn(v.x);
        Slot& now = slots_[index];
        // Puts the function back only if the same tween is still running. If it was cancelled
        // meanwhile, the local copy is dropped on return, after the call has finished.
        if (now.alive && now.id == id && !now.onValue) now.onValue = std::move(fn);
        return;
    }
    if (s.property == Property::Wait) return;
    SceneObject& o = *s.target;
    Transform& t = o.transform();
    switch (s.property) {
        case Property::Position:
            t.setPosition(v3(v));
            break;
        case Property::LocalPosition:
            t.setLocalPosition(v3(v));
            break;
        case Property::LocalX: {
            // The current position is read again each time, so tweens on different axes of one
            // object can run together without undoing each other.
            Vec3 p = t.localPosition();
            p.x = v.x;
            t.setLocalPosition(p);
            break;
        }
        case Property::LocalY: {
            Vec3 p = t.localPosition();
            p.y = v.y;
            t.setLocalPosition(p);
            break;
        }
        case Property::LocalZ: {
            Vec3 p = t.localPosition();
            p.z = v.z;
            t.setLocalPosition(p);
            break;
        }
        case Property::LocalRotation:
            t.setLocalEulerAngles(v3(v));
            break;
        case Property::LocalScale:
            t.setLocalScale(v3(v));
            break;
        case Property::Color:
            if (ColorTarget* c = colorTargetOf(o)) c->setColor({v.x, v.y, v.z, v.w});
            break;
        case Property::Alpha:
            // Keeps the current red, green and blue, whoever set them last.
            if (ColorTarget* c = colorTargetOf(o)) c->setColor(c->color().withAlpha(v.x));
            break;
        case Property::Custom:
            s.accessor->write(o, v);
            break;
        default:
            break;
    }
}

void TweenSystem::step() {
    const TimeState& time = engine_.time();
    const std::size_t n = order_.size();  // tweens made now start next frame
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t index = order_[k];
        // Callbacks may make tweens and so move the slots: look the slot up
        // again after each of them.
        auto slot = [&]() -> Slot& { return slots_[index]; };
        // Tweens made earlier in this same frame are already in order_, so the count above does
        // not exclude them; the frame number does.
        if (!slot().alive || slot().createdFrame >= time.frameCount) continue;
        // hasTarget tells a target that has gone from one that was never given.
        if (slot().hasTarget && !slot().target) {
            kill(slot());  // the target is gone: stop without calling back
            continue;
        }
        Slot& s = slot();
        s.elapsed += s.unscaled ? time.unscaledDeltaTime : time.deltaTime;
        // A delay of 0.1f is about 0.1000000015 as a double, so without the tolerance an elapsed
        // time of 0.1 would start a frame late.
        if (s.elapsed < s.delay - kTimeEpsilon) continue;
        if (!s.started) {
            s.started = true;
            if (!s.fromSet) s.from = read(s);
            if (s.property == Property::LocalRotation) {
                // Resolved once, against the start value just fixed, so a later ping-pong swap
                // turns back along the same arc.
                s.to = {shortestTo(s.from.x, s.to.x), shortestTo(s.from.y, s.to.y), shortestTo(s.from.z, s.to.z), 0};
            }
        }
        double run = s.elapsed - s.delay;
        // A zero duration never gets in here, so the division below is never by zero.
        if (run < s.duration - kTimeEpsilon) {
            float e = evaluate(s.ease, static_cast<float>(run / s.duration));
            const Vec4 a = s.from, b = s.to;
            apply(index, {lerp(a.x, b.x, e), lerp(a.y, b.y, e), lerp(a.z, b.z, e), lerp(a.w, b.w, e)});
            continue;
        }
        apply(index, s.to);
        if (!slot().alive) continue;  // cancelled by its own update callback
        if (slot().loopsLeft != 1) {
            Slot& l = slot();
            // Three plays count 3, 2, 1 and then end; 0 is left alone and so repeats for ever.
            if (l.loopsLeft > 1) --l.loopsLeft;
            // Carries the overshoot into the next play and skips the delay. With delay 0.5,
            // duration 1 and elapsed 1.52, run is 1.02 and elapsed becomes 0.52. At most one play
            // ends per step.
            l.elapsed = l.delay + std::max(0.0, run - l.duration);
            if (l.loopType == LoopType::PingPong)
                std::swap(l.from, l.to);
            else
                apply(index, l.from);
            continue;
        }
        // Over: the id stops counting as running before the callback, which
        // may start the next tween on the same target.
        auto done = std::move(slot().onComplete);
        kill(slot());
        if (done) done();
    }
    // Compacts in place and keeps the order, including tweens added by callbacks: 4, 7, 2 with 7
    // dead becomes 4, 2. Slots return to the pool only here, after their index has left the walk;
    // retired ones are never returned.
    if (anyDead_) {
        std::size_t keep = 0;
        for (std::uint32_t i : order_) {
            if (slots_[i].alive)
                order_[keep++] = i;
            else if (slots_[i].generation != 0)
                slots_.release(i);
        }
        order_.resize(keep);
        anyDead_ = false;
    }
}

// Asks for the current engine on every call, so nothing is cached across engines.
TweenSystem& Tween::system() {
    return Engine::current().system<TweenSystem>();
}

TweenRef Tween::move(SceneObject& t, Vec3 to, float d) {
    return system().start(&t, TweenSystem::Property::Position, v4(to), d);
}
TweenRef Tween::moveLocal(SceneObject& t, Vec3 to, float d) {
    return system().start(&t, TweenSystem::Property::LocalPosition, v4(to), d);
}
TweenRef Tween::moveLocalX(SceneObject& t, float to, float d) {
    return system().start(&t, TweenSystem::Property::LocalX, {to, 0, 0, 0}, d);
}
TweenRef Tween::moveLocalY(SceneObject& t, float to, float d) {
    // The value sits in the component that apply() reads for this axis, y here and z below.
    return system().start(&t, TweenSystem::Property::LocalY, {0, to, 0, 0}, d);
}
TweenRef Tween::moveLocalZ(SceneObject& t, float to, float d) {
    return system().start(&t, TweenSystem::Property::LocalZ, {0, 0, to, 0}, d);
}
TweenRef Tween::rotateLocal(SceneObject& t, Vec3 to, float d) {
    return system().start(&t, TweenSystem::Property::LocalRotation, v4(to), d);
}
TweenRef Tween::scale(SceneObject& t, Vec3 to, float d) {
    return system().start(&t, TweenSystem::Property::LocalScale, v4(to), d);
}
TweenRef Tween::color(SceneObject& t, Color to, float d) {
    return system().start(&t, TweenSystem::Property::Color, {to.r, to.g, to.b, to.a}, d);
}
TweenRef Tween::alpha(SceneObject& t, float to, float d) {
    return system().start(&t, TweenSystem::Property::Alpha, {to, 0, 0, 0}, d);
}
TweenRef Tween::custom(SceneObject& t, const TweenAccessor& accessor, Vec4 to, float d) {
    return system().start(&t, TweenSystem::Property::Custom, to, d, &accessor);
}
TweenRef Tween::value(SceneObject* target, float from, float to, float d, std::function<void(float)> onValue) {
    return system().value(target, from, to, d, std::move(onValue));
}
TweenRef Tween::delayedCall(float delay, std::function<void()> fn) {
    return system().delayedCall(nullptr, delay, std::move(fn));
}
TweenRef Tween::delayedCall(SceneObject& target, float delay, std::function<void()> fn) {
    return system().delayedCall(&target, delay, std::move(fn));
}
bool Tween::isTweening(TweenId id) {
    return system().isTweening(id);
}
bool Tween::isTweening(const SceneObject& target) {
    return system().isTweening(target);
}
bool Tween::cancel(TweenId id, bool callOnComplete) {
    return system().cancel(id, callOnComplete);
}
int Tween::cancel(const SceneObject& target) {
    return system().cancel(target);
}

}  // namespace engine
