/*
 * Fits a root canvas to its screen area and draws the hierarchy below it into a draw list.
 * layout() works out the scale and writes it to the canvas's rectangle and transform; drawTree()
 * then walks the rectangles and turns each active graphic into triangles through one shared mesh.
 * Drawing runs layout() first, because the mesh's pixel scale and the vertices' world positions
 * depend on it. Enabling and disabling add the canvas to and remove it from the UI and render
 * systems.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/detail/rect_walk.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
void emit(const UIMesh& mesh, const Mat4& toWorld, float screenHeight, DrawList& list) {
    auto place = [&](const UIVertex& v) {
        // With a screen height of 1920, a world y of 100 becomes 1820.
        Vec3 w = toWorld.transformPoint({v.position.x, v.position.y, 0});
        // World x, y are screen pixels up from the bottom; the list runs down from the top.
        return DrawVertex{{w.x, screenHeight - w.y}, v.uv, v.color};
    };
    const auto& vs = mesh.vertices();
    for (const UIMesh::Run& run : mesh.runs()) {
        list.setTexture(run.texture);
        // Every three vertices make a triangle; one or two left over at the end of a run are
        // ignored.
        for (std::uint32_t i = run.firstVertex; i + 2 < run.firstVertex + run.vertexCount; i += 3)
            list.addTriangle(place(vs[i]), place(vs[i + 1]), place(vs[i + 2]));
    }
}

}  // namespace

// Parents first; every rectangle is brought up to date on the way down.
void Canvas::drawTree(float screenHeight, DrawList& list) {
    mesh_.setPixelScale(scale_);
    detail::walkRects(object(), detail::HiddenCanvases::Skip, [&](SceneObject& o, UIRect& rect, const Rect& r) {
        for (Graphic* g : rect.graphics()) {
            if (!g->isActiveAndEnabled()) continue;
            // The mesh is shared by all graphics, so the last one's triangles must go first.
            mesh_.clear();
            g->populateMesh(mesh_, r);
            emit(mesh_, o.transform().localToWorld(), screenHeight, list);
        }
    });
}

float Canvas::scaleFor(Vec2 area, Vec2 reference) {
    // An empty area or reference gives 1, which also keeps layout() from dividing by zero.
    if (area.x <= 0 || area.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    return std::min(area.x / reference.x, area.y / reference.y);
}

Vec2 Canvas::size() const {
    const auto* r = object().getComponent<UIRect>();
    return r ? r->size() : referenceResolution;
}

bool Canvas::isRootCanvas() const {
    for (const SceneObject* p = object().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

const Camera* Canvas::drawCamera() const {
    if (renderMode != RenderMode::Camera) return nullptr;
    const Camera* c = camera.get();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

Rect Canvas::screenArea(int screenWidth, int screenHeight) const {
    auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const Camera* c = drawCamera();
    if (!c) return {0, 0, w, h};
    // The viewport is in fractions of the screen, so it is multiplied up to pixels.
    Vec4 v = c->viewportOn(w, h);
    return {v.x * w, v.y * h, v.z * w, v.w * h};
}

void Canvas::layout(int screenWidth, int screenHeight) {
    if (!isRootCanvas()) return;
    Rect area = screenArea(screenWidth, screenHeight);
    scale_ = scaleFor(area.size(), referenceResolution);
    // A 1170 x 2532 screen against 1080 x 1920 has scale 1.083, giving about 1080 x 2337 units.
    Vec2 units = area.width > 0 && area.height > 0 ? area.size() / scale_ : referenceResolution;

    UIRect& r = UIRect::of(object());
    r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
    r.sizeDelta = units;

    Transform& t = transform();
    Vec3 centre{area.center(), 0};
    Vec3 scale{scale_, scale_, 1};
    if (const SceneObject* p = object().parent()) {
        Vec3 ps = p->transform().lossyScale();
        auto safe = [](float v) { return std::fabs(v) > 1e-12f ? v : 1.0f; };
        // Divides out the parent's scale, so the canvas still maps units to pixels: under a parent
        // scaled by 2, a scale of 1 is stored as 0.5. Near-zero parent scales count as 1 to avoid
        // a division blowing up.
        scale = {scale_ / safe(ps.x), scale_ / safe(ps.y), 1 / safe(ps.z)};
        if (!(t.position() == centre)) t.setPosition(centre);
    } else if (!(t.localPosition() == centre)) {
        t.setLocalPosition(centre);
    }
    // Like the position and rotation, written only when it differs, so a repeated layout leaves
    // the transform alone.
    if (!(t.localScale() == scale)) t.setLocalScale(scale);
    if (!(t.localRotation() == Quat{})) t.setLocalRotation({});
}

void Canvas::drawLayer(DrawList& list, int screenWidth, int screenHeight) {
    if (!isRootCanvas()) return;  // drawn by the canvas above it
    layout(screenWidth, screenHeight);
    list.setClip({});
    drawTree(static_cast<float>(screenHeight), list);
}

void Canvas::awake() {
    UIRect::of(object());
    // Sized at once, so that elements made before the first frame are placed
    // against the real canvas.
    layout(Screen::width(), Screen::height());
}

void Canvas::onEnable() {
    engine().system<UISystem>().addCanvas(*this);
    engine().system<RenderSystem>().addLayer(*this);
}

void Canvas::onDisable() {
    // Either system may be absent here, so each is looked up and checked.
    if (auto* ui = engine().findSystem<UISystem>()) ui->removeCanvas(*this);
    if (auto* render = engine().findSystem<RenderSystem>()) render->removeLayer(*this);
}

}  // namespace engine
