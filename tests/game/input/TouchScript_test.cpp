/*
 * Checks how a full-screen detector turns pointer input into presses, clicks, drag steps, swipes
 * and pinches, and how its events keep their subscribers. Simulated input reaches the detector
 * when frames run; it raises events, and listener components write what they hear into one list
 * owned by the fixture. That shared list is what shows the order of calls across several
 * listeners. Some tests call the detector's gesture methods directly, where only the subscriptions
 * matter and no frame is needed.
 */
#include "game/input/TouchScript.h"

#include <gmock/gmock.h>

#include <cmath>

#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Writes what it hears into a shared list.
class Listener : public Component {
  public:
    std::vector<std::string>* heard = nullptr;
    std::string name = "l";
    // Filled only by the handlers that receive pointer data, in the order in which they ran.
    std::vector<PointerEventData> data;
    // The prefix tells listeners apart in the shared list. heard must be set before the first
    // event, which listenerNamed() takes care of.
    void note(const std::string& what) { heard->push_back(name + ":" + what); }
    void click() { note("click"); }
    void clickData(const PointerEventData& d) {
        note("clickData");
        data.push_back(d);
    }
    void down() { note("down"); }
    void downData(const PointerEventData& d) {
        note("downData");
        data.push_back(d);
    }
    void up() { note("up"); }
    void upData(const PointerEventData& d) {
        note("upData");
        data.push_back(d);
    }
    void drag() { note("drag"); }
    void dragData(const PointerEventData& d) {
        note("dragData");
        data.push_back(d);
    }
    void dragEnd() { note("dragEnd"); }
    void left() { note("left"); }
    void right() { note("right"); }
    void upSwipe() { note("upSwipe"); }
    void downSwipe() { note("downSwipe"); }
    void zoom(float v) {
        note("zoom " + std::to_string(v));
        zooms.push_back(v);
    }
    std::vector<float> zooms;

    // Subscribes a plain and a data handler where the detector offers both, so a test can see
    // which of the two runs first.
    void listenToEverything(TouchScript& t) {
        t.OnMouseDown.add<&Listener::down>(this);
        t.OnMouseDown_eventData.add<&Listener::downData>(this);
        t.OnMouseUp.add<&Listener::up>(this);
        t.OnMouseUp_eventData.add<&Listener::upData>(this);
        t.OnClick.add<&Listener::click>(this);
        t.OnClick_eventData.add<&Listener::clickData>(this);
        t.OnDragStart.add<&Listener::drag>(this);
        t.OnDragStart_eventData.add<&Listener::dragData>(this);
        t.OnDragEnd.add<&Listener::dragEnd>(this);
        t.OnLeftSwipe.add<&Listener::left>(this);
        t.OnRightSwipe.add<&Listener::right>(this);
        t.OnUpSwipe.add<&Listener::upSwipe>(this);
        t.OnDownSwipe.add<&Listener::downSwipe>(this);
        t.OnZoom.add<&Listener::zoom>(this);
    }
};

// A full-screen surface with a gesture detector, and a listener.
class TouchScriptTest : public uitest::UITest {
  protected:
    TouchScriptTest() {
        surface = &element("surface", {0, 0, 1080, 1920}).object();
        touch = surface->addComponent<TouchScript>();
        listener = listenerNamed("l");
    }
    // Every listener gets the same list, so entries from several of them stay in the order of the
    // calls.
    Listener* listenerNamed(const char* name) {
        auto* l = engine().createObject(name).addComponent<Listener>();
        l->heard = &heard;
        l->name = name;
        return l;
    }
    // Events heard apart from the per-step drag reports.
    std::vector<std::string> gestures() const {
        std::vector<std::string> out;
        for (const std::string& h : heard)
            if (h != "l:drag" && h != "l:dragData") out.push_back(h);
        return out;
    }
    int countHeard(const std::string& what) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), what));
    }

    SceneObject* surface = nullptr;
    TouchScript* touch = nullptr;
    Listener* listener = nullptr;
    std::vector<std::string> heard;
};

TEST_F(TouchScriptTest, TapRaisesPressReleaseClickEachPlainThenWithItsPointerData) {
    listener->listenToEverything(*touch);
    sim().tap({300, 400}, SimPointer::finger(2));
    play();
    EXPECT_THAT(heard, ElementsAre("l:down", "l:downData", "l:up", "l:upData", "l:click", "l:clickData"));
    // One each from press, release and click; the plain handlers store no data.
    ASSERT_EQ(listener->data.size(), 3u);
    for (const PointerEventData& d : listener->data) {
        EXPECT_EQ(d.pointerId, 2);
        EXPECT_EQ(d.position, (Vec2{300, 400}));
    }
}

TEST_F(TouchScriptTest, EveryDragStepRaisesOnDragStartAndTheReleaseEndsIt) {
    listener->listenToEverything(*touch);
    touch->debugEnable = true;
    // The drag begins at the first move and that step measures from where
    // it began: no swipe. The five steps after it are 20 px straight up.
    sim().press({500, 500});
    for (int i = 1; i <= 6; ++i) sim().move({500, 500 + 20.0f * static_cast<float>(i)});
    sim().release();
    play();
    EXPECT_EQ(countHeard("l:drag"), 6);
    EXPECT_EQ(countHeard("l:dragData"), 6);
    // OnDragEnd is subscribed too but is not heard here; the release shows up as up and click,
    // even after a drag.
    EXPECT_EQ(countHeard("l:dragEnd"), 0);
    EXPECT_THAT(gestures(), ElementsAre("l:down", "l:downData", "l:upSwipe", "l:upSwipe", "l:upSwipe", "l:upSwipe",
                                        "l:upSwipe", "l:up", "l:upData", "l:click", "l:clickData"));
    EXPECT_EQ(log().count("Drag"), 6);
    EXPECT_EQ(log().count("Up!"), 5);
    EXPECT_EQ(log().count("Pointer Down"), 1);
    EXPECT_EQ(log().count("Pointer Up"), 1);
    EXPECT_EQ(log().count("Pointer Click"), 1);
    // The direction is kept with length 1, not as the 20 px that were moved.
    EXPECT_EQ(touch->_currentSwipe, (Vec3{0, 1, 0}));
}

TEST_F(TouchScriptTest, WithoutDebugNothingIsLogged) {
    listener->listenToEverything(*touch);
    sim().drag({500, 500}, {100, 500}, 4).drag({100, 500}, {500, 500}, 4);
    play();
    // Four moves give three swipes, since the first move of each drag has no length.
    EXPECT_EQ(countHeard("l:left"), 3);
    EXPECT_EQ(countHeard("l:right"), 3);
    EXPECT_THAT(log().texts(), IsEmpty());
}

// One drag step, after the drag has begun.
struct StepCase {
    const char* name;
    float degrees;  // of the step, counter-clockwise from the +x axis
    const char* trace;
    const char* raised;  // the swipe heard, or "" for none
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class SwipeTableTest : public TouchScriptTest, public testing::WithParamInterface<StepCase> {};

TEST_P(SwipeTableTest, StepIsClassifiedByTheFirstDirectionWithinTheCone) {
    const StepCase& c = GetParam();
    listener->listenToEverything(*touch);
    Vec2 start{540, 960};
    // This move only begins the drag. It goes up in every case and must not count as a swipe, or
    // the totals below would be wrong.
    Vec2 begun = start + Vec2{0, 40};
    float r = c.degrees * kDegToRad;
    Vec2 step = Vec2{std::cos(r), std::sin(r)} * 50.0f;
    sim().press(start).move(begun).move(begun + step);
    play();
    // Switched on only now, so the log starts with the second measured step and its first two
    // entries are known.
    touch->debugEnable = true;
    // Repeats the same step, so the direction is the same and a raised swipe is heard twice in
    // all.
    sim().move(begun + step + step).release();
    play();
    std::vector<std::string> traces = log().texts();
    ASSERT_GE(traces.size(), 2u);
    EXPECT_EQ(traces[0], "Drag");
    EXPECT_EQ(traces[1], c.trace);
    int swipes = countHeard("l:left") + countHeard("l:right") + countHeard("l:upSwipe") + countHeard("l:downSwipe");
    if (*c.raised) {
        EXPECT_EQ(countHeard(std::string("l:") + c.raised), 2);  // both steps
        EXPECT_EQ(swipes, 2);
    } else {
        EXPECT_EQ(swipes, 0);
    }
    EXPECT_THAT(listener->zooms, IsEmpty());
}

// The cone ends between 25 and 26 degrees from a direction. A step at 65 degrees is 25 from up but
// only 20 from the diagonal, and still counts as up, so the straight directions take precedence
// over a nearer diagonal. At 64 degrees up no longer matches and the step becomes UpRight.
INSTANTIATE_TEST_SUITE_P(
    Cone, SwipeTableTest,
    testing::Values(StepCase{"Up", 90, "Up!", "upSwipe"}, StepCase{"Down", 270, "Down!", "downSwipe"},
                    StepCase{"Left", 180, "Left", "left"}, StepCase{"Right", 0, "Right", "right"},
                    StepCase{"UpTurned25", 90 - 25, "Up!", "upSwipe"},
                    StepCase{"UpTurned25Other", 90 + 25, "Up!", "upSwipe"},
                    StepCase{"UpTurned26", 90 - 26, "UpRight", ""}, StepCase{"UpTurned26Other", 90 + 26, "UpLeft", ""},
                    StepCase{"DownTurned25", 270 + 25, "Down!", "downSwipe"},
                    StepCase{"LeftTurned25", 180 + 25, "Left", "left"}, StepCase{"RightTurned25", 25, "Right", "right"},
                    StepCase{"RightTurned26", -26, "DownRight", ""}, StepCase{"UpRight", 45, "UpRight", ""},
                    StepCase{"UpLeft", 135, "UpLeft", ""}, StepCase{"DownLeft", 225, "DownLeft", ""},
                    StepCase{"DownRight", 315, "DownRight", ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TouchScriptTest, StepWithoutMovementUnderTwoFingersRaisesThePinch) {
    listener->listenToEverything(*touch);
    // Finger 0 stays at 500; finger 1 goes from 600 to 610: 100 px apart,
    // then 110. That move begins finger 1's drag, whose first step has no length.
    auto feed = [](PointerEvent::Kind k, std::int64_t id, Vec2 at) { Input::feed({k, true, id, at}); };
    feed(PointerEvent::Kind::Down, 0, {500, 900});
    feed(PointerEvent::Kind::Down, 1, {600, 900});
    step();
    feed(PointerEvent::Kind::Move, 1, {610, 900});
    step();
    ASSERT_EQ(listener->zooms.size(), 1u);
    // 10 px further apart gives 0.1, which is 0.01 for each pixel.
    EXPECT_NEAR(listener->zooms[0], 0.1f, 1e-5f);

    // Pinching in: finger 0's drag begins at 520 while finger 1 closes in to
    // 600, from 110 px apart to 80.
    feed(PointerEvent::Kind::Move, 0, {520, 900});
    feed(PointerEvent::Kind::Move, 1, {600, 900});
    step();
    ASSERT_EQ(listener->zooms.size(), 2u);
    // 30 px closer gives -0.3. A ratio to the earlier 110 px would give about -0.27, so the value
    // is a difference in pixels. Both fingers moved in this frame, yet only one pinch was raised.
    EXPECT_NEAR(listener->zooms[1], -0.3f, 1e-5f);
}

TEST_F(TouchScriptTest, StepWithoutMovementUnderOneFingerRaisesNothing) {
    listener->listenToEverything(*touch);
    sim().press({600, 900}).move({610, 900});
    play();
    // The move did begin a drag, so the missing pinch is not due to the detector having heard
    // nothing.
    EXPECT_EQ(countHeard("l:drag"), 1);
    EXPECT_THAT(listener->zooms, IsEmpty());
    EXPECT_EQ(touch->_currentSwipe, (Vec3{}));
}

TEST_F(TouchScriptTest, EventWithoutSubscribersIsSkippedAndThePinchNeedsOne) {
    // Nothing subscribed: taps, drags and injected gestures do nothing.
    sim().tap({100, 100}).drag({100, 100}, {400, 100}, 3);
    play();
    // Called directly, without input or frames, to reach events that have no subscriber.
    touch->LeftSwipe();
    touch->ZoomDetected(1);
    // Only a zoom listener: the two-finger step raises it.
    touch->OnZoom.add<&Listener::zoom>(listener);
    touch->ZoomDetected(0.5f);
    // std::to_string writes six decimals, hence the long form of 0.5.
    EXPECT_THAT(heard, ElementsAre("l:zoom 0.500000"));
}

TEST_F(TouchScriptTest, HandlerAddedTwiceRunsTwiceAndNeedsTwoRemovals) {
    Listener* other = listenerNamed("o");
    touch->OnUpSwipe.add<&Listener::upSwipe>(listener);
    touch->OnUpSwipe.add<&Listener::upSwipe>(other);
    touch->OnUpSwipe.add<&Listener::upSwipe>(listener);
    // A subscription is identified by subscriber and method together, so this one survives the
    // removals of upSwipe below.
    touch->OnUpSwipe.add<&Listener::downSwipe>(listener);  // another method of the same subscriber
    touch->UpSwipe();
    EXPECT_THAT(heard, ElementsAre("l:upSwipe", "o:upSwipe", "l:upSwipe", "l:downSwipe"));

    // Removal takes the most recent equal one and leaves the rest in order.
    heard.clear();
    touch->OnUpSwipe.remove<&Listener::upSwipe>(listener);
    touch->UpSwipe();
    // Taking out the oldest equal entry instead would have left o:upSwipe in front.
    EXPECT_THAT(heard, ElementsAre("l:upSwipe", "o:upSwipe", "l:downSwipe"));

    heard.clear();
    touch->OnUpSwipe.remove<&Listener::upSwipe>(listener);
    touch->OnUpSwipe.remove<&Listener::upSwipe>(listener);  // no longer there: nothing
    // The subscriber is on the list, but with another method, so its upSwipe entry must stay.
    touch->OnUpSwipe.remove<&Listener::left>(other);        // never there: nothing
    touch->UpSwipe();
    EXPECT_THAT(heard, ElementsAre("o:upSwipe", "l:downSwipe"));
}

// Unsubscribes itself and another handler when it hears the event.
class Quitter : public Component {
  public:
    TouchScript* touch = nullptr;
    Listener* other = nullptr;
    std::vector<std::string>* heard = nullptr;
    void heardIt() {
        heard->push_back("quitter");
        touch->OnClick.remove<&Quitter::heardIt>(this);
        touch->OnClick.remove<&Listener::click>(other);
    }
};

TEST_F(TouchScriptTest, RemovalDuringARaiseTakesEffectFromTheNextRaise) {
    auto* q = engine().createObject("q").addComponent<Quitter>();
    q->touch = touch;
    q->other = listener;
    q->heard = &heard;
    // Added before the listener, so that its handler runs first and removes an entry whose turn is
    // still to come.
    touch->OnClick.add<&Quitter::heardIt>(q);
    touch->OnClick.add<&Listener::click>(listener);
    sim().tap({10, 10}).tap({10, 10});
    play();
    // The first tap still reaches both handlers; the second reaches neither, so each name appears
    // once.
    EXPECT_THAT(heard, ElementsAre("quitter", "l:click"));
}

TEST_F(TouchScriptTest, DestroyedSubscriberIsNotCalled) {
    Listener* other = listenerNamed("o");
    touch->OnClick.add<&Listener::click>(listener);
    touch->OnClick.add<&Listener::click>(other);
    // The subscription is left in place on purpose: the event itself has to skip a subscriber that
    // no longer exists, and still call the other one.
    engine().destroy(other->object());
    step();
    sim().tap({10, 10});
    play();
    EXPECT_THAT(heard, ElementsAre("l:click"));
}

TEST_F(TouchScriptTest, SceneDetectorIsTheSharedInstance) {
    EXPECT_EQ(TouchScript::Instance(), touch);
}

}  // namespace
