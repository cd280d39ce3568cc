#pragma once
// A main camera at the origin looking along +z (a 1080 x 1920 screen), the
// game's audio manager with recorded haptics, and helpers to put boxes in
// front of the camera and to press them.

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SettingController.h"
#include "tests/engine/input/math_print.h"
#include "tests/game/support/game_test.h"

namespace inputtest {

class WorldTest : public testsupport::GameTest {
  protected:
    WorldTest() {
        engine::SceneObject& o = engine().createObject("Main Camera");
        o.setTag("MainCamera");
        camera = o.addComponent<engine::Camera>();
    }
    // A unit box at `at` with component C.
    template <class C>
    C& box(const char* name, engine::Vec3 at) {
        engine::SceneObject& o = engine().createObject(name);
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>();
        return *o.addComponent<C>();
    }
    engine::Vec2 onScreen(engine::Vec3 world) const { return camera->worldToScreenPoint(world).xy(); }
    engine::InputSimulator& sim() { return engine::Input::simulate(); }
    void play() { step(sim().framesQueued()); }

    engine::Camera* camera = nullptr;
};

}  // namespace inputtest
