/*
 * Polls the watched files for failed writes and reports each one once.
 */
#include "apps/portlumen/run/output_check.h"

#include <algorithm>
#include <cstdio>
#include <string>

void OutputCheck::watch(const char* option, const engine::OutputFile& file) {
    files_.push_back({option, &file, false});
}

void OutputCheck::forget(const engine::OutputFile& file) {
    // The entry stays, only its pointer goes: a failure already told must keep failing later
    // checks.
    for (Watched& w : files_)
        if (w.file == &file) w.file = nullptr;
}

bool OutputCheck::check() {
    for (Watched& w : files_) {
        if (w.told || !w.file || !w.file->failed()) continue;
        w.told = true;
        std::fprintf(stderr, "portlumen: %s: writing %s failed (%s); the file is incomplete\n", w.option,
                     w.file->path().c_str(), w.file->error().c_str());
    }
    // Looks at what was ever told, not just at this call's findings.
    return std::none_of(files_.begin(), files_.end(), [](const Watched& w) { return w.told; });
}
