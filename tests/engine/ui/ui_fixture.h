#pragma once
// A screen of 1080 x 1920 pixels with one overlay canvas (so canvas units are
// screen pixels), a UI input dispatcher, and helpers to place elements and
// record the pointer events they get.

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/text_mesh_label.h"
#include "engine/ui/ui_input_dispatcher.h"
#include "engine/ui/ui_rect.h"
#include "tests/engine/input/math_print.h"
#include "tests/support/engine_test.h"

namespace uitest {

// Writes "name:event" for each handler call, and keeps the last data.
class EventLog : public engine::Component,
                 public engine::PointerDownHandler,
                 public engine::PointerUpHandler,
                 public engine::PointerClickHandler,
                 public engine::BeginDragHandler,
                 public engine::DragHandler,
                 public engine::EndDragHandler {
  public:
    std::vector<std::string>* log = nullptr;
    std::vector<engine::PointerEventData> data;
    void note(const char* what, const engine::PointerEventData& d) {
        log->push_back(object().name() + ":" + what);
        data.push_back(d);
    }
    void onPointerDown(const engine::PointerEventData& d) override { note("down", d); }
    void onPointerUp(const engine::PointerEventData& d) override { note("up", d); }
    void onPointerClick(const engine::PointerEventData& d) override { note("click", d); }
    void onBeginDrag(const engine::PointerEventData& d) override { note("beginDrag", d); }
    void onDrag(const engine::PointerEventData& d) override { note("drag", d); }
    void onEndDrag(const engine::PointerEventData& d) override { note("endDrag", d); }
};

// Only presses and clicks, as a button does.
class ClickLog : public engine::Component,
                 public engine::PointerDownHandler,
                 public engine::PointerUpHandler,
                 public engine::PointerClickHandler {
  public:
    std::vector<std::string>* log = nullptr;
    void onPointerDown(const engine::PointerEventData&) override { log->push_back(object().name() + ":down"); }
    void onPointerUp(const engine::PointerEventData&) override { log->push_back(object().name() + ":up"); }
    void onPointerClick(const engine::PointerEventData&) override { log->push_back(object().name() + ":click"); }
};

class UITest : public testsupport::EngineTest {
  protected:
    UITest() {
        engine::SceneObject& es = engine().createObject("EventSystem");
        dispatcher = es.addComponent<engine::UIInputDispatcher>();
        canvas = engine().createObject("Canvas").addComponent<engine::Canvas>();
    }

    engine::NullRenderBackend& screen() {
        return dynamic_cast<engine::NullRenderBackend&>(engine().system<engine::RenderSystem>().backend());
    }

    // An image whose rectangle covers `area` (canvas units from the lower
    // left of the canvas, which here are screen pixels).
    engine::Image& element(const char* name, engine::Rect area, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = engine().createObject(name, parent ? parent : &canvas->object());
        auto& r = engine::UIRect::of(o);
        auto* image = o.addComponent<engine::Image>();
        place(r, area);
        return *image;
    }
    // Anchored at the lower-left corner of a full-screen parent.
    static void place(engine::UIRect& r, engine::Rect area) {
        r.anchorMin = r.anchorMax = {0, 0};
        r.pivot = {0, 0};
        r.sizeDelta = area.size();
        r.setAnchoredPosition(area.min());
    }

    template <class Log = EventLog>
    Log& logOn(engine::SceneObject& o) {
        auto* l = o.addComponent<Log>();
        l->log = &events;
        return *l;
    }

    void play() { step(engine::Input::simulate().framesQueued()); }
    engine::InputSimulator& sim() { return engine::Input::simulate(); }

    engine::UIInputDispatcher* dispatcher = nullptr;
    engine::Canvas* canvas = nullptr;
    std::vector<std::string> events;
};

}  // namespace uitest
