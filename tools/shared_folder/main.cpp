// The shared-folder test's helper:
//
//   shared_folder analytics FILE WHO N START_NS
//       waits until CLOCK_REALTIME reaches START_NS (so that the processes
//       the script started begin together), then appends N design events
//       "WHO:0" to "WHO:<N-1>" to FILE as the game's analytics SDK does;
//       exits 1 when the SDK logged an error
//
// scripts/shared_folder_test.sh runs two at once on a file near its size
// limit and counts every line afterwards.

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/services/analytics_file.h"

using namespace engine;

namespace {

// Counts the SDK's errors.
class Errors final : public LogSink {
  public:
    int count = 0;
    void write(LogLevel level, std::string_view) override {
        if (level == LogLevel::Error) ++count;  // the terminal shows it too
    }
};

long long realtimeNs() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

int analytics(const std::string& file, const std::string& who, long lines, long long startNs) {
    auto errors = std::make_shared<Errors>();
    Log::logger().addSink(errors);
    {
        FileAnalyticsSdk sdk(file, ApplicationInfo{});
        while (realtimeNs() < startNs) {
        }
        sdk.initialize();
        for (long i = 0; i < lines; ++i) sdk.designEvent(who + ":" + std::to_string(i));
    }
    Log::logger().removeSink(errors.get());
    return errors->count == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "analytics")
        return analytics(argv[2], argv[3], std::atol(argv[4]), std::atoll(argv[5]));
    std::fprintf(stderr, "usage: shared_folder analytics FILE WHO N START_NS\n");
    return 2;
}
