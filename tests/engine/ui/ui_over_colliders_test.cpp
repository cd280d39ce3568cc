// The UI and the world under it: a press on a UI element never reaches the
// colliders behind it, whether or not the UI input dispatcher is on.

#include <gmock/gmock.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/collider_events.h"
#include "engine/render/camera.h"
#include "engine/ui/touch_area.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

class Pressed : public Component, public ColliderPointerReceiver {
  public:
    int downs = 0;
    void onColliderPointerDown(const ColliderPointerData&) override { ++downs; }
};

class UiOverCollidersTest : public uitest::UITest {
  protected:
    UiOverCollidersTest() {
        SceneObject& cam = engine().createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        // A wall filling the view 10 units ahead.
        SceneObject& wall = engine().createObject("wall");
        wall.transform().setLocalPosition({0, 0, 10});
        wall.addComponent<BoxCollider>()->size = {100, 100, 1};
        pressed = wall.addComponent<Pressed>();
        element("button", {0, 0, 200, 200});
    }
    Pressed* pressed;
};

TEST_F(UiOverCollidersTest, PressOnTheButtonStaysInTheUi) {
    sim().tap({100, 100}).tap({600, 1000});
    play();
    EXPECT_EQ(pressed->downs, 1);  // only the tap beside the button
}

TEST_F(UiOverCollidersTest, UiCoversTheWorldEvenWithInputSwitchedOff) {
    dispatcher->setEnabled(false);
    sim().tap({100, 100}, SimPointer::mouse());
    play();
    EXPECT_EQ(pressed->downs, 0);
}

TEST_F(UiOverCollidersTest, InvisibleTouchAreaTakesThePressAndSoDoesTheWorld) {
    // A full-screen touch area on a canvas under the button's.
    Canvas& under = *engine().createObject("Under").addComponent<Canvas>();
    under.sortingOrder = -1;
    SceneObject& area = engine().createObject("area", &under.object());
    place(UIRect::of(area), {0, 0, 1080, 1920});
    area.addComponent<TouchArea>();
    logOn(area);
    sim().tap({600, 1000}).tap({100, 100});
    play();
    EXPECT_EQ(pressed->downs, 1);  // the tap on the area, not the one on the button
    EXPECT_THAT(events, testing::ElementsAre("area:down", "area:up", "area:click"));
}

}  // namespace
