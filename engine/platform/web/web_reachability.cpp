/*
 * Asks the browser whether it is online; only an explicit false from navigator counts as offline,
 * so a missing navigator reads as online.
 */
#include "engine/platform/web/web_reachability.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, pl_online, (), {
    return typeof navigator === "undefined" || navigator.onLine !== false ? 1 : 0;
});
// clang-format on

namespace engine {

NetworkReachability WebReachability::internetReachability() {
    return pl_online() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace engine
