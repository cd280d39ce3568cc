// Checks every file under the content folder and lists the problems.
// Usage: content_check [content folder]

#include <cstdio>

#include "engine/core/engine.h"
#include "tools/content_check/content_checker.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: content_check [content folder]\n");
        return 2;
    }
    engine::EngineConfig config;
    config.logToTerminal = false;  // the report below says it all
    if (argc == 2) config.contentDir = argv[1];
    engine::Engine e(std::move(config));
    ContentReport report = checkContent(e);
    for (const auto& p : report.problems) std::printf("%s\n", p.c_str());
    std::printf("%d files checked, %zu problem%s\n", report.filesChecked, report.problems.size(),
                report.problems.size() == 1 ? "" : "s");
    return report.ok() ? 0 : 1;
}
