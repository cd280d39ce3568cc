/*
 * Maps points between the world, the screen and the camera's viewport, and keeps the camera listed
 * with the render system while it is enabled. viewportOn decides which part of the screen the
 * camera fills, and the pixel conversions start from it so that picking matches the bars at the
 * sides. Those conversions read the current screen size through the engine, while screenProjection
 * takes the size from its caller and clamps the rectangle onto that screen. worldToScreenPoint and
 * screenToWorldPoint use the same half-height terms in opposite directions, so a change to one has
 * to be mirrored in the other.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/content/reflection.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {

ENGINE_REFLECT_ENUM_AS(Camera::Projection, "CameraProjection",
                       {{"Perspective", Camera::Projection::Perspective},
                        {"Orthographic", Camera::Projection::Orthographic}});

ENGINE_REFLECT_COMPONENT(Camera) {
    type.field("projection", &Camera::projection)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographicSize", &Camera::orthographicSize, ranges::kPositiveSize)
        .field("fitWidthAspect", &Camera::fitWidthAspect)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("background", &Camera::background)
        .field("clearBackground", &Camera::clearBackground)
        .field("viewport", &Camera::viewport)
        .field("cullingMask", &Camera::cullingMask);
}

namespace {
// Camera space (x right, y up, looking along +z) to view space (looking down -z).
Mat4 flipZ() {
    Mat4 m;
    m.at(2, 2) = -1;
    return m;
}

// The view's half height at distance 1. At 60 degrees it is about 0.577, so 10 units away the view
// reaches 5.77 units above and below the axis.
float tanHalfFov(const Camera& c) {
    return std::tan(c.fieldOfView * kDegToRad * 0.5f);
}
}  // namespace

Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    RenderSystem* rs = e ? e->findSystem<RenderSystem>() : nullptr;
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras())
        if (c->isActiveAndEnabled() && c->object().compareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::onEnable() {
    engine().system<RenderSystem>().addCamera(*this);
}

void Camera::onDisable() {
    // With no render system left there is no list to leave, so a null result is simply skipped.
    if (auto* rs = engine().findSystem<RenderSystem>()) rs->removeCamera(*this);
}

float Camera::screenWidth() const {
    return static_cast<float>(engine().system<RenderSystem>().screenWidth());
}
float Camera::screenHeight() const {
    return static_cast<float>(engine().system<RenderSystem>().screenHeight());
}

Vec4 Camera::viewportOn(float sw, float sh) const {
    Vec4 v = viewport;
    if (projection != Projection::Orthographic || fitWidthAspect <= 0 || !(sw > 0) || !(sh > 0) || !(v.w > 0)) return v;
    float a = v.z * sw / (v.w * sh);
    if (a <= fitWidthAspect) return v;
    // On a 1920x1080 screen with a full viewport and fitWidthAspect 0.5625, a is 1.778, so width
    // is about 0.316 and x about 0.342: 607.5 pixels, centred.
    float width = v.z * fitWidthAspect / a;
    return {v.x + (v.z - width) / 2, v.y, width, v.w};
}

float Camera::pixelWidth() const {
    return viewportOn(screenWidth(), screenHeight()).z * screenWidth();
}
float Camera::pixelHeight() const {
    // viewportOn changes only x and width, so the authored height can be used directly.
    return viewport.w * screenHeight();
}

float Camera::aspect() const {
    float w = pixelWidth(), h = pixelHeight();
    return h > 0 && w > 0 ? w / h : 1.0f;
}

float Camera::orthographicHalfHeight(float a) const {
    if (fitWidthAspect <= 0 || a <= 0 || a >= fitWidthAspect) return orthographicSize;
    // With size 5, fitWidthAspect 0.5625 and a screen aspect of 0.45 this gives 6.25; the half
    // width is then 6.25 * 0.45 = 2.8125, the same as 5 * 0.5625.
    return orthographicSize * fitWidthAspect / a;
}

Mat4 Camera::worldToCamera() const {
    Quat inv = transform().rotation().inverse();
    Vec3 p = transform().position();
    // The inverse of the camera's pose, built without a general matrix inverse: undo the position,
    // then the rotation. The flip comes last because it acts on camera space.
    return flipZ() * Mat4::trs(inv * -p, inv, Vec3::one());
}

Mat4 Camera::projectionMatrix() const {
    if (projection == Projection::Orthographic)
        return Mat4::orthographic(orthographicHalfHeight(), aspect(), nearClip, farClip);
    return Mat4::perspective(fieldOfView, aspect(), nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 v = worldToCamera().transformPoint(world);
    float distance = -v.z;
    float ndcX, ndcY;
    if (projection == Projection::Orthographic) {
        float half = orthographicHalfHeight();
        ndcX = v.x / (half * aspect());
        ndcY = v.y / half;
    } else {
        // A point on the camera's plane has no screen position; keep it finite.
        float d = std::fabs(distance) < 1e-6f ? std::copysign(1e-6f, distance) : distance;
        // Behind the camera d is negative, which mirrors x and y; callers have to check the sign
        // of the returned z before using the position.
        float t = tanHalfFov(*this);
        ndcX = v.x / (d * t * aspect());
        ndcY = v.y / (d * t);
    }
    float sw = screenWidth(), sh = screenHeight();
    Vec4 shown = viewportOn(sw, sh);
    return {shown.x * sw + (ndcX + 1) * 0.5f * pixelWidth(), shown.y * sh + (ndcY + 1) * 0.5f * pixelHeight(),
            distance};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    float pw = pixelWidth(), ph = pixelHeight();
    Vec4 v = viewportOn(screenWidth(), screenHeight());
    // A viewport without width or height maps to its centre instead of dividing by zero.
    float ndcX = pw > 0 ? (screen.x - v.x * screenWidth()) / pw * 2 - 1 : 0;
    float ndcY = ph > 0 ? (screen.y - v.y * screenHeight()) / ph * 2 - 1 : 0;
    float d = screen.z;
    Vec3 local;  // camera space: x right, y up, z forward
    if (projection == Projection::Orthographic) {
        float half = orthographicHalfHeight();
        local = {ndcX * half * aspect(), ndcY * half, d};
    } else {
        float t = tanHalfFov(*this);
        local = {ndcX * d * t * aspect(), ndcY * d * t, d};
    }
    return transform().position() + transform().rotation() * local;
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    Vec3 origin = screenToWorldPoint({screen.x, screen.y, nearClip});
    if (projection == Projection::Orthographic) return {origin, transform().forward().normalized()};
    // The near-plane point gives the direction, so nearClip must be above 0 in perspective: at 0
    // the origin would coincide with the camera's position.
    Vec3 dir = (origin - transform().position()).normalized();
    return {origin, dir};
}

Vec3 Camera::screenToViewportPoint(Vec3 screen) const {
    float pw = pixelWidth(), ph = pixelHeight();
    Vec4 v = viewportOn(screenWidth(), screenHeight());
    return {pw > 0 ? (screen.x - v.x * screenWidth()) / pw : 0, ph > 0 ? (screen.y - v.y * screenHeight()) / ph : 0,
            screen.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 p) const {
    Vec4 v = viewportOn(screenWidth(), screenHeight());
    return {v.x * screenWidth() + p.x * pixelWidth(), v.y * screenHeight() + p.y * pixelHeight(), p.z};
}

ScreenProjection Camera::screenProjection(int sw, int sh) const {
    ScreenProjection p;
    float fw = static_cast<float>(sw), fh = static_cast<float>(sh);
    // Drawing stays on the screen whatever the viewport says.
    const Vec4 shown = viewportOn(fw, fh);
    const float vx = std::clamp(shown.x, 0.0f, 1.0f), vy = std::clamp(shown.y, 0.0f, 1.0f);
    // Limited by what is left after the clamped corner, so that x plus width stays within the
    // screen. The aspect below comes from this clamped rectangle.
    const float vw = std::clamp(shown.z, 0.0f, 1.0f - vx), vh = std::clamp(shown.w, 0.0f, 1.0f - vy);
    p.width = vw * fw;
    p.height = vh * fh;
    p.x = vx * fw;
    // Turns the bottom-left origin into a top-left one: on a screen 1000 high, a viewport from 0
    // with height 0.25 starts at 1000 - (0 + 250) = 750.
    p.y = fh - (vy * fh + p.height);
    float a = p.width > 0 && p.height > 0 ? p.width / p.height : 1.0f;
    Mat4 proj = projection == Projection::Orthographic
                    ? Mat4::orthographic(orthographicHalfHeight(a), a, nearClip, farClip)
                    : Mat4::perspective(fieldOfView, a, nearClip, farClip);
    p.worldToClip = proj * worldToCamera();
    p.perspective = projection == Projection::Perspective;
    p.nearClip = nearClip;
    p.focalScale = proj.at(1, 1);
    return p;
}

}  // namespace engine
