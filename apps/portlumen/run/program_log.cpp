/*
 * Passes log lines to a file and the terminal, counting errors on the way.
 */
#include "apps/portlumen/run/program_log.h"

#include <filesystem>

bool ProgramLog::openFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    // Must precede the sink, which opens the same path.
    fs::rename(p, fs::path(path + ".old"), ec);  // none yet is fine
    file_ = std::make_unique<engine::FileLogSink>(path);
    if (file_->isOpen()) return true;
    // Without a sink, write() skips the file and still serves the terminal.
    file_.reset();
    return false;
}

void ProgramLog::write(engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) ++errors_;
    if (file_) file_->write(level, text);
    if (everything_ || level != engine::LogLevel::Info) terminal_.write(level, text);
}
