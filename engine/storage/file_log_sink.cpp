/*
 * Appends log lines to a file opened at construction, flushing after each one and dropping them
 * when it did not open.
 */
#include "engine/storage/file_log_sink.h"

namespace engine {

FileLogSink::FileLogSink(const std::string& path) {
    file_.open(path, OutputFile::Mode::Append);
}

FileLogSink::~FileLogSink() = default;

void FileLogSink::write(LogLevel level, std::string_view text) {
    if (!file_.isOpen()) return;
    file_.print("[%s] ", toString(level));
    file_.write(text);
    file_.write("\n");
    file_.flush();
}

}  // namespace engine
