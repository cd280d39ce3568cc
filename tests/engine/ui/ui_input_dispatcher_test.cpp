#include <gmock/gmock.h>

#include "engine/core/scene_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using testing::ElementsAre;
using uitest::EventLog;

namespace {

class DispatcherTest : public uitest::UITest {};

TEST_F(DispatcherTest, TapGivesPressReleaseClickWithPointerData) {
    Image& button = element("button", {100, 100, 200, 100});
    EventLog& log = logOn(button.object());
    sim().tap({150, 150}, SimPointer::finger(4));
    play();
    EXPECT_THAT(events, ElementsAre("button:down", "button:up", "button:click"));
    const PointerEventData& click = log.data.back();
    EXPECT_EQ(click.pointerId, 4);
    EXPECT_TRUE(click.isTouch);
    EXPECT_EQ(click.position, (Vec2{150, 150}));
    EXPECT_EQ(click.pressPosition, (Vec2{150, 150}));
    EXPECT_EQ(click.pressedElement.get(), &button.object());
}

TEST_F(DispatcherTest, MouseWorksLikeAFingerWithItsOwnId) {
    logOn(element("button", {100, 100, 200, 100}).object());
    sim().tap({150, 150}, SimPointer::mouse());
    play();
    EXPECT_THAT(events, ElementsAre("button:down", "button:up", "button:click"));
}

TEST_F(DispatcherTest, ReleaseGoesToThePressedElementAndClicksOnlyThere) {
    logOn(element("a", {0, 0, 100, 100}).object());
    logOn(element("b", {200, 0, 100, 100}).object());
    // Pressed on a, released on b: a hears the release, nobody a click.
    sim().press({50, 50}).move({250, 50}).release();
    dispatcher->dragThreshold = 1e6f;  // no drags here
    play();
    EXPECT_THAT(events, ElementsAre("a:down", "a:up"));
}

TEST_F(DispatcherTest, ClickStillCountsAfterWanderingBackToTheElement) {
    logOn<uitest::ClickLog>(element("button", {0, 0, 100, 100}).object());
    sim().press({50, 50}).move({500, 500}).move({60, 60}).release();
    play();
    EXPECT_THAT(events, ElementsAre("button:down", "button:up", "button:click"));
}

TEST_F(DispatcherTest, DragBeginsAtTheThresholdThenStepsThenEnds) {
    EventLog& log = logOn(element("surface", {0, 0, 1080, 1920}).object());
    // Steps of 4 px: 4 and 8 stay under the 10 px threshold, 12 passes it.
    sim().drag({100, 100}, {116, 100}, 4);
    play();
    EXPECT_THAT(events, ElementsAre("surface:down", "surface:beginDrag", "surface:drag", "surface:drag", "surface:up",
                                    "surface:click", "surface:endDrag"));
    // beginDrag and the first drag share the frame at x = 112.
    EXPECT_EQ(log.data[1].position, (Vec2{112, 100}));
    EXPECT_EQ(log.data[2].delta, (Vec2{4, 0}));
    EXPECT_TRUE(log.data[2].dragging);
    EXPECT_EQ(log.data[3].position, (Vec2{116, 100}));
    EXPECT_EQ(log.data[3].pressPosition, (Vec2{100, 100}));
}

TEST_F(DispatcherTest, SmallMovementIsNoDrag) {
    logOn(element("surface", {0, 0, 1080, 1920}).object());
    sim().drag({100, 100}, {109, 100}, 3);
    play();
    EXPECT_THAT(events, ElementsAre("surface:down", "surface:up", "surface:click"));
}

TEST_F(DispatcherTest, DragTakenByAParentCancelsTheChildsClick) {
    Image& panel = element("panel", {0, 0, 1080, 1920});
    logOn(panel.object());
    // Only presses and clicks on the button: the panel above it drags.
    SceneObject& button = element("button", {100, 100, 200, 200}, &panel.object()).object();
    logOn<uitest::ClickLog>(button);
    sim().drag({150, 150}, {150, 250}, 2);
    play();
    EXPECT_THAT(events, ElementsAre("button:down", "panel:beginDrag", "button:up", "panel:drag", "panel:drag",
                                    "panel:endDrag"));
}

TEST_F(DispatcherTest, CanceledFingerGetsReleaseAndDragEndButNoClick) {
    logOn(element("surface", {0, 0, 1080, 1920}).object());
    sim().press({100, 100}).move({200, 100}).cancel();
    play();
    EXPECT_THAT(events,
                ElementsAre("surface:down", "surface:beginDrag", "surface:drag", "surface:up", "surface:endDrag"));
}

TEST_F(DispatcherTest, TopmostElementWinsAndRaycastTargetFalsePassesThrough) {
    logOn(element("bottom", {0, 0, 500, 500}).object());
    Image& top = element("top", {0, 0, 500, 500});  // later sibling: drawn over
    logOn(top.object());
    sim().tap({10, 10});
    play();
    EXPECT_THAT(events, ElementsAre("top:down", "top:up", "top:click"));

    events.clear();
    top.setRaycastTarget(false);
    sim().tap({10, 10});
    play();
    EXPECT_THAT(events, ElementsAre("bottom:down", "bottom:up", "bottom:click"));

    events.clear();
    top.object().setActive(false);
    top.setRaycastTarget(true);
    sim().tap({10, 10});
    play();
    EXPECT_THAT(events, ElementsAre("bottom:down", "bottom:up", "bottom:click"));
}

TEST_F(DispatcherTest, EventsGoUpToTheNearestHandler) {
    Image& card = element("card", {0, 0, 500, 500});
    logOn<uitest::ClickLog>(card.object());
    // A label on the card, with no handlers of its own.
    element("label", {0, 0, 500, 100}, &card.object());
    sim().tap({10, 10});
    play();
    EXPECT_THAT(events, ElementsAre("card:down", "card:up", "card:click"));
}

TEST_F(DispatcherTest, PressBesideEveryElementReachesNobody) {
    logOn(element("button", {0, 0, 100, 100}).object());
    sim().tap({500, 500}).drag({500, 500}, {50, 50}, 3);
    play();
    EXPECT_TRUE(events.empty());
}

TEST_F(DispatcherTest, SwitchedOffNothingGetsInputAndHeldPressesAreForgotten) {
    logOn(element("button", {0, 0, 100, 100}).object());
    dispatcher->setEnabled(false);
    sim().tap({50, 50});
    play();
    EXPECT_TRUE(events.empty());

    // Off in the middle of a press: the release comes at the next frame,
    // the click never, and the lifting of the finger reaches nobody.
    dispatcher->setEnabled(true);
    sim().press({50, 50}).wait(2).release();
    step(2);
    dispatcher->setEnabled(false);
    dispatcher->setEnabled(true);
    play();
    EXPECT_THAT(events, ElementsAre("button:down", "button:up"));

    // A finger pressed while off is ignored until it is lifted.
    events.clear();
    dispatcher->setEnabled(false);
    sim().press({50, 50});
    play();
    dispatcher->setEnabled(true);
    sim().release();
    play();
    EXPECT_TRUE(events.empty());
}

TEST_F(DispatcherTest, CurrentDispatcherStaysFindableWhileOff) {
    EXPECT_EQ(UIInputDispatcher::current(), dispatcher);
    dispatcher->setEnabled(false);
    EXPECT_EQ(UIInputDispatcher::current(), dispatcher);
    engine().destroy(dispatcher->object());
    step();
    EXPECT_EQ(UIInputDispatcher::current(), nullptr);
}

TEST_F(DispatcherTest, CanvasOrderDecidesWhichElementIsOnTop) {
    Canvas& upper = *engine().createObject("Upper").addComponent<Canvas>();
    upper.sortingOrder = 5;
    logOn(element("onUpper", {0, 0, 500, 500}, &upper.object()).object());
    logOn(element("onLower", {0, 0, 500, 500}).object());
    sim().tap({10, 10});
    play();
    EXPECT_THAT(events, ElementsAre("onUpper:down", "onUpper:up", "onUpper:click"));

    events.clear();
    upper.setEnabled(false);  // a disabled canvas neither draws nor takes input
    sim().tap({10, 10});
    play();
    EXPECT_THAT(events, ElementsAre("onLower:down", "onLower:up", "onLower:click"));
}

TEST_F(DispatcherTest, PressOnTheUiIsKeptFromColliders) {
    element("button", {0, 0, 100, 100});
    sim().press({50, 50});
    play();
    EXPECT_TRUE(Input::system().mousePressClaimed());
    sim().release().press({500, 500});
    play();
    EXPECT_FALSE(Input::system().mousePressClaimed());
    // Switched off, the dispatcher sends nothing, but the UI still covers the world.
    dispatcher->setEnabled(false);
    sim().release().press({50, 50});
    play();
    EXPECT_TRUE(Input::system().mousePressClaimed());
}

// Handlers that change the UI while it is being walked.
class Destroyer : public Component, public PointerClickHandler {
  public:
    std::vector<std::string>* log = nullptr;
    SceneObject* panel = nullptr;
    void onPointerClick(const PointerEventData&) override {
        log->push_back("destroy panel");
        engine().destroy(*panel);
    }
};

TEST_F(DispatcherTest, HandlerDestroysItsOwnPanel) {
    logOn<uitest::ClickLog>(element("base", {0, 0, 100, 100}).object());
    Image& panel = element("panel", {0, 0, 1080, 1920});
    Image& close = element("close", {0, 0, 100, 100}, &panel.object());
    auto* d = close.object().addComponent<Destroyer>();
    d->log = &events;
    d->panel = &panel.object();
    // The close button also drags, so that a drag end would follow the click.
    logOn(close.object());
    sim().drag({10, 10}, {60, 10}, 1);
    play();
    // The click destroyed the panel: its drag end is not sent.
    EXPECT_THAT(events, ElementsAre("close:down", "close:beginDrag", "close:drag", "close:up", "destroy panel"));
    EXPECT_EQ(engine().find("panel"), nullptr);
    // What was under the panel gets input again.
    events.clear();
    sim().tap({10, 10});
    play();
    EXPECT_THAT(events, ElementsAre("base:down", "base:up", "base:click"));
}

class SwitchOff : public Component, public PointerDownHandler {
  public:
    std::vector<std::string>* log = nullptr;
    void onPointerDown(const PointerEventData&) override {
        log->push_back("switch off");
        UIInputDispatcher::current()->setEnabled(false);
    }
};

TEST_F(DispatcherTest, HandlerSwitchesTheDispatcherOffMidFrame) {
    Image& a = element("a", {0, 0, 100, 100});
    a.object().addComponent<SwitchOff>()->log = &events;
    logOn(a.object());  // a second handler on the same object
    logOn(element("b", {500, 0, 100, 100}).object());
    // Two fingers in the same frame: the second is never delivered.
    Input::feed({PointerEvent::Kind::Down, true, 0, {50, 50}});
    Input::feed({PointerEvent::Kind::Down, true, 1, {550, 50}});
    step();
    EXPECT_THAT(events, ElementsAre("switch off"));
    EXPECT_FALSE(dispatcher->enabled());
    // The press that was delivered is released; the lifting of both fingers
    // reaches nobody.
    step();
    EXPECT_THAT(events, ElementsAre("switch off", "a:up"));
    dispatcher->setEnabled(true);
    Input::feed({PointerEvent::Kind::Up, true, 0, {50, 50}});
    Input::feed({PointerEvent::Kind::Up, true, 1, {550, 50}});
    step();
    EXPECT_THAT(events, ElementsAre("switch off", "a:up"));
}

// Input switched off in the middle of a drag, by code elsewhere (a tween, a
// routine) or by a handler of the drag itself: the drag still ends.
struct Interruption {
    const char* name;
    bool byHandler;  // a drag handler switches off; otherwise code between frames
    bool backOn;     // switched on again before the next frame
};

void PrintTo(const Interruption& c, std::ostream* os) {
    *os << c.name;
}

class DragInterruptedTest : public DispatcherTest, public testing::WithParamInterface<Interruption> {};

class SwitchOffOnDrag : public Component, public DragHandler {
  public:
    void onDrag(const PointerEventData&) override { UIInputDispatcher::current()->setEnabled(false); }
};

TEST_P(DragInterruptedTest, EndsWithReleaseAndDragEndAtTheNextFrame) {
    Interruption c = GetParam();
    EventLog& log = logOn(element("surface", {0, 0, 1080, 1920}).object());
    if (c.byHandler) log.object().addComponent<SwitchOffOnDrag>();
    sim().press({100, 100}).move({200, 100}).move({300, 100}).move({400, 100}).release();
    step(2);  // pressed, then the drag begins at x = 200
    if (!c.byHandler) dispatcher->setEnabled(false);
    if (c.backOn) dispatcher->setEnabled(true);
    EXPECT_THAT(events, ElementsAre("surface:down", "surface:beginDrag", "surface:drag"));
    step();
    if (c.byHandler && c.backOn) dispatcher->setEnabled(true);
    EXPECT_THAT(events,
                ElementsAre("surface:down", "surface:beginDrag", "surface:drag", "surface:up", "surface:endDrag"));
    // Where the pointer was last seen, no click.
    EXPECT_EQ(log.data[3].position, (Vec2{200, 100}));
    EXPECT_EQ(log.data[3].pressPosition, (Vec2{100, 100}));
    EXPECT_TRUE(log.data[4].dragging);
    // The rest of that drag reaches nobody, on or off.
    play();
    EXPECT_EQ(events.size(), 5u);
    // A new press is served as usual once input is on.
    dispatcher->setEnabled(true);
    sim().tap({100, 100});
    play();
    EXPECT_THAT(std::vector<std::string>(events.begin() + 5, events.end()),
                ElementsAre("surface:down", "surface:up", "surface:click"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DragInterruptedTest,
                         testing::Values(Interruption{"OffBetweenFrames", false, false},
                                         Interruption{"OffAndOnBetweenFrames", false, true},
                                         Interruption{"OffByTheDragHandler", true, false},
                                         Interruption{"OffByTheDragHandlerThenOn", true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

class SwitchOffOnUp : public Component, public PointerUpHandler {
  public:
    void onPointerUp(const PointerEventData&) override { UIInputDispatcher::current()->setEnabled(false); }
};

TEST_F(DispatcherTest, DragWhoseReleaseSwitchesOffStillGetsItsDragEnd) {
    Image& surface = element("surface", {0, 0, 1080, 1920});
    logOn(surface.object());
    surface.object().addComponent<SwitchOffOnUp>();  // after the log hears the release
    sim().drag({100, 100}, {300, 100}, 2);
    play();
    EXPECT_EQ(events.back(), "surface:up");
    step();
    EXPECT_THAT(events, ElementsAre("surface:down", "surface:beginDrag", "surface:drag", "surface:drag", "surface:up",
                                    "surface:endDrag"));
}

class OpenPanel : public Component, public PointerDownHandler {
  public:
    std::function<void()> open;
    void onPointerDown(const PointerEventData&) override { open(); }
};

TEST_F(DispatcherTest, PanelOpenedByAHandlerTakesPartFromTheNextFrame) {
    Image& under = element("under", {0, 0, 1080, 1920});
    logOn<uitest::ClickLog>(under.object());
    auto* opener = under.object().addComponent<OpenPanel>();
    bool opened = false;
    opener->open = [&] {
        if (opened) return;
        opened = true;
        logOn<uitest::ClickLog>(element("popup", {0, 0, 1080, 1920}).object());
    };
    // Two fingers down in the same frame: the second still lands on `under`.
    Input::feed({PointerEvent::Kind::Down, true, 0, {50, 50}});
    Input::feed({PointerEvent::Kind::Down, true, 1, {60, 60}});
    step();
    EXPECT_THAT(events, ElementsAre("under:down", "under:down"));
    // Next frame the popup is on top.
    Input::feed({PointerEvent::Kind::Up, true, 0, {50, 50}});
    Input::feed({PointerEvent::Kind::Up, true, 1, {60, 60}});
    Input::feed({PointerEvent::Kind::Down, true, 2, {70, 70}});
    step();
    EXPECT_THAT(events, ElementsAre("under:down", "under:down", "under:up", "under:up", "popup:down"));
}

TEST_F(DispatcherTest, RaycastFindsTheTopmostTarget) {
    element("bottom", {0, 0, 500, 500});
    Image& top = element("top", {100, 100, 100, 100});
    step();
    auto& ui = engine().system<UISystem>();
    EXPECT_EQ(ui.raycast({150, 150}), &top);
    EXPECT_EQ(ui.raycast({50, 50})->object().name(), "bottom");
    EXPECT_EQ(ui.raycast({700, 700}), nullptr);
}

}  // namespace
