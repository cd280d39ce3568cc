#include "apps/portlumen/cli/data_folder.h"

#include <filesystem>

#include "engine/storage/file_replacement.h"

std::string dataFolderProblem(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return ec.message();
    if (!std::filesystem::is_directory(folder, ec)) return "not a folder";
    // A probe made exclusively under a name of this run's own, then dropped:
    // whatever is planted beside it is never written through.
    engine::FileReplacement probe;
    // One byte needs a block of its own: a full disk says so here.
    bool ok = probe.begin(folder + "/.write-test") && probe.write("x") && probe.flushToDisk();
    return ok ? std::string() : probe.error();
}
