// Templates and scenes: parsed, and a template that parses is built, woken for
// one frame and destroyed again.

#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& e = fuzz::sharedEngine();
    std::shared_ptr<const engine::Template> t;
    try {
        t = engine::Template::parse("Prefabs/Fuzzed", fuzz::text(data, size), e);
    } catch (const engine::ContentError&) {
        return 0;
    }
    if (t->isScene()) return 0;
    for (engine::SceneObject* o : t->instantiate(e, nullptr, false)) e.destroy(*o);
    e.step();
    return 0;
}
