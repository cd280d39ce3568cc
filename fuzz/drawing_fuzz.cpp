// Sprites: vector drawings and image sprites, loaded through the resource
// store as the game loads them.

#include "engine/content/resources.h"
#include "engine/render/sprite.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ResourceStore& store = fuzz::sharedEngine().resources();
    store.addFile("Sprites/Fuzzed.json", fuzz::text(data, size));
    static_cast<void>(store.tryLoad(typeid(engine::Sprite), "Sprites/Fuzzed"));
    return 0;
}
