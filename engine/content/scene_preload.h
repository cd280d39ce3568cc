#pragma once
// A scene's list of the templates its code instantiates by name at any
// time while it plays (panels). Named here, they are read and checked, with
// everything they show, while the scene loads (each one a step of the load)
// instead of on first use in the middle of play:
//
//     {"type": "ScenePreload", "fields": {"templates": ["Prefabs/UI/ChoicePanel", ...]}}

#include <vector>

#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/core/component.h"

namespace engine {

class ScenePreload final : public Component {
  public:
    std::vector<Asset<Template>> templates;  // authored; held while the scene lasts
};

}  // namespace engine
