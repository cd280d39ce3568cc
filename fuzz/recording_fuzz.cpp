// Recordings (--replay): read as the program reads one. What it accepts,
// written again, must read back to the same lines: nothing read is bent to
// fit on the way.

#include <cstdlib>
#include <string>

#include "apps/portlumen/recording/recording_file.h"
#include "fuzz/fuzz_engine.h"

namespace {
std::string written(const Recording& r) {
    std::string out = recordingHeaderLine(r.header) + "\n";
    for (const RecordedInput& in : r.inputs) out += recordedInputLine(in) + "\n";
    return out + recordingEndLine(r.endFrame) + "\n";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto read = parseRecording(fuzz::text(data, size), "fuzzed", error);
    if (!read) return 0;
    const std::string once = written(*read);
    auto again = parseRecording(once, "written", error);
    if (!again || written(*again) != once) std::abort();
    return 0;
}
