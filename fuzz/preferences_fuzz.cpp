// The preferences file: read as at start; what the store then writes must
// read back to the same store (nothing kept is lost or changed on the way).

#include <cstdlib>
#include <memory>

#include "engine/storage/preferences.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        engine::Log::setEnabled(false);
        return true;
    }();
    (void)quiet;
    auto file = std::make_shared<engine::MemoryPreferenceBackend::Shared>();
    file->text = fuzz::text(data, size);
    std::string written;
    {
        engine::PreferenceStore store(std::make_unique<engine::MemoryPreferenceBackend>(file));
        written = store.serialize();
    }
    auto again = std::make_shared<engine::MemoryPreferenceBackend::Shared>();
    again->text = written;
    engine::PreferenceStore reread(std::make_unique<engine::MemoryPreferenceBackend>(again));
    if (reread.serialize() != written || again->setAsideText) std::abort();
    return 0;
}
