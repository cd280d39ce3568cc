#include "engine/platform/web/web_pointer_input.h"

#include <emscripten.h>

#include <cstdint>

#include "engine/core/log.h"

// The page queues events in Module.plInput.queue as five numbers each: kind
// (0 down, 1 move, 2 up, 3 cancel), touch (1) or mouse (0), id, x, y. The
// mouse's buttons are read from its button mask at every event, so that a
// second button pressed while one is held (which browsers report as a move)
// is still seen; ids are 0 left, 1 right, 2 middle as elsewhere.

// clang-format off
EM_JS(int, pl_input_open, (const char* selectorPtr), {
    var canvas = document.querySelector(UTF8ToString(selectorPtr));
    if (!canvas) return 0;
    var s = Module.plInput = { canvas: canvas, queue: [], fingers: new Map(), mouseMask: 0, listeners: [] };
    function listen(target, type, fn, options) {
        target.addEventListener(type, fn, options);
        s.listeners.push([target, type, fn, options]);
    }
    function place(e) {
        var r = canvas.getBoundingClientRect();
        var sx = r.width > 0 ? canvas.width / r.width : 1, sy = r.height > 0 ? canvas.height / r.height : 1;
        return [(e.clientX - r.left) * sx, canvas.height - (e.clientY - r.top) * sy];
    }
    function push(kind, touch, id, p) { s.queue.push(kind, touch, id, p[0], p[1]); }
    var maskOf = [1, 4, 2];  /* engine button id to the event button mask bit: left, right, middle */
    function mouse(e, ending) {
        var mask = ending ? 0 : e.buttons & 7, p = place(e);
        for (var id = 0; id < 3; id++) {
            var was = (s.mouseMask & maskOf[id]) !== 0, now = (mask & maskOf[id]) !== 0;
            if (!was && now) push(0, 0, id, p);
            else if (was && !now) push(e.type === "pointercancel" ? 3 : 2, 0, id, p);
            else if (was && now && e.type === "pointermove") push(1, 0, id, p);
        }
        s.mouseMask = mask;
    }
    listen(canvas, "pointerdown", function(e) {
        e.preventDefault();
        try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
        if (e.pointerType === "mouse") { mouse(e, false); return; }
        s.fingers.set(e.pointerId, true);
        push(0, 1, e.pointerId, place(e));
    });
    listen(canvas, "pointermove", function(e) {
        if (e.pointerType === "mouse") { mouse(e, false); return; }
        if (s.fingers.has(e.pointerId)) push(1, 1, e.pointerId, place(e));
    });
    function end(e) {
        if (e.pointerType === "mouse") { mouse(e, e.type === "pointercancel"); return; }
        if (!s.fingers.has(e.pointerId)) return;
        s.fingers.delete(e.pointerId);
        push(e.type === "pointercancel" ? 3 : 2, 1, e.pointerId, place(e));
    }
    listen(canvas, "pointerup", end);
    listen(canvas, "pointercancel", end);
    /* No scrolling, page zoom or long-press menu on the game. */
    canvas.style.touchAction = "none";
    var stop = function(e) { e.preventDefault(); };
    listen(canvas, "touchstart", stop, { passive: false });
    listen(canvas, "touchmove", stop, { passive: false });
    listen(canvas, "contextmenu", stop);
    listen(window, "blur", function() { s.cancelHeld(); });
    s.cancelHeld = function() {
        s.fingers.forEach(function(v, id) { s.queue.push(3, 1, id, 0, 0); });
        s.fingers.clear();
        for (var id = 0; id < 3; id++)
            if (s.mouseMask & maskOf[id]) s.queue.push(3, 0, id, 0, 0);
        s.mouseMask = 0;
    };
    return 1;
});

EM_JS(void, pl_input_close, (), {
    var s = Module.plInput;
    if (!s) return;
    s.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2], l[3]); });
    Module.plInput = null;
});

EM_JS(void, pl_input_cancel_held, (), { if (Module.plInput) Module.plInput.cancelHeld(); });

// Moves up to `capacity` events into `out`; returns how many.
EM_JS(int, pl_input_take, (double* out, int capacity), {
    var s = Module.plInput;
    if (!s) return 0;
    var n = Math.min(capacity, s.queue.length / 5);
    HEAPF64.set(s.queue.slice(0, n * 5), out >> 3);
    s.queue.splice(0, n * 5);
    return n;
});
// clang-format on

namespace engine {

namespace {
constexpr int kBatch = 64;  // events moved per call
}

WebPointerInput::WebPointerInput(std::string canvasSelector) : buffer_(kBatch * 5) {
    open_ = pl_input_open(canvasSelector.c_str()) != 0;
    if (!open_) Log::error("The page has no canvas '" + canvasSelector + "': there is no touch input.");
}

WebPointerInput::~WebPointerInput() {
    if (open_) pl_input_close();
}

void WebPointerInput::cancelHeld() {
    pl_input_cancel_held();
}

std::vector<PointerEvent> WebPointerInput::poll() {
    std::vector<PointerEvent> out;
    if (!open_) return out;
    for (;;) {
        const int n = pl_input_take(buffer_.data(), kBatch);
        for (int i = 0; i < n; ++i) {
            const double* e = &buffer_[static_cast<std::size_t>(i) * 5];
            PointerEvent p;
            p.kind = static_cast<PointerEvent::Kind>(static_cast<int>(e[0]));
            p.isTouch = e[1] != 0;
            p.id = static_cast<std::int64_t>(e[2]);
            p.position = {static_cast<float>(e[3]), static_cast<float>(e[4])};
            out.push_back(p);
        }
        if (n < kBatch) return out;
    }
}

}  // namespace engine
