/*
 * Loads JSON templates registered as in-memory files, instantiates them through the resource
 * store, and checks either the resulting objects or the error that is logged. The fixture
 * registers one rich door template and the palette it refers to, and most tests build on those two
 * files. The parameterised suite adds one faulty template per case and expects an empty result, an
 * unchanged object count and a single error naming the file and the place in it. Later tests cover
 * cycles between files, recovery after a failed load, caching and which resource paths are
 * accepted.
 */
#include <gmock/gmock.h>

#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "tests/engine/content/reflected_fixtures.h"
#include "tests/support/engine_test.h"

using namespace engine;
using fixtures::Bell;
using fixtures::Door;

namespace {

// Exercises many field kinds in one file. References run both ways: the door's knob names an id
// that appears further down, and the bell's door names the root above it, so ids cannot be
// resolved strictly in reading order. The three onOpen entries cover a call without an argument,
// one with a number and one with text.
const char* kDoor = R"({
  "name": "Door", "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 2],
  "components": [{"type": "Door", "fields": {
      "speed": 4, "weight": 2.5, "locked": true, "label": "front", "mood": "grumpy",
      "offset": [1, 0, -1], "tint": "#ff000080",
      "hinge": {"angle": 45, "stops": [0, 90]},
      "spares": [{"angle": 1}, {"angle": 2, "stops": [3]}],
      "knob": {"ref": "knob"},
      "onOpen": [{"target": "bell", "component": "Bell", "method": "Ring"},
                 {"target": "root", "component": "Door", "method": "OpenBy", "argument": 7},
                 {"target": "root", "component": "Door", "method": "Say", "argument": "hello"}],
      "palette": "Data/warm"}}],
  "id": "root",
  "children": [
    {"name": "Knob", "id": "knob", "active": false, "tag": "Handle"},
    {"name": "Bell", "id": "bell", "components": [{"type": "Bell", "fields": {"door": {"ref": "root"}}}]}
  ]})";

// The first colour has three numbers and the second four; the second one's last number, 0.5, is
// the alpha that the instance test reads back.
const char* kPalette = R"({"asset": "Palette", "fields": {"name": "warm", "colors": [[1, 0.5, 0], [1, 1, 0, 0.5]]}})";

class TemplateTest : public testsupport::EngineTest {
  protected:
    // Files are registered with their .json ending, while templates and tests ask for them without
    // it, as in "Data/warm".
    TemplateTest() {
        engine().resources().addFile("Prefabs/Door.json", kDoor);
        engine().resources().addFile("Data/warm.json", kPalette);
    }
};

// Covers placement first, then every field group of the door, then the references and child state.
TEST_F(TemplateTest, AnInstanceIsACloneUnderItsParentWithItsFieldsAndLocalPlacement) {
    SceneObject& parent = engine().createObject("Parent");
    parent.transform().setLocalPosition({100, 0, 0});
    SceneObject* o = Resources::store().instantiate("Prefabs/Door", &parent);
    ASSERT_NE(o, nullptr);
    // The suffix goes on the instance's root only; the child is still found as plain "Knob" below.
    EXPECT_EQ(o->name(), "Door(Clone)");
    EXPECT_EQ(o->parent(), &parent);
    EXPECT_EQ(o->transform().localPosition(), (Vec3{1, 2, 3}));
    // The parent sits at x = 100 with no rotation or scale set, so the world position is the local
    // one shifted by 100: 1 becomes 101.
    EXPECT_EQ(o->transform().position(), (Vec3{101, 2, 3}));
    EXPECT_NEAR(o->transform().localEulerAngles().z, 90, 1e-3);

    auto* d = o->getComponent<Door>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->speed, 4);
    // 2.5 is exact in binary, so plain equality works here for a float.
    EXPECT_EQ(d->weight, 2.5f);
    EXPECT_TRUE(d->locked);
    EXPECT_EQ(d->label, "front");
    EXPECT_EQ(d->mood, fixtures::Mood::grumpy);
    EXPECT_EQ(d->offset, (Vec3{1, 0, -1}));
    // The text is #rrggbbaa: the last pair, 80 in hexadecimal, is alpha 128.
    EXPECT_EQ(d->tint, Color::rgba8(255, 0, 0, 128));
    EXPECT_EQ(d->hinge.angle, 45);
    EXPECT_THAT(d->hinge.stops, testing::ElementsAre(0, 90));
    ASSERT_EQ(d->spares.size(), 2u);
    EXPECT_THAT(d->spares[1].stops, testing::ElementsAre(3));
    // An assertion rather than an expectation, because the next lines dereference the palette.
    ASSERT_TRUE(d->palette);
    EXPECT_EQ(d->palette->name, "warm");
    EXPECT_EQ(d->palette->colors[1].a, 0.5f);

    SceneObject* knob = o->findChild("Knob");
    // The reference must be the knob object of this very instance, not merely an object with the
    // same name.
    EXPECT_EQ(d->knob.get(), knob);
    EXPECT_FALSE(knob->activeSelf());
    EXPECT_TRUE(knob->compareTag("Handle"));
    EXPECT_EQ(d->knobNameAtAwake, "Knob");  // fields were set before awake
}

// Two instances of one template hold the same ids, so a reference resolved by a shared lookup
// could land in the wrong copy. Comparing each door with its own children shows that ids are
// resolved per instance.
TEST_F(TemplateTest, ReferencesPointIntoTheirOwnCopy) {
    SceneObject* a = Resources::store().instantiate("Prefabs/Door");
    SceneObject* b = Resources::store().instantiate("Prefabs/Door");
    auto* da = a->getComponent<Door>();
    auto* db = b->getComponent<Door>();
    EXPECT_EQ(da->knob.get(), a->findChild("Knob"));
    EXPECT_EQ(db->knob.get(), b->findChild("Knob"));
    EXPECT_EQ(a->findChild("Bell")->getComponent<Bell>()->door.get(), da);

    // Only b's listeners fire, so b's bell counts 1 and a's stays at 0. The door records two
    // calls, not three, because the first listener goes to the bell; the order matches the order
    // in the file.
    db->onOpen.invoke();
    EXPECT_EQ(b->findChild("Bell")->getComponent<Bell>()->rings, 1);
    EXPECT_EQ(a->findChild("Bell")->getComponent<Bell>()->rings, 0);
    EXPECT_THAT(db->calls, testing::ElementsAre("OpenBy 7", "Say hello"));
}

TEST_F(TemplateTest, AuthoredListenersSkipDestroyedTargetsAndCanBeRemoved) {
    SceneObject* o = Resources::store().instantiate("Prefabs/Door");
    auto* d = o->getComponent<Door>();
    // Destruction waits for the end of a frame, so the step is needed before the bell is really
    // gone when onOpen fires.
    engine().destroy(*o->findChild("Bell"));
    step();
    d->onOpen.invoke();
    // Three listeners were authored and the bell's is skipped, which leaves OpenBy and Say.
    EXPECT_EQ(d->calls.size(), 2u);
    d->onOpen.removeAll();
    d->onOpen.invoke();
    // Still 2, where listeners left in place would have made it 4.
    EXPECT_EQ(d->calls.size(), 2u);
}

// Both nested doors bring the ids "root", "knob" and "bell" into one porch, so the same id occurs
// twice in the finished tree without a clash. Keys written beside "template" override the nested
// root: the left door gets its own position, while the right one gives none and keeps the door's
// 1, 2, 3.
TEST_F(TemplateTest, NestedTemplatesAreCopiedWithTheirOwnReferences) {
    engine().resources().addFile("Prefabs/Porch.json", R"({"name": "Porch", "children": [
        {"template": "Prefabs/Door", "name": "LeftDoor", "position": [-5, 0, 0]},
        {"template": "Prefabs/Door", "name": "RightDoor", "id": "right"}]})");
    SceneObject* porch = Resources::store().instantiate("Prefabs/Porch");
    ASSERT_NE(porch, nullptr);
    SceneObject* left = porch->findChild("LeftDoor");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->transform().localPosition(), (Vec3{-5, 0, 0}));
    EXPECT_EQ(left->getComponent<Door>()->knob.get(), left->findChild("Knob"));
    EXPECT_EQ(porch->findChild("RightDoor")->transform().localPosition(), (Vec3{1, 2, 3}));
}

// One faulty template and the text its error must contain. It holds bare pointers, so the strings
// behind them must live until the tests have run.
struct BadContent {
    const char* what;
    const char* text;
    // In most cases this starts with the path to the faulty value, with list indexes counted from
    // 0.
    const char* expectedPart;  // in the error line, after the file name
};

// GoogleTest finds this by argument type and prints the case by its short description; otherwise
// it would dump the struct's bytes.
void PrintTo(const BadContent& b, std::ostream* os) {
    *os << b.what;
}

// Children inside children, `levels` deep.
std::string nestedChildren(int levels) {
    // Opens all levels, puts the leaf in the middle, then closes them. With levels = 1 the result
    // is {"name": "N", "children": [{"name": "Leaf"}]}.
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
    text += R"({"name": "Leaf"})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}
// Kept at namespace scope because its case stores only the c_str() pointer. 20000 levels lie far
// beyond the 128 that the error names.
const std::string kDeepTemplate = nestedChildren(20000);

class BadTemplateTest : public TemplateTest, public testing::WithParamInterface<BadContent> {};

TEST_P(BadTemplateTest, GivesOneErrorNamingFileAndPlaceAndLoadsNothing) {
    engine().resources().addFile("Prefabs/Bad.json", GetParam().text);
    // Taken before loading, so objects created and then abandoned halfway through a failed load
    // would show up as a difference.
    std::size_t before = engine().objectCount();
    EXPECT_EQ(Resources::store().instantiate("Prefabs/Bad"), nullptr);
    EXPECT_EQ(engine().objectCount(), before);
    auto errors = log().texts(LogLevel::Error);
    // Stops the test here if nothing was logged, since the following lines read errors[0]. Exactly
    // one error also means that a fault must not set off further messages.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::StartsWith("(memory)/Prefabs/Bad.json: "));
    EXPECT_THAT(errors[0], testing::HasSubstr(GetParam().expectedPart));
}

// Numbers fail at different stages. 1e999 is too large for a double, so the parser rejects the
// whole file and the place is just "/". 1e300 parses but does not fit the float field weight, so
// the error names that field. 3000000000 is a whole number above 2147483647 and fails at speed. In
// "bad nested" the index 1 is the second spare, as the first is valid. Self-inclusion is tried
// both through a child template and through an asset field.
INSTANTIATE_TEST_SUITE_P(
    Files, BadTemplateTest,
    testing::Values(
        BadContent{"not json", R"({"name": "X", )", "/: not valid JSON"},
        BadContent{"unknown component", R"({"name": "X", "components": [{"type": "Drawbridge"}]})",
                   "/components/0/type: unknown component type 'Drawbridge'"},
        BadContent{"unknown field", R"({"name": "X", "components": [{"type": "Door", "fields": {"sped": 1}}]})",
                   "/components/0/fields/sped: unknown field 'sped' of Door (its fields: speed,"},
        BadContent{"wrong kind", R"({"name": "X", "components": [{"type": "Door", "fields": {"speed": "fast"}}]})",
                   "/components/0/fields/speed: expected a whole number, found the text \"fast\""},
        BadContent{"out of range",
                   R"({"name": "X", "components": [{"type": "Door", "fields": {"speed": 3000000000}}]})",
                   "/components/0/fields/speed: expected a whole number from -2147483648 to 2147483647"},
        BadContent{"bad enum", R"({"name": "X", "components": [{"type": "Door", "fields": {"mood": "sleepy"}}]})",
                   "/components/0/fields/mood: expected one of the names calm, cheerful, grumpy"},
        BadContent{
            "bad nested",
            R"({"name": "X", "components": [{"type": "Door", "fields": {"spares": [{"angle": 1}, {"angel": 2}]}}]})",
            "/components/0/fields/spares/1/angel: unknown field 'angel' of Hinge"},
        BadContent{
            "missing id",
            R"({"name": "X", "children": [{"name": "Y", "components": [{"type": "Bell", "fields": {"door": {"ref": "nope"}}}]}]})",
            "/children/0/components/0/fields/door: no object has the id 'nope'"},
        BadContent{"wrong component",
                   R"({"name": "X", "id": "x", "components": [{"type": "Bell", "fields": {"door": {"ref": "x"}}}]})",
                   "/components/0/fields/door: the object 'x' has no component of the type this field needs"},
        BadContent{
            "bad listener",
            R"({"name": "X", "id": "x", "components": [{"type": "Door", "fields": {"onOpen": [{"target": "x", "component": "Door", "method": "Slam"}]}}]})",
            "/components/0/fields/onOpen/0/method: 'Door' has no callable method 'Slam'"},
        BadContent{
            "listener argument",
            R"({"name": "X", "id": "x", "components": [{"type": "Door", "fields": {"onOpen": [{"target": "x", "component": "Door", "method": "OpenBy"}]}}]})",
            "/components/0/fields/onOpen/0/argument: the method 'OpenBy' needs an argument"},
        BadContent{"missing asset",
                   R"({"name": "X", "components": [{"type": "Door", "fields": {"palette": "Data/cold"}}]})",
                   "/components/0/fields/palette: there is no Palette 'Data/cold'"},
        BadContent{"unsafe path",
                   R"({"name": "X", "components": [{"type": "Door", "fields": {"palette": "../../etc/passwd"}}]})",
                   "is not a resource path"},
        BadContent{"self include", R"({"name": "X", "children": [{"template": "Prefabs/Bad"}]})",
                   "/children/0/template: the template 'Prefabs/Bad' includes itself"},
        BadContent{"unknown key", R"({"name": "X", "colour": "red"})", "/colour: unknown key 'colour'"},
        BadContent{"number beyond a double", R"({"name": "X", "position": [1e999, 0, 0]})",
                   "/: not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
        BadContent{"nested too deep", kDeepTemplate.c_str(), "/: nested deeper than 128 levels"},
        BadContent{"beyond a float", R"({"name": "X", "components": [{"type": "Door", "fields": {"weight": 1e300}}]})",
                   "/components/0/fields/weight: expected a number from -3.4e38 to 3.4e38"},
        BadContent{"an integer beyond 64 bits in a vector",
                   R"({"name": "X", "position": [123456789012345678901234567890123456789012, 0, 0]})",
                   "/position: expected a list of 3 numbers [x, y, z]"},
        BadContent{"itself through an asset field",
                   R"({"name": "X", "components": [{"type": "Crate", "fields": {"contents": ["Prefabs/Bad"]}}]})",
                   "/components/0/fields/contents/0: the template 'Prefabs/Bad' includes itself: "
                   "(memory)/Prefabs/Bad.json -> (memory)/Prefabs/Bad.json"},
        BadContent{"no name", R"({"children": []})", "/: an object needs a \"name\""}));

// The loop mixes both kinds of link: A includes B as a child template, and B points back to A
// through an asset field. The message lists the chain from the first file until it meets that file
// again.
TEST_F(TemplateTest, ACycleThroughSeveralFilesNamesThemAll) {
    engine().resources().addFile("Prefabs/A.json", R"({"name": "A", "children": [{"template": "Prefabs/B"}]})");
    engine().resources().addFile(
        "Prefabs/B.json", R"({"name": "B", "components": [{"type": "Crate", "fields": {"contents": ["Prefabs/A"]}}]})");
    EXPECT_EQ(Resources::store().instantiate("Prefabs/A"), nullptr);
    EXPECT_EQ(log().countContaining("the template 'Prefabs/A' includes itself: (memory)/Prefabs/A.json -> "
                                    "(memory)/Prefabs/B.json -> (memory)/Prefabs/A.json"),
              1);
    // Nothing is left half-loaded: a file that is fine now loads.
    engine().resources().addFile("Prefabs/B.json", R"({"name": "B"})");
    // Passes only if neither the failed A nor the old text of B is kept: registering B again
    // replaces its text, and A is then loaded afresh.
    EXPECT_NE(Resources::store().instantiate("Prefabs/A"), nullptr);
}

TEST_F(TemplateTest, AMissingTemplateIsAnErrorAndAnEmptyResult) {
    EXPECT_EQ(Resources::loadTemplate("Prefabs/Nowhere"), nullptr);
    EXPECT_EQ(log().countContaining("there is no template 'Prefabs/Nowhere'"), 1);
}

TEST_F(TemplateTest, LoadedTemplatesAreCached) {
    auto a = Resources::loadTemplate("Prefabs/Door");
    auto b = Resources::loadTemplate("Prefabs/Door");
    // Compares the returned pointers, so the second call must give back the same template and not
    // an equal copy.
    EXPECT_EQ(a, b);
}

TEST(ResourcePaths, OnlyRelativePathsInsideContentAreAccepted) {
    for (const char* ok : {"Prefabs/UI/ChoicePanel", "a", "Sounds/click.wav"})
        EXPECT_TRUE(isSafeResourcePath(ok)) << ok;
    // The entries cover the empty path, an absolute path, parent and current directory steps, an
    // empty segment, a drive letter, a backslash and a trailing slash. "a/../b" is refused
    // although it would end up inside the content folder again.
    for (const char* bad : {"", "/etc/passwd", "../x", "a/../b", "a//b", "a/./b", "C:/x", "a\\b", "a/"})
        EXPECT_FALSE(isSafeResourcePath(bad)) << bad;
}

}  // namespace
