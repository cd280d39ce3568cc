/*
 * Checks the buttons that BUTTON_INSPECTOR attaches to methods of a component. DevPanel and
 * Unmarked are registered with reflection, the marks are added at namespace scope, and the tests
 * then ask buttonsFor what a component offers in the game or in the tools and hand the marks to
 * press. A press finds its method by name through reflection, and DevPanel records the calls it
 * receives, so a real call can be told from a refusal.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/content/reflection.h"
#include "game/toolkit/DeveloperButtons.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Each method only notes its own name, so calls shows what was pressed and in which order.
// SetLevel takes an argument to give press a method it has to refuse.
class DevPanel : public Component {
  public:
    std::vector<std::string> calls;
    void Reset() { calls.push_back("Reset"); }
    void Fill() { calls.push_back("Fill"); }
    void Wipe() { calls.push_back("Wipe"); }
    void SetLevel(int) { calls.push_back("SetLevel"); }
};

class Unmarked : public Component {};

}  // namespace

ENGINE_REFLECT_COMPONENT(DevPanel) {
    type.method("Reset", &DevPanel::Reset);
    type.method("Fill", &DevPanel::Fill);
    type.method("Wipe", &DevPanel::Wipe);
    type.method("SetLevel", &DevPanel::SetLevel);
}
ENGINE_REFLECT_COMPONENT(Unmarked) {}

BUTTON_INSPECTOR(DevPanel, Reset);
BUTTON_INSPECTOR(DevPanel, Fill, ButtonInspector("Fill up", ButtonWorkMode::RuntimeOnlyAndAsk));
BUTTON_INSPECTOR(DevPanel, Wipe, ButtonInspector(ButtonWorkMode::EditorOnly));
BUTTON_INSPECTOR(DevPanel, SetLevel);
// Missing is no method of DevPanel and is not registered above. The mark still compiles and is
// listed as a button; the mismatch shows only when it is pressed.
BUTTON_INSPECTOR(DevPanel, Missing);

namespace {

TEST(ButtonInspectorConstruction, EveryCombinationKeepsTheDefaultsOfWhatIsNotGiven) {
    using M = ButtonWorkMode;
    std::vector<std::any> args{1, std::string("two")};
    struct Case {
        ButtonInspector made;
        const char* name;
        M mode;
        std::size_t args;
    };
    for (const Case& c :
         {Case{ButtonInspector(), "", M::Both, 0},
          Case{ButtonInspector("n", M::EditorOnly, args), "n", M::EditorOnly, 2},
          Case{ButtonInspector("n"), "n", M::Both, 0}, Case{ButtonInspector(M::BothAndAsk), "", M::BothAndAsk, 0},
          Case{ButtonInspector(args), "", M::Both, 2},
          Case{ButtonInspector("n", M::RuntimeOnly), "n", M::RuntimeOnly, 0},
          Case{ButtonInspector(M::RuntimeOnly, args), "", M::RuntimeOnly, 2},
          Case{ButtonInspector("n", args), "n", M::Both, 2}}) {
        EXPECT_EQ(c.made.buttonName, c.name);
        EXPECT_EQ(c.made.mode, c.mode);
        EXPECT_EQ(c.made.args.size(), c.args);
    }
    // Pins the numbers behind the modes: renumbering either of these two stops the build.
    static_assert(static_cast<int>(ButtonWorkMode::EditorOnly) == 1 &&
                  static_cast<int>(ButtonWorkMode::BothAndAsk) == 6);
}

TEST(ButtonInspectorModes, SayWhereAButtonIsOfferedAndWhetherItAsks) {
    using M = ButtonWorkMode;
    struct Case {
        M mode;
        bool inGame, inTools, asks;
    };
    for (Case c : {Case{M::EditorOnly, false, true, false}, Case{M::RuntimeOnly, true, false, false},
                   Case{M::EditorOnlyAndAsk, false, true, true}, Case{M::RuntimeOnlyAndAsk, true, false, true},
                   Case{M::Both, true, true, false}, Case{M::BothAndAsk, true, true, true}}) {
        EXPECT_EQ(ButtonInspector::offeredInGame(c.mode), c.inGame);
        EXPECT_EQ(ButtonInspector::offeredInTools(c.mode), c.inTools);
        EXPECT_EQ(ButtonInspector::asksFirst(c.mode), c.asks);
    }
    const EnumType* e = TypeRegistry::instance().enumeration(typeid(ButtonWorkMode));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->names(), "EditorOnly, RuntimeOnly, EditorOnlyAndAsk, RuntimeOnlyAndAsk, Both, BothAndAsk");
}

class ButtonInspectorTest : public testsupport::EngineTest {
  protected:
    // The base class is constructed before this member is initialised, so engine() can already be
    // used here.
    DevPanel* panel = engine().createObject("Dev").addComponent<DevPanel>();
    std::vector<std::string> labels(bool inGame) {
        std::vector<std::string> out;
        for (const auto& m : ButtonInspector::buttonsFor(*panel, inGame)) out.push_back(m.label());
        return out;
    }
};

TEST_F(ButtonInspectorTest, ListsTheMarkedMethodsOfferedWhereWeAre) {
    // Wipe is marked EditorOnly and drops out in the game; Fill, labelled Fill up, is runtime only
    // and drops out in the tools. The marks without a mode are offered in both places.
    EXPECT_THAT(labels(true), testing::ElementsAre("Reset", "Fill up", "SetLevel", "Missing"));
    EXPECT_THAT(labels(false), testing::ElementsAre("Reset", "Wipe", "SetLevel", "Missing"));
    Unmarked* other = engine().createObject("Other").addComponent<Unmarked>();
    EXPECT_TRUE(ButtonInspector::buttonsFor(*other, true).empty());
}

TEST_F(ButtonInspectorTest, PressCallsTheMethodThroughReflection) {
    for (const auto& m : ButtonInspector::buttonsFor(*panel, true))
        if (m.method == "Reset" || m.method == "Fill") {
            EXPECT_TRUE(ButtonInspector::press(*panel, m));
        }
    EXPECT_THAT(panel->calls, testing::ElementsAre("Reset", "Fill"));
}

TEST_F(ButtonInspectorTest, PressRefusesWhatItCannotCall) {
    auto buttons = ButtonInspector::buttonsFor(*panel, true);
    auto find = [&](const char* method) {
        for (const auto& m : buttons)
            if (m.method == method) return m;
        // A name that matches no mark gives a default mark and not a test failure, so the names
        // passed below have to be spelt exactly as they were marked.
        return ButtonInspector::Marked{};
    };
    EXPECT_FALSE(ButtonInspector::press(*panel, find("SetLevel")));
    EXPECT_FALSE(ButtonInspector::press(*panel, find("Missing")));
    Unmarked* other = engine().createObject("Other").addComponent<Unmarked>();
    EXPECT_FALSE(ButtonInspector::press(*other, find("Reset")));
    EXPECT_TRUE(panel->calls.empty());
    // SetLevel and Missing each log the first message; the Reset mark pressed on another component
    // type logs the second.
    EXPECT_EQ(log().countContaining("is not a reflected method without arguments"), 2);
    EXPECT_EQ(log().countContaining("does not belong to this component (Unmarked)"), 1);
}

}  // namespace
