/*
 * Turns the change in distance between two fingers into a change of field of view. Both the
 * per-frame update and the detector's press event lead to the same pinch step, which hands a
 * signed increment in degrees to the zoom. Nothing is remembered between steps: the earlier
 * distance is worked out from each touch's own delta.
 */
#include "game/input/PanZoom.h"

#include "engine/content/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/input/TouchScript.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(PanZoom) {
    type.field("_cam", &PanZoom::_cam);
    type.field("_lookcam", &PanZoom::_lookcam);
    type.field("zoomOutMin", &PanZoom::zoomOutMin);
    type.field("zoomOutMax", &PanZoom::zoomOutMax);
    type.field("ZoomSpeed", &PanZoom::ZoomSpeed);
    type.field("moveSpeed", &PanZoom::moveSpeed);
}

namespace {
constexpr float kZoomPerPixel = 0.01f;
}

void PanZoom::start() {
    TouchScript::Instance()->OnMouseDown.add<&PanZoom::nMouseDown>(this);
    if (_cam) initPos = _cam->transform().position();
}

void PanZoom::update() {
    nMouseDown();
}

void PanZoom::nMouseDown() {
    if (Input::touchCount() != 2) return;
    Touch t0 = Input::getTouch(0), t1 = Input::getTouch(1);
    float before = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).length();
    float now = (t0.position - t1.position).length();
    // Fingers going from 100 to 120 pixels apart give 20 * 0.01 = 0.2 degrees at ZoomSpeed 1.
    zoom((now - before) * kZoomPerPixel * ZoomSpeed);
}

void PanZoom::zoom(float increment) {
    if (!_cam) return;
    Vec3 v = _cam->screenToViewportPoint(Input::mousePosition());
    Transform& t = _cam->transform();
    // Zero counts as zooming in, so two resting fingers still drift the camera when moveSpeed is
    // not 0.
    if (increment >= 0) {
        float step = Time::deltaTime() * moveSpeed;
        t.setPosition(t.position() + t.rotation() * Vec3{v.x * step, v.y * step, 0});
    }
    _cam->fieldOfView = clamp(_cam->fieldOfView - increment, zoomOutMin, zoomOutMax);
}
