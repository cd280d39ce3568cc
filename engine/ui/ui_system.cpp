/*
 * Keeps the lists of enabled canvases and of dispatchers, and turns them once a frame into claimed
 * presses and pointer events. Hit testing flows one way: drawOrder() sorts the root canvases,
 * hitTargets() makes a target list from them, and raycast() and claimPresses() look up points in
 * it. Layout has to come before any hit test, so that rectangles match the current screen. The
 * working lists are members refilled on each use, so their contents hold only until the next call
 * that fills them.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/detail/hit_test.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_input_dispatcher.h"

namespace engine {

UISystem::UISystem(Engine& engine) : EngineSystem(FramePhase::Input, kOrder), engine_(engine) {}

// A canvas already listed keeps its place, which decides ties in drawOrder(). The list holds plain
// pointers, so a canvas must be removed before it is destroyed.
void UISystem::addCanvas(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void UISystem::removeCanvas(Canvas& c) {
    std::erase(canvases_, &c);
}

namespace {
// Stable, in place: std::stable_sort takes a buffer from the heap on every
// call, and these lists hold a handful of cameras and canvases.
template <class T, class Less>
void insertionSort(std::vector<T>& v, Less less) {
    for (std::size_t i = 1; i < v.size(); ++i) {
        T x = v[i];
        std::size_t j = i;
        // The strict comparison stops at an equal element, which keeps ties in order: 2, 0a, 0b
        // becomes 0a, 2, 0b and then 0a, 0b, 2.
        for (; j > 0 && less(x, v[j - 1]); --j) v[j] = v[j - 1];
        v[j] = x;
    }
}
}  // namespace

std::vector<Canvas*> UISystem::drawOrder() const {
    std::vector<Canvas*> out;
    drawOrder(out);
    return out;
}

void UISystem::drawOrder(std::vector<Canvas*>& out) const {
    // As the render system draws: each camera in ascending depth with its
    // canvases, then the overlays; lower sortingOrder first, ties in the
    // order the canvases were enabled.
    cameras_.clear();
    if (auto* render = engine_.findSystem<RenderSystem>())
        for (const Camera* c : render->cameras()) cameras_.push_back(c);
    insertionSort(cameras_, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // With two cameras the ranks are 0 and 1, and an overlay gets 2. A camera missing from the
    // list also gets 2, since find returns the end. With no render system each rank is 0 and
    // sortingOrder alone decides.
    auto rank = [&](const Canvas* c) {
        const Camera* cam = c->drawCamera();
        if (!cam) return cameras_.size();
        auto it = std::find(cameras_.begin(), cameras_.end(), cam);
        return static_cast<std::size_t>(it - cameras_.begin());
    };
    out.clear();
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) out.push_back(c);
    insertionSort(out, [&](const Canvas* a, const Canvas* b) {
        std::size_t ra = rank(a), rb = rank(b);
        if (ra != rb) return ra < rb;
        return a->sortingOrder < b->sortingOrder;
    });
}

void UISystem::hitTargets(std::vector<HitTarget>& out) const {
    drawOrder(order_);
    detail::collectHitTargets(order_, out);
}

// Goes in at the front because the current dispatcher is looked for from the back: with A listed,
// adding B gives B, A and A stays current until makeCurrent(B) gives A, B.
void UISystem::addDispatcher(UIInputDispatcher& d) {
    Handle<UIInputDispatcher> h(d);
    if (std::find(dispatchers_.begin(), dispatchers_.end(), h) == dispatchers_.end())
        dispatchers_.insert(dispatchers_.begin(), h);
}

// Also sweeps out handles whose dispatcher is gone.
void UISystem::removeDispatcher(UIInputDispatcher& d) {
    std::erase_if(dispatchers_, [&](const Handle<UIInputDispatcher>& h) { return !h || h.get() == &d; });
}

void UISystem::makeCurrent(UIInputDispatcher& d) {
    removeDispatcher(d);
    dispatchers_.emplace_back(d);
}

UIInputDispatcher* UISystem::currentDispatcher() const {
    for (auto it = dispatchers_.rbegin(); it != dispatchers_.rend(); ++it)
        if (UIInputDispatcher* d = it->get()) return d;
    return nullptr;
}

void UISystem::layout() {
    int w = Screen::width(), h = Screen::height();
    // A copy: laying out may enable or disable canvases. Kept, to keep its room.
    frameCanvases_ = canvases_;
    for (Canvas* c : frameCanvases_) {
        if (!c->isRootCanvas()) continue;
        c->layout(w, h);
        detail::syncRects(c->object());
    }
}

Graphic* UISystem::raycast(Vec2 screenPoint) {
    layout();
    hitTargets(raycastTargets_);
    return detail::topmost(raycastTargets_, screenPoint);
}

void UISystem::claimPresses() {
    auto* input = engine_.findSystem<InputSystem>();
    if (!input) return;
    bool taken = false;
    // The target list is built at the frame's first new press and reused for the others, so a
    // frame without one skips the work.
    auto onUi = [&](Vec2 p) {
        if (!taken) hitTargets(pressTargets_);
        taken = true;
        return detail::topmost(pressTargets_, p, true) != nullptr;
    };
    for (const Touch& t : input->touches())
        if (t.phase == TouchPhase::Began && onUi(t.position)) input->claimPress(true, t.fingerId);
    const MouseState& m = input->hardwareMouse();
    if (m.pressed[0] && onUi(m.position)) input->claimPress(false, 0);
}

void UISystem::step() {
    layout();
    claimPresses();
    frameDispatchers_ = dispatchers_;  // a copy that keeps its room: a release may add or remove dispatchers
    for (const Handle<UIInputDispatcher>& h : frameDispatchers_)
        if (UIInputDispatcher* d = h.get()) d->releaseInterrupted();
    // Looked up only after the releases, whose handlers may have changed which dispatcher is
    // current.
    UIInputDispatcher* d = currentDispatcher();
    if (d && d->isActiveAndEnabled() && !detail::doomed(d->object())) d->dispatch();
}

}  // namespace engine
