// Reflection of the declared data assets and inert types, so that content can
// name them: a data asset loads from {"asset": "CollectionData", "fields": {...}}.

#include "engine/content/reflection.h"
#include "game/toolkit/ChestData.h"
#include "game/toolkit/ChestLvlAndReward.h"
#include "game/toolkit/CollectionData.h"
#include "game/toolkit/ItemDefaultData.h"
#include "game/toolkit/NewBehaviourScript.h"
#include "game/toolkit/ScriptableObjectFormat.h"
#include "game/toolkit/YourScriptableObject.h"

ENGINE_REFLECT_RECORD(ChestData) {}
ENGINE_REFLECT_RECORD(ChestLvlAndReward) {
    type.field("lvlIndex", &ChestLvlAndReward::lvlIndex);
}
ENGINE_REFLECT_ENUM_AS(ChestLvlAndReward::rewardType, "rewardType", {});
ENGINE_REFLECT_RECORD(ItemDefaultData) {}
ENGINE_REFLECT_RECORD(CollectionData) {
    type.field("defaultIndex", &CollectionData::defaultIndex);
    type.field("spoolData", &CollectionData::spoolData);
    type.field("themeData", &CollectionData::themeData);
}
ENGINE_REFLECT_RECORD(YourScriptableObject) {}
ENGINE_REFLECT_RECORD(ScriptableObjectFormat) {}
ENGINE_REFLECT_COMPONENT(NewBehaviourScript) {}
