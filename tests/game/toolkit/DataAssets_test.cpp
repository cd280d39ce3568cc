/*
 * Loads the toolkit's data types through the same content path the game uses, with JSON text
 * registered in memory in place of files. Good input must fill the fields, while an unknown or
 * wrongly typed field must make the whole load fail and leave a message that helps to find it. The
 * last tests cover a plain record converted to and from text, and components placed by a template.
 */
#include <gmock/gmock.h>

#include "engine/content/json_io.h"
#include "engine/content/resources.h"
#include "game/toolkit/ChestData.h"
#include "game/toolkit/ChestLvlAndReward.h"
#include "game/toolkit/CollectionData.h"
#include "game/toolkit/NewBehaviourScript.h"
#include "game/toolkit/ScriptableObjectFormat.h"
#include "game/toolkit/Timer.h"
#include "game/toolkit/YourScriptableObject.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class DataAssetsTest : public testsupport::EngineTest {};

TEST_F(DataAssetsTest, CollectionDataLoadsFromContent) {
    engine().resources().addFile("Data/Collection.json", R"({"asset": "CollectionData", "fields":
        {"defaultIndex": 2, "spoolData": [{}, {}], "themeData": [{}]}})");
    // Loaded by its path without the ".json" under which it was registered.
    Asset<CollectionData> data = Resources::load<CollectionData>("Data/Collection");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->defaultIndex, 2);
    // The list entries are empty objects, so only their number is checked.
    EXPECT_EQ(data->spoolData.size(), 2u);
    EXPECT_EQ(data->themeData.size(), 1u);
}

TEST_F(DataAssetsTest, FieldlessAssetsLoadAndRefuseFields) {
    engine().resources().addFile("Data/Chest.json", R"({"asset": "ChestData", "fields": {}})");
    engine().resources().addFile("Data/Yours.json", R"({"asset": "YourScriptableObject", "fields": {}})");
    engine().resources().addFile("Data/Format.json", R"({"asset": "ScriptableObjectFormat", "fields": {}})");
    // Differs from the good chest file by one field the type does not have. That alone makes the
    // load fail: unknown fields are not skipped.
    engine().resources().addFile("Data/BadChest.json", R"({"asset": "ChestData", "fields": {"gold": 5}})");
    EXPECT_TRUE(Resources::load<ChestData>("Data/Chest"));
    EXPECT_TRUE(Resources::load<YourScriptableObject>("Data/Yours"));
    EXPECT_TRUE(Resources::load<ScriptableObjectFormat>("Data/Format"));
    EXPECT_FALSE(Resources::load<ChestData>("Data/BadChest"));
    EXPECT_EQ(log().countContaining("unknown field 'gold' of ChestData"), 1);
}

TEST_F(DataAssetsTest, ABadFieldIsReportedWithFileAndPlace) {
    engine().resources().addFile("Data/Bad.json",
                                 R"({"asset": "CollectionData", "fields": {"defaultIndex": "first"}})");
    // The value is text where a number is needed. The load gives nothing back, and the log names
    // the file as well as the path inside it, so an author can find the entry.
    EXPECT_FALSE(Resources::load<CollectionData>("Data/Bad"));
    EXPECT_EQ(log().countContaining("Data/Bad.json"), 1);
    EXPECT_EQ(log().countContaining("/fields/defaultIndex"), 1);
}

TEST_F(DataAssetsTest, ChestLvlAndRewardIsASerialisableRecord) {
    ChestLvlAndReward r;
    ASSERT_TRUE(JsonIO::fromText(R"({"lvlIndex": 4})", r));
    EXPECT_EQ(r.lvlIndex, 4);
    // Compared character by character, so the writer's compact form without spaces is part of what
    // is tested.
    EXPECT_EQ(JsonIO::toText(r), R"({"lvlIndex":4})");
}

TEST_F(DataAssetsTest, InertComponentsCanBePlacedByTemplates) {
    engine().resources().addFile(
        "Prefabs/Inert.json",
        R"({"name": "Inert", "components": [{"type": "NewBehaviourScript"}, {"type": "Timer"}]})");
    // Both types are created by the names in the JSON, so this fails if either is not registered
    // under that name.
    SceneObject* o = engine().resources().instantiate("Prefabs/Inert");
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->getComponent<NewBehaviourScript>(), nullptr);
    EXPECT_NE(o->getComponent<Timer>(), nullptr);
    step(3);
    // The log must be empty at every level, so loading the template and running three frames may
    // not even leave a warning.
    EXPECT_TRUE(log().lines().empty());
}

}  // namespace
