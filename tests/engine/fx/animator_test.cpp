/*
 * Checks Animator parameters: their defaults, access by name, misuse warnings, reflection and
 * loading from prefab JSON. Most tests read or change one animator made from the prefab text in
 * kHero, then look at its values and at the log. Wrong calls in code give a warning and leave the
 * values alone, while malformed prefab content gives an error and no object. The two parameterized
 * suites go through these kinds of mistake case by case.
 */
#include <gmock/gmock.h>

#include "engine/content/resources.h"
#include "engine/fx/animator.h"
#include "tests/support/engine_test.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Has each of the four kinds, plus wave and idle without a default. The write-back test refers to
// those two by position, 3 and 4, so the order matters.
const char* kHero = R"({"name": "Hero", "components": [{"type": "Animator", "fields": {"parameters": [
    {"name": "speed", "kind": "Float", "default": 1.5},
    {"name": "mood", "kind": "Int", "default": -2},
    {"name": "open", "kind": "Bool", "default": true},
    {"name": "wave", "kind": "Trigger"},
    {"name": "idle", "kind": "Float"}]}}]})";

class AnimatorTest : public testsupport::EngineTest {
  protected:
    // This registers the prefab text; the object is built on the first call of hero().
    AnimatorTest() { engine().resources().addFile("Prefabs/Hero.json", kHero); }
    // Creates the object once per test and then returns the same animator, so values set through
    // one call are seen through the next.
    Animator& hero() {
        if (!hero_) {
            SceneObject* o = Resources::store().instantiate("Prefabs/Hero");
            EXPECT_NE(o, nullptr);
            hero_ = o ? o->getComponent<Animator>() : nullptr;
        }
        return *hero_;
    }
    // Counts all warnings in the log, not just those of animators, so a test expecting 0 fails on
    // any other warning too.
    int warnings() const { return static_cast<int>(log_->texts(LogLevel::Warning).size()); }

  private:
    Animator* hero_ = nullptr;
};

TEST_F(AnimatorTest, AuthoredParametersStartAtTheirDefaults) {
    Animator& a = hero();
    EXPECT_EQ(a.getFloat("speed"), 1.5f);
    EXPECT_EQ(a.getInteger("mood"), -2);
    EXPECT_TRUE(a.getBool("open"));
    EXPECT_FALSE(a.isTriggerSet("wave"));
    // idle states no default and starts at zero, as wave starts unset.
    EXPECT_EQ(a.getFloat("idle"), 0.0f);
    EXPECT_EQ(a.kindOf("mood"), AnimatorParameterKind::Int);
    EXPECT_FALSE(a.hasParameter("Speed")) << "names match exactly, letter case included";
    EXPECT_EQ(warnings(), 0) << "asking whether a name exists is no mistake";
}

TEST_F(AnimatorTest, ValuesChangeByNameAndResetToTheAuthoredOnes) {
    Animator& a = hero();
    a.setFloat("speed", 3.25f);
    a.setInteger("mood", 7);
    a.setBool("open", false);
    a.setTrigger("wave");
    EXPECT_EQ(a.getFloat("speed"), 3.25f);
    EXPECT_EQ(a.getInteger("mood"), 7);
    EXPECT_FALSE(a.getBool("open"));
    a.resetToDefaults();
    EXPECT_EQ(a.getFloat("speed"), 1.5f);
    EXPECT_EQ(a.getInteger("mood"), -2);
    EXPECT_TRUE(a.getBool("open"));
    // A trigger that is set counts as a changed value too, so the reset clears it.
    EXPECT_FALSE(a.isTriggerSet("wave"));
    EXPECT_EQ(warnings(), 0);
}

TEST_F(AnimatorTest, TriggersStaySetUntilResetOrConsumed) {
    Animator& a = hero();
    a.setTrigger("wave");
    // Frames passing do not clear a trigger either.
    step(10);
    EXPECT_TRUE(a.isTriggerSet("wave")) << "looking does not clear it";
    a.resetTrigger("wave");
    EXPECT_FALSE(a.isTriggerSet("wave"));
    a.setTrigger("wave");
    a.setTrigger("wave");  // setting twice is still one trigger
    step();
    // consumeTrigger returns the state and clears it in one call. A trigger is a flag and not a
    // count, so after two sets the first call gives true and the second false.
    EXPECT_TRUE(a.consumeTrigger("wave"));
    EXPECT_FALSE(a.consumeTrigger("wave"));
    EXPECT_FALSE(a.isTriggerSet("wave"));
}

// Every call made for the wrong kind (or an unknown name) changes nothing
// and warns once per name.
struct MisuseCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* label;
    std::function<void(Animator&)> call;
    // A part of the expected warning; it is searched for as a substring, so a case can quote just
    // what matters to it.
    const char* warningPart;
};

class AnimatorMisuse : public AnimatorTest, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(AnimatorMisuse, ChangesNothingAndWarnsOncePerName) {
    Animator& a = hero();
    // The call is repeated to show that later mistakes on the same name stay silent.
    for (int i = 0; i < 3; ++i) GetParam().call(a);
    // This is a copy taken before the correct reads below, so the last check can compare its size
    // with a fresh count and prove that those reads added no warning.
    auto lines = log().texts(LogLevel::Warning);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("Animator on Hero(Clone)"));
    EXPECT_THAT(lines[0], HasSubstr(GetParam().warningPart));
    EXPECT_EQ(a.getFloat("speed"), 1.5f);
    EXPECT_EQ(a.getInteger("mood"), -2);
    EXPECT_TRUE(a.getBool("open"));
    EXPECT_FALSE(a.isTriggerSet("wave"));
    EXPECT_EQ(lines.size(), log().texts(LogLevel::Warning).size()) << "right calls on other names do not warn";
}

// The warnings name the parameter's real kind and the setter to use instead; for an unknown name
// they list the parameters the animator does have.
INSTANTIATE_TEST_SUITE_P(
    Calls, AnimatorMisuse,
    ::testing::Values(
        MisuseCase{"boolOnFloat", [](Animator& a) { a.setBool("speed", true); },
                   "setBool(\"speed\") is for a Bool parameter, but \"speed\" is a Float; use setFloat"},
        MisuseCase{"intOnFloat", [](Animator& a) { a.setInteger("speed", 2); }, "\"speed\" is a Float"},
        MisuseCase{"floatOnInt", [](Animator& a) { a.setFloat("mood", 2.5f); }, "use setInteger"},
        MisuseCase{"triggerOnBool", [](Animator& a) { a.setTrigger("open"); }, "\"open\" is a Bool; use setBool"},
        MisuseCase{"boolOnTrigger", [](Animator& a) { a.setBool("wave", true); }, "is a Trigger; use setTrigger"},
        MisuseCase{"resetOnBool", [](Animator& a) { a.resetTrigger("open"); }, "\"open\" is a Bool"},
        MisuseCase{"mixedCallsOneName",
                   [](Animator& a) {
                       // Warnings are counted per name and not per method: three wrong calls in
                       // each of three rounds still give one line. Reading a Float as an integer
                       // gives 0, not a converted 1.5.
                       a.setBool("speed", false);
                       a.setInteger("speed", 1);
                       EXPECT_EQ(a.getInteger("speed"), 0);
                   },
                   "\"speed\" is a Float"},
        MisuseCase{"unknownName", [](Animator& a) { a.setFloat("Run", 1); },
                   "there is no parameter \"Run\"; its parameters are speed (Float), mood (Int), open (Bool), "
                   "wave (Trigger), idle (Float)"},
        MisuseCase{"unknownTrigger", [](Animator& a) { EXPECT_FALSE(a.consumeTrigger("jump")); },
                   "consumeTrigger: there is no parameter \"jump\""}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(AnimatorTest, EachWrongNameWarnsOnItsOwnAndEachAnimatorOnItsOwn) {
    Animator& a = hero();
    a.setFloat("Run", 1);
    a.setFloat("Walk", 1);
    a.setFloat("Run", 2);
    // Run and Walk warn once each; the second call on Run adds nothing.
    EXPECT_EQ(warnings(), 2);
    SceneObject& other = engine().createObject("Other");
    Animator* b = other.addComponent<Animator>();
    // Run has already been reported for the first animator, but this one keeps its own record, so
    // the total rises to 3. Having no parameters, it gets a different wording.
    b->setTrigger("Run");
    EXPECT_EQ(warnings(), 3);
    EXPECT_EQ(log().countContaining("this animator has none"), 1);
}

TEST_F(AnimatorTest, ParametersAddedFromCodeWorkLikeAuthoredOnes) {
    SceneObject& o = engine().createObject("Door");
    Animator* a = o.addComponent<Animator>();
    a->addParameter({"open", AnimatorParameterKind::Bool});
    // The last value is the default: angle starts at 90 and returns to it on a reset.
    a->addParameter({"angle", AnimatorParameterKind::Float, 0, 90.0f});
    // The name is taken, so this one is refused with a log line. The Bool stays in place, which is
    // why setBool still works below.
    a->addParameter({"open", AnimatorParameterKind::Trigger});
    EXPECT_EQ(log().countContaining("there is one of that name already"), 1);
    a->setBool("open", true);
    EXPECT_TRUE(a->getBool("open"));
    EXPECT_EQ(a->getFloat("angle"), 90.0f);
    a->setFloat("angle", 45);
    a->resetToDefaults();
    EXPECT_EQ(a->getFloat("angle"), 90.0f);
}

TEST_F(AnimatorTest, ContentCallsTriggersThroughReflection) {
    // The type and its methods are looked up by their names as text, the way content refers to
    // them. The null checks are assertions because the pointers are used right after.
    const ComponentType* type = TypeRegistry::instance().component("Animator");
    ASSERT_NE(type, nullptr);
    const MethodInfo* set = type->findMethod("setTrigger");
    const MethodInfo* reset = type->findMethod("resetTrigger");
    ASSERT_NE(set, nullptr);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(set->argument, ArgumentKind::String);
    // invoke is given a pointer to the base class, with no mention of Animator.
    Component& c = hero();
    set->invoke(&c, MethodArgument{std::string("wave")});
    EXPECT_TRUE(hero().isTriggerSet("wave"));
    reset->invoke(&c, MethodArgument{std::string("wave")});
    EXPECT_FALSE(hero().isTriggerSet("wave"));
}

TEST_F(AnimatorTest, AuthoredParametersWriteBackAsTheyWereRead) {
    const ComponentType* type = TypeRegistry::instance().component("Animator");
    ASSERT_NE(type, nullptr);
    WriteContext ctx;
    Json written = type->writeFields(static_cast<const Component*>(&hero()), ctx);
    // The expectation is taken from the prefab text itself, so a change to kHero carries over,
    // apart from the two positions patched below.
    Json expected = Json::parse(kHero)["components"][0]["fields"];
    expected["parameters"][3]["default"] = false;  // unstated defaults are written out
    expected["parameters"][4]["default"] = 0.0;
    EXPECT_EQ(written, expected);
}

// A repeated name is milder than the content errors tested below: the object is still built, and
// the first entry, an Int of 1, wins over the later Float.
TEST_F(AnimatorTest, ANameListedTwiceKeepsTheFirst) {
    engine().resources().addFile("Prefabs/Twice.json", R"({"name": "Twice", "components": [{"type": "Animator",
        "fields": {"parameters": [{"name": "x", "kind": "Int", "default": 1}, {"name": "x", "kind": "Float"}]}}]})");
    SceneObject* o = Resources::store().instantiate("Prefabs/Twice");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(log().countContaining("the parameter \"x\" is listed twice"), 1);
    EXPECT_EQ(o->getComponent<Animator>()->getInteger("x"), 1);
}

struct BadParameter {
    const char* label;
    // The JSON text of one list entry, inserted as it stands; it need not be an object.
    const char* parameter;
    const char* expectedPart;
};

class BadAnimatorContent : public AnimatorTest, public ::testing::WithParamInterface<BadParameter> {};

TEST_P(BadAnimatorContent, GivesOneErrorNamingThePlaceAndBuildsNothing) {
    // A correct parameter is placed first, so the bad one has index 1, as the expected paths show.
    // It also proves that one good entry does not lead to a half-built object.
    std::string text =
        std::string(R"({"name": "Bad", "components": [{"type": "Animator", "fields": {"parameters": [)") +
        R"({"name": "ok", "kind": "Bool"}, )" + GetParam().parameter + "]}}]}";
    engine().resources().addFile("Prefabs/Bad.json", text);
    EXPECT_EQ(Resources::store().instantiate("Prefabs/Bad"), nullptr);
    auto errors = log().texts(LogLevel::Error);
    // One mistake must give exactly one error, with no follow-up messages from later loading
    // steps.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Prefabs/Bad.json"));
    EXPECT_THAT(errors[0], HasSubstr(GetParam().expectedPart));
}

// The path points at the offending key when there is one, such as /parameters/1/kind, and at the
// parameter itself when a key is missing or the entry is not an object. Defaults are not
// converted: 1.5 is refused for an Int and 1 for a Bool.
INSTANTIATE_TEST_SUITE_P(
    Parameters, BadAnimatorContent,
    ::testing::Values(
        BadParameter{"unknownKind", R"({"name": "a", "kind": "Integer"})", "/components/0/fields/parameters/1/kind"},
        BadParameter{"fractionForInt", R"({"name": "a", "kind": "Int", "default": 1.5})",
                     "/components/0/fields/parameters/1/default: expected a whole number"},
        BadParameter{"numberForBool", R"({"name": "a", "kind": "Bool", "default": 1})",
                     "/parameters/1/default: expected true or false"},
        BadParameter{"textForFloat", R"({"name": "a", "kind": "Float", "default": "fast"})",
                     "/parameters/1/default: expected a number"},
        BadParameter{"noName", R"({"kind": "Float"})", "/parameters/1: the parameter has no \"name\""},
        BadParameter{"emptyName", R"({"name": "", "kind": "Float"})", "/parameters/1/name: a parameter needs a name"},
        BadParameter{"noKind", R"({"name": "a"})", "the parameter \"a\" has no \"kind\""},
        BadParameter{"unknownKey", R"({"name": "a", "kind": "Float", "value": 2})",
                     "/parameters/1/value: unknown key \"value\""},
        BadParameter{"notAnObject", R"("speed")", "/parameters/1: expected a parameter"}),
    [](const auto& param) { return std::string(param.param.label); });

}  // namespace
