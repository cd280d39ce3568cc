/*
 * Registers the component's templates field, so authored scene files can fill it.
 */
#include "engine/content/scene_preload.h"

#include "engine/content/reflection.h"

namespace engine {

ENGINE_REFLECT_COMPONENT(ScenePreload) {
    type.field("templates", &ScenePreload::templates);
}

}  // namespace engine
