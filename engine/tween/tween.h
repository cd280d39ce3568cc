#pragma once
// Tweens: a property of a scene object moved from its current value to a
// target over a duration, with a delay, an easing curve (OutQuad unless set),
// loops, scaled or unscaled time and a completion callback. A delayed call is
// a tween that only waits. Every tween has an id that can be tested and
// cancelled.
//
//     Tween::moveLocalX(needle, -100, 1.3f).setEase(Ease::InOutCubic).setOnComplete([&] { ... });
//     TweenId id = Tween::delayedCall(0.2f, [] { ... }).id();
//
// Timing: a tween made during frame f first advances in frame f + 1 and ends
// in the first frame at which `delay + duration` seconds have passed since it
// was made. Tweens advance in the tweens phase of the frame, in the order they
// were made; their callbacks run there, in that order. The start value is read
// when the delay has passed. A tween whose target is destroyed stops without
// calling back. Nothing is allocated per tween per frame.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/slot_pool.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"

namespace engine {

class SceneObject;
class TweenSystem;

// 0 is never a tween. An id is its slot and that slot's 32-bit generation, so
// an old id never names a later tween: a slot whose generations run out is
// retired instead of reused.
using TweenId = std::int64_t;

enum class LoopType : std::uint8_t { Restart, PingPong };

// Reads and writes a property for custom tweens (other modules supply these,
// for example a UI rectangle's anchored position).
struct TweenAccessor {
    Vec4 (*read)(SceneObject& target);
    void (*write)(SceneObject& target, const Vec4& value);
};

// Configures a tween after it was made; does nothing once the tween is over.
class TweenRef {
  public:
    TweenRef() = default;
    TweenRef& setEase(Ease ease);
    TweenRef& setDelay(float seconds);
    // Plays `times` times in all (1: once); 0 or less: for ever.
    TweenRef& setLoops(int times, LoopType type = LoopType::Restart);
    TweenRef& setUnscaledTime(bool unscaled = true);
    TweenRef& setOnComplete(std::function<void()> fn);
    // The start value, instead of the property's value when the delay ends.
    TweenRef& setFrom(Vec4 from);
    TweenRef& setFrom(Vec3 from) { return setFrom(Vec4{from.x, from.y, from.z, 0}); }
    TweenRef& setFrom(float from) { return setFrom(Vec4{from, 0, 0, 0}); }
    TweenId id() const { return id_; }

  private:
    friend class TweenSystem;
    TweenRef(TweenSystem* s, TweenId id) : system_(s), id_(id) {}
    TweenSystem* system_ = nullptr;
    TweenId id_ = 0;
};

class TweenSystem final : public EngineSystem {
  public:
    enum class Property : std::uint8_t {
        Position,
        LocalPosition,
        LocalX,
        LocalY,
        LocalZ,
        LocalRotation,
        LocalScale,
        Color,
        Alpha,
        Value,
        Custom,
        Wait
    };

    explicit TweenSystem(Engine& engine);

    TweenRef start(SceneObject* target, Property property, Vec4 to, float duration,
                   const TweenAccessor* accessor = nullptr);
    TweenRef value(SceneObject* target, float from, float to, float duration, std::function<void(float)> onValue);
    TweenRef delayedCall(SceneObject* target, float delay, std::function<void()> fn);

    bool isTweening(TweenId id) const;
    bool isTweening(const SceneObject& target) const;
    // False when no running tween has this id.
    bool cancel(TweenId id, bool callOnComplete = false);
    // Cancels every tween of `target`, without callbacks; returns how many.
    int cancel(const SceneObject& target);
    std::size_t activeCount() const { return alive_; }

    void step() override;
    void onSceneChanged() override;

  private:
    friend class TweenRef;
    struct Slot {
        TweenId id = 0;
        std::uint32_t generation = 1;  // 0: retired
        bool alive = false;
        bool started = false;
        bool hasTarget = false;
        bool fromSet = false;
        bool unscaled = false;
        Property property = Property::Wait;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        int loopsLeft = 1;  // plays left, this one included; 0: for ever
        Handle<SceneObject> target;
        std::uint64_t createdFrame = 0;
        double elapsed = 0;
        double delay = 0, duration = 0;  // seconds
        Vec4 from{}, to{};
        const TweenAccessor* accessor = nullptr;
        std::function<void()> onComplete;
        std::function<void(float)> onValue;
    };
    Slot* find(TweenId id);
    const Slot* find(TweenId id) const;
    Slot& allocate(SceneObject* target, Property property, float duration);
    void kill(Slot& s);
    // May run a callback: `slots_` can move and the tween can end meanwhile.
    void apply(std::uint32_t index, const Vec4& v);
    Vec4 read(Slot& s);

    Engine& engine_;
    SlotPool<Slot> slots_;
    std::vector<std::uint32_t> order_;  // live slots in the order the tweens were made
    std::size_t alive_ = 0;
    bool anyDead_ = false;
};

// Facade over the current engine's tween system.
class Tween {
  public:
    static TweenRef move(SceneObject& target, Vec3 to, float duration);  // world position
    static TweenRef moveLocal(SceneObject& target, Vec3 to, float duration);
    static TweenRef moveLocalX(SceneObject& target, float to, float duration);
    static TweenRef moveLocalY(SceneObject& target, float to, float duration);
    static TweenRef moveLocalZ(SceneObject& target, float to, float duration);
    // Euler degrees; each axis turns the shorter way round.
    static TweenRef rotateLocal(SceneObject& target, Vec3 to, float duration);
    static TweenRef scale(SceneObject& target, Vec3 to, float duration);  // local scale
    // The colour of the target's first ColorTarget component.
    static TweenRef color(SceneObject& target, Color to, float duration);
    static TweenRef alpha(SceneObject& target, float to, float duration);
    static TweenRef custom(SceneObject& target, const TweenAccessor& accessor, Vec4 to, float duration);
    // Calls `onValue` with the eased value every frame; `target` may be null.
    static TweenRef value(SceneObject* target, float from, float to, float duration,
                          std::function<void(float)> onValue);
    static TweenRef delayedCall(float delay, std::function<void()> fn);
    // Not called if `target` is destroyed first.
    static TweenRef delayedCall(SceneObject& target, float delay, std::function<void()> fn);

    static bool isTweening(TweenId id);
    static bool isTweening(const SceneObject& target);
    static bool cancel(TweenId id, bool callOnComplete = false);
    static int cancel(const SceneObject& target);
    static TweenSystem& system();
};

}  // namespace engine
