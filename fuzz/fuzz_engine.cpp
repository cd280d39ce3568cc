#include "fuzz/fuzz_engine.h"

#include <memory>

namespace fuzz {

engine::Engine& sharedEngine() {
    static engine::Engine* e = [] {
        engine::EngineConfig c;
        c.contentDir = PL_FUZZ_CONTENT_DIR;
        c.logToTerminal = false;
        auto* made = new engine::Engine(std::move(c));  // lives as long as the process
        made->logger().setEnabled(false);
        return made;
    }();
    return *e;
}

}  // namespace fuzz
