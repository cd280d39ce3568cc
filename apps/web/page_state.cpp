/*
 * Builds one JSON text from the running engine and from the facts the caller gathered about the
 * page, looking everything up anew on each call. Tappable buttons come from the UI's hit targets,
 * which are filtered, tested for what lies on top and converted from canvas pixels to CSS pixels.
 * Open panels come from the children of the panel loader's layers. Without a UI system the button
 * list is empty, and without a loader the panel list is.
 */
#include "apps/web/page_state.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "apps/web/gesture_probe.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/storage/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/detail/hit_test.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/ui_input_dispatcher.h"
#include "engine/ui/ui_system.h"
#include "game/core/LevelManager.h"
#include "game/ui/panels/LoadPanel.h"

using nlohmann::json;
using namespace engine;

namespace {

// The button that a graphic belongs to: on its object or one above it.
Button* buttonOf(SceneObject* o) {
    // Starts at the object itself and climbs, so the nearest button wins and a label inside a
    // button finds it through its parents.
    for (; o; o = o->parent())
        if (Button* b = o->getComponent<Button>()) return b;
    return nullptr;
}

// "Root/.../Name", so that buttons of one name tell apart by their rows.
std::string pathOf(const SceneObject& o) {
    return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

// The panel loader's three layers, lowest first (none missing).
std::vector<const SceneObject*> layersOf(const LoadPanel* loader) {
    std::vector<const SceneObject*> out;
    if (loader)
        for (const SceneObject* layer : {loader->Default_piority_Panel.get(), loader->normal_piority_popup_parent.get(),
                                         loader->top_piority_popupParent.get()})
            if (layer) out.push_back(layer);
    return out;
}

// The open panel (a child of one of the layers) that holds `o`.
const SceneObject* panelOf(const SceneObject* o, const std::vector<const SceneObject*>& layers) {
    // Climbs until the parent is a layer: for a button at layer/Shop/Row/Buy the result is Shop.
    // An object outside the layers runs out of parents and gives null.
    for (; o && o->parent(); o = o->parent())
        if (std::find(layers.begin(), layers.end(), o->parent()) != layers.end()) return o;
    return nullptr;
}

json buttons(Engine& engine, const PageFacts& facts) {
    json out = json::array();
    auto* ui = engine.findSystem<UISystem>();
    if (!ui) return out;
    std::vector<detail::HitTarget> targets;
    ui->hitTargets(targets);
    const double screenHeight = engine.findSystem<RenderSystem>() ? Screen::height() : 0;
    std::vector<const Button*> listed;
    const auto layers = layersOf(engine.findObjectOfType<LoadPanel>());
    for (const detail::HitTarget& t : targets) {
        Graphic* g = t.graphic.get();
        if (!g) continue;
        Button* b = buttonOf(&g->object());
        if (!b || !b->interactable() || !b->isActiveAndEnabled()) continue;
        // A button with several graphics can have several hit targets. The first one that passes
        // every test gives the rectangle; a target that fails leaves the button unlisted, so a
        // later one may still qualify.
        if (std::find(listed.begin(), listed.end(), b) != listed.end()) continue;
        // The box around all corners, which also holds for a rotated graphic.
        float x0 = t.corners[0].x, x1 = x0, y0 = t.corners[0].y, y1 = y0;
        for (const Vec2& c : t.corners) {
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        }
        // Only what a tap at its middle would reach: not under another panel.
        const Vec2 middle{(x0 + x1) / 2, (y0 + y1) / 2};
        // The buttons are compared, not the graphics, so a label lying over its own button's
        // background still counts as that button.
        Graphic* top = detail::topmost(targets, middle);
        if (!top || buttonOf(&top->object()) != b) continue;
        listed.push_back(b);
        const TextGraphic* label = b->object().getComponentInChildren<TextGraphic>();
        const SceneObject* panel = panelOf(&b->object(), layers);
        auto css = [&](double pixels) { return pixels * facts.cssPerPixel; };
        // Canvas y grows upwards and page y downwards, so the top edge comes from y1. With a
        // height of 1920, y1 at 1800, 0.5 CSS pixels per canvas pixel and cssTop 10, y is 10 + 120
        // * 0.5 = 70.
        out.push_back({{"name", b->object().name()},
                       {"path", pathOf(b->object())},
                       {"panel", panel ? json(panel->name()) : json(nullptr)},
                       {"label", label ? label->text() : ""},
                       {"x", facts.cssLeft + css(x0)},
                       {"y", facts.cssTop + css(screenHeight - static_cast<double>(y1))},
                       {"width", css(static_cast<double>(x1 - x0))},
                       {"height", css(static_cast<double>(y1 - y0))}});
    }
    return out;
}

json panels(Engine& engine) {
    json out = json::array();
    for (const SceneObject* layer : layersOf(engine.findObjectOfType<LoadPanel>()))
        for (const SceneObject* child : layer->children())
            if (child->activeInHierarchy()) out.push_back(child->name());
    return out;
}

json input(const PageFacts& facts) {
    // Without a probe these stay at their initial zeros.
    GestureProbe::Counts counts;
    if (facts.gestures) counts = facts.gestures->counts();
    return {{"touchCount", Input::touchCount()},
            {"gestures",
             {{"down", counts.down},
              {"up", counts.up},
              {"click", counts.click},
              {"drag", counts.drag},
              {"dragOneTouch", counts.dragOneTouch}}}};
}

json storedSwitch(Engine& engine, const char* key) {
    // Asking for the key first keeps a switch that was never stored (null) apart from one stored
    // as 0.
    if (!engine.preferences().hasKey(key)) return nullptr;
    return engine.preferences().getInt(key);
}

}  // namespace

std::string pageStateJson(Engine& engine, const PageFacts& facts) {
    // The index comes from the preferences and the name from the loaded object, so the two need
    // not change together. The name stays null while no level is loaded.
    json level = {{"index", engine.preferences().getInt("PlayerPrebs_currentLevel", 0)}, {"name", nullptr}};
    if (auto* loader = engine.findObjectOfType<LoadLevelPrefab>())
        if (SceneObject* current = loader->currentLevel.get()) level["name"] = current->name();
    auto* dispatcher = UIInputDispatcher::current();
    json state = {
        {"frame", engine.time().frameCount},
        {"time", engine.time().unscaledTime},
        {"scene", engine.scenes().activeSceneName()},
        {"level", level},
        {"panels", panels(engine)},
        {"buttons", buttons(engine, facts)},
        {"uiInput", dispatcher && dispatcher->isActiveAndEnabled()},
        {"switches",
         {{"SFX", storedSwitch(engine, "SFX")},
          {"Music", storedSwitch(engine, "Music")},
          {"Haptic", storedSwitch(engine, "Haptic")}}},
        {"storage",
         {{"kept", facts.storageProblem.empty() ? "localStorage" : "memory"}, {"problem", facts.storageProblem}}},
        {"audio", facts.audio},
        {"paused", facts.paused},
        {"input", input(facts)},
    };
    // dump() throws on text that is not valid UTF-8, so object names and labels have to be UTF-8.
    return state.dump();
}
