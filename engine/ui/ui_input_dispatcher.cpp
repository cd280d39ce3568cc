/*
 * Turns each frame's pointer samples into calls on UI handlers. dispatch() hit-tests a new press
 * and records in presses_ which objects will receive its later events, then follows that record by
 * pointer kind and id until the release or cancel. Handlers are called through send(), which
 * checks before each call that the target can still receive it. Disabling the dispatcher moves
 * open presses to interrupted_, and releaseInterrupted() later delivers the releases and drag ends
 * they are owed. resets_ counts those disables, so a running dispatch() can tell that its presses
 * are gone.
 */
#include "engine/ui/ui_input_dispatcher.h"

#include <array>
#include <optional>

#include "engine/core/scene_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/detail/hit_test.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// The nearest object from `from` up whose enabled components handle H.
template <class H>
SceneObject* nearest(SceneObject* from) {
    // An object whose matching components are all disabled is passed over and the search goes on
    // to its parent.
    for (SceneObject* o = from; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

void callUp(PointerUpHandler& h, const PointerEventData& d) {
    h.onPointerUp(d);
}
void callEndDrag(EndDragHandler& h, const PointerEventData& d) {
    h.onEndDrag(d);
}
}  // namespace

UIInputDispatcher* UIInputDispatcher::current() {
    Engine* e = Engine::currentOrNull();
    auto* ui = e ? e->findSystem<UISystem>() : nullptr;
    return ui ? ui->currentDispatcher() : nullptr;
}

void UIInputDispatcher::awake() {
    engine().system<UISystem>().addDispatcher(*this);
}
void UIInputDispatcher::onEnable() {
    engine().system<UISystem>().makeCurrent(*this);
}

void UIInputDispatcher::onDisable() {
    // Open presses are only queued here, so no handler runs in the middle of a disable.
    for (Press& p : presses_) interrupted_.push_back(std::move(p));
    presses_.clear();
    // After a handler switches the dispatcher off and on again it looks enabled as before; only
    // this count shows that presses_ was emptied.
    ++resets_;
}

void UIInputDispatcher::onDestroy() {
    if (auto* ui = engine().findSystem<UISystem>()) ui->removeDispatcher(*this);
}

bool UIInputDispatcher::on(std::uint64_t epoch) const {
    return resets_ == epoch && isActiveAndEnabled() && !detail::doomed(object());
}

// Calls every enabled H on the target. With an epoch, it stops once the dispatcher has been
// switched off since that count was read; with none, the calls go out even while the dispatcher is
// off.
template <class H, class Fn>
void UIInputDispatcher::send(std::optional<std::uint64_t> epoch, const Handle<SceneObject>& target,
                             const PointerEventData& data, Fn call) {
    SceneObject* o = target.get();
    if (!o || !o->activeInHierarchy() || detail::doomed(*o)) return;
    // An object has a receiver or two: held here, a list only past a few,
    // so that a drag allocates nothing a frame.
    std::array<Handle<Component>, 4> few;
    std::vector<Handle<Component>> more;
    std::size_t count = 0;
    // Receivers are collected before any is called, because a handler may add or remove components
    // and upset a walk over the live list. With six of them, four go in `few` and two in `more`,
    // and index 5 reads more[1].
    for (const auto& c : o->components())
        if (dynamic_cast<H*>(c.get())) {
            if (count < few.size())
                few[count] = Handle<Component>(c.get());
            else
                more.emplace_back(c.get());
            ++count;
        }
    for (std::size_t i = 0; i < count; ++i) {
        // A handler may have switched the dispatcher off or destroyed this object.
        if ((epoch && !on(*epoch)) || detail::doomed(*o)) return;
        // The handle is empty if an earlier handler destroyed the component, and that handler may
        // also have disabled it, so both are checked just before the call.
        Component* c = (i < few.size() ? few[i] : more[i - few.size()]).get();
        if (c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c), data);
    }
}

// The result points into presses_, so it is good only until that list changes.
UIInputDispatcher::Press* UIInputDispatcher::find(bool isTouch, std::int64_t id) {
    for (Press& p : presses_)
        if (p.isTouch == isTouch && p.id == id) return &p;
    return nullptr;
}

// A press that landed on no element is on record too, but does not count here.
bool UIInputDispatcher::isPointerPressed(std::int64_t pointerId) const {
    for (const Press& p : presses_)
        if (p.id == pointerId && p.element) return true;
    return false;
}

void UIInputDispatcher::dispatch() {
    auto* input = engine().findSystem<InputSystem>();
    auto* ui = engine().findSystem<UISystem>();
    if (!input || !ui) return;

    const std::vector<PointerSample>& frames = input->pointers();

    // Handlers may switch this dispatcher off (or off and on again, which
    // drops every press): stop the frame at once when that happens.
    const std::uint64_t epoch = resets_;
    auto stillOn = [&] { return on(epoch); };

    // Taken once, when first needed: elements made by handlers this frame
    // take part from the next one.
    bool taken = false;
    auto hitAt = [&](Vec2 p) -> SceneObject* {
        if (!taken) ui->hitTargets(targets_);
        taken = true;
        Graphic* g = detail::topmost(targets_, p);
        return g ? &g->object() : nullptr;
    };

    for (const PointerSample& f : frames) {
        if (!stillOn()) return;
        PointerEventData data;
        data.pointerId = f.id;
        data.isTouch = f.isTouch;
        data.position = f.position;

        if (f.began) {
            // A new press replaces a leftover record with the same kind and id, so find() has at
            // most one to match.
            std::erase_if(presses_, [&](const Press& p) { return p.isTouch == f.isTouch && p.id == f.id; });
            SceneObject* hit = hitAt(f.position);
            Press press;
            press.isTouch = f.isTouch;
            press.id = f.id;
            press.pressPosition = press.lastPosition = f.position;
            if (hit) {
                press.element = hit;
                // Receivers are settled at the press: later events go to these objects even when
                // the pointer has moved off them.
                press.pressTarget = nearest<PointerDownHandler>(hit);
                // An element that only handles clicks still counts as the press's owner, which
                // matters when a drag begins below.
                if (!press.pressTarget) press.pressTarget = nearest<PointerClickHandler>(hit);
                press.upTarget = nearest<PointerUpHandler>(hit);
                press.clickTarget = nearest<PointerClickHandler>(hit);
                press.beginDragTarget = nearest<BeginDragHandler>(hit);
                press.dragTarget = nearest<DragHandler>(hit);
                press.endDragTarget = nearest<EndDragHandler>(hit);
            }
            // Recorded before the handler runs: if onPointerDown() disables the dispatcher, the
            // press is already there to be moved to interrupted_ and gets its release.
            presses_.push_back(press);
            data.pressPosition = f.position;
            data.pressedElement = hit;
            data.hitElement = hit;
            if (hit)
                send<PointerDownHandler>(epoch, nearest<PointerDownHandler>(hit), data,
                                         [](PointerDownHandler& h, const PointerEventData& d) { h.onPointerDown(d); });
            continue;
        }

        Press* s = find(f.isTouch, f.id);
        if (!s) continue;  // pressed while the dispatcher was off
        data.pressPosition = s->pressPosition;
        data.pressedElement = s->element;
        // Taken before lastPosition is updated, or it would be zero each time.
        data.delta = f.position - s->lastPosition;
        data.dragging = s->dragging;
        bool moved = !(data.delta == Vec2{});
        s->lastPosition = f.position;

        bool drags = s->beginDragTarget || s->dragTarget || s->endDragTarget;
        Vec2 fromPress = f.position - s->pressPosition;
        // Squared lengths are compared, which needs no square root: with a threshold of 10, a move
        // of (6, 8) gives 100 against 100 and starts the drag.
        if (moved && drags && !s->dragging && fromPress.dot(fromPress) >= dragThreshold * dragThreshold) {
            // Marked before the call, so a press interrupted by onBeginDrag() is still owed its
            // drag end.
            s->dragging = data.dragging = true;
            send<BeginDragHandler>(epoch, s->beginDragTarget, data,
                                   [](BeginDragHandler& h, const PointerEventData& d) { h.onBeginDrag(d); });
            // A disable clears presses_ and leaves `s` dangling, so this test must come before `s`
            // is used again.
            if (!stillOn()) return;
            // The drag takes the press away from an element that does not drag.
            SceneObject* dragObject = s->dragTarget ? s->dragTarget.get() : s->beginDragTarget.get();
            // When a button inside a draggable list is pressed and dragged, the button is released
            // now and loses its click while the list follows the pointer. An object that takes
            // both press and drag keeps its release and click.
            if (dragObject != s->pressTarget.get()) {
                // Emptied before the call, so neither the real release nor an interruption sends a
                // second one.
                Handle<SceneObject> up = std::move(s->upTarget);
                s->upTarget.reset();
                s->eligibleForClick = false;
                send<PointerUpHandler>(epoch, up, data, callUp);
                if (!stillOn()) return;
            }
        }
        if (s->dragging && moved) {
            send<DragHandler>(epoch, s->dragTarget, data,
                              [](DragHandler& h, const PointerEventData& d) { h.onDrag(d); });
            if (!stillOn()) return;
        }
        if (!f.ended && !f.canceled) continue;

        // The record leaves presses_ before the last handlers run, so a disable inside them cannot
        // queue it as a whole; owe() passes on just what remains.
        Press done = std::move(*s);
        std::erase_if(presses_, [&](const Press& p) { return p.isTouch == f.isTouch && p.id == f.id; });
        SceneObject* under = hitAt(f.position);
        data.hitElement = under;
        // Switched off by the release or the click, the press still owes its drag end.
        auto owe = [&] {
            // The release has already gone out, so only the drag end is left to deliver.
            done.upTarget.reset();
            if (done.dragging) interrupted_.push_back(std::move(done));
        };
        send<PointerUpHandler>(epoch, done.upTarget, data, callUp);
        if (!stillOn()) return owe();
        // A canceled pointer never clicks. The comparison is between click receivers, not
        // elements: pressing a button's label and releasing on its background still clicks the
        // button.
        if (f.ended && done.eligibleForClick && done.clickTarget && under &&
            nearest<PointerClickHandler>(under) == done.clickTarget.get()) {
            send<PointerClickHandler>(epoch, done.clickTarget, data,
                                      [](PointerClickHandler& h, const PointerEventData& d) { h.onPointerClick(d); });
            if (!stillOn()) return owe();
        }
        // Comes last, so a drag's end follows its release.
        if (done.dragging) send<EndDragHandler>(epoch, done.endDragTarget, data, callEndDrag);
    }
}

void UIInputDispatcher::releaseInterrupted() {
    if (interrupted_.empty()) return;
    auto* ui = engine().findSystem<UISystem>();
    // Cleared first, so that without a UI system no targets from an earlier frame are hit.
    targets_.clear();
    if (ui) ui->hitTargets(targets_);
    // Handlers may switch the dispatcher off again: that interrupts only
    // presses begun since, which wait for the next frame.
    owed_.clear();
    // The swap leaves interrupted_ empty to collect new interruptions while owed_ is walked
    // undisturbed.
    owed_.swap(interrupted_);
    for (const Press& p : owed_) {
        PointerEventData data;
        data.pointerId = p.id;
        data.isTouch = p.isTouch;
        // There is no new sample for these presses, so the last position seen stands for the
        // release point.
        data.position = p.lastPosition;
        data.pressPosition = p.pressPosition;
        data.dragging = p.dragging;
        data.pressedElement = p.element;
        if (Graphic* g = detail::topmost(targets_, p.lastPosition)) data.hitElement = &g->object();
        // No epoch is given, so the release arrives even if the dispatcher is still off. An
        // interrupted press never becomes a click.
        send<PointerUpHandler>(std::nullopt, p.upTarget, data, callUp);
        if (p.dragging) send<EndDragHandler>(std::nullopt, p.endDragTarget, data, callEndDrag);
    }
}

}  // namespace engine
