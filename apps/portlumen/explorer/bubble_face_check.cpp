/*
 * Reports speech bubbles that cover a third or more of their speaker's face. A listener queues
 * each bubble as the game announces it; afterFrame, run after every engine step, takes up the
 * newest and measures bubble and face in screen pixels on each frame until the bubble is gone. The
 * complaints gather in a list for the caller.
 */
#include "apps/portlumen/explorer/bubble_face_check.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/core/LevelManager.h"
#include "game/ui/panels/DialoguePanel.h"

using namespace engine;

namespace {

// Sides in the wrong order count as no width or height, so the area is never negative.
struct Box {
    float x0, y0, x1, y1;
    float area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
};

// Boxes that do not meet give reversed sides, and so area 0: 0 to 10 and 20 to 30 give x0 = 20, x1
// = 10.
Box overlap(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

template <class Points>
Box around(const Points& points) {
    // Starts inside out, so the first point sets all four sides.
    Box b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const auto& p : points) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// The shown bubble of the dialogue panel, in screen pixels.
bool bubbleOnScreen(Engine& e, Box& out) {
    SceneObject* popup = e.findLiving("Dialoguepopup");
    if (!popup) return false;
    for (POPupTypeClass* kind : popup->getComponentsInChildren<POPupTypeClass>())
        if (SceneObject* bubble = kind->popup_obj.get(); bubble && bubble->activeInHierarchy()) {
            Vec3 corners[4];
            UIRect::of(*bubble).worldCorners(corners);
            out = around(corners);
            return true;
        }
    return false;
}

// The speaker's face, in screen pixels.
bool faceOnScreen(Engine& e, const std::string& speaker, Box& out) {
    auto* loader = e.findObjectOfType<LoadLevelPrefab>();
    SceneObject* level = loader ? loader->currentLevel.get() : nullptr;
    Camera* camera = Camera::main();
    if (!level || !camera) return false;
    for (SpriteRenderer* r : level->getComponentsInChildren<SpriteRenderer>()) {
        // A sprite that is almost transparent does not count as a visible speaker.
        if (r->object().name() != speaker || r->color().a <= 0.05f || !r->sprite()) continue;
        const Sprite& s = *r->sprite();
        Vec2 size = r->size();
        // The face is taken as the top third and the middle 60% of the sprite. At 100 by 300 with
        // the pivot in the centre, left is -50 and top 150, so it spans x -30 to 30 and y 50 to
        // 150.
        float left = -s.pivot.x * size.x, top = (1 - s.pivot.y) * size.y;
        float x0 = left + 0.2f * size.x, x1 = left + 0.8f * size.x, y0 = top - size.y / 3, y1 = top;
        const Mat4& m = r->transform().localToWorld();
        Vec2 points[4];
        int i = 0;
        // All four corners are converted, because a turned or mirrored sprite swaps which one is
        // outermost.
        for (Vec2 local : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}}) {
            Vec3 screen = camera->worldToScreenPoint(m.transformPoint({local.x, local.y, 0}));
            points[i++] = {screen.x, screen.y};
        }
        out = around(points);
        return true;
    }
    return false;
}

}  // namespace

BubbleFaceCheck::BubbleFaceCheck(Engine& engine) : engine_(engine), hub_(engine.system<EventHub>()) {
    // The level is stored with the bubble, as a later event may change level_ before the frame is
    // checked.
    id_ = hub_.addListener([this](const GameEvent& e) {
        if (e.kind == "level_start")
            level_ = e.fields.value("level", 0);
        else if (e.kind == "bubble")
            pending_.push_back({level_, e.fields.value("speaker", ""), e.fields.value("text", "")});
    });
}

BubbleFaceCheck::~BubbleFaceCheck() {
    // The listener holds `this` and must not outlive it.
    hub_.removeListener(id_);
}

void BubbleFaceCheck::afterFrame() {
    if (!pending_.empty()) {
        // Laid out now: the bubble opened after this frame's layout.
        engine_.system<UISystem>().layout();
        // Only the last bubble of a frame is on the screen.
        shown_ = pending_.back();
        showing_ = true;
        pending_.clear();
    }
    if (!showing_) return;
    Box bubble{}, face{};
    if (!bubbleOnScreen(engine_, bubble)) {
        // Measuring rests until the next bubble event.
        showing_ = false;
        return;
    }
    // The cut-scene may walk the speaker under the bubble while it is up.
    if (shown_.speaker.empty() || !faceOnScreen(engine_, shown_.speaker, face)) return;
    // A face of 60 by 90 has area 5400, so an overlap of 1800 is reported and 1799 is not. The
    // zero test comes first, because an empty face would otherwise pass as covered.
    if (face.area() <= 0 || overlap(bubble, face).area() < face.area() / 3) return;
    std::string what = "level " + std::to_string(shown_.level) + ": the bubble of " + shown_.speaker + " \"" +
                       shown_.text + "\" covers " + shown_.speaker +
                       "'s face; move its anchor (screenPos) or the speaker";
    // The text names level, speaker and words, so a bubble measured on many frames is reported
    // once.
    if (seen_.insert(what).second) problems_.push_back(what);
}
