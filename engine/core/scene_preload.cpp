/*
 * Registers ScenePreload with its templates field, so that files can fill it.
 */
#include "engine/core/scene_preload.h"

#include "engine/core/reflection.h"

namespace engine {

ENGINE_REFLECT_COMPONENT(ScenePreload) { type.field("templates", &ScenePreload::templates); }

}  // namespace engine
