#pragma once
// A log sink that appends lines to a file ("[warning] text"); the file is
// opened once, as OutputFile opens (a link or a FIFO in its place is not
// opened), and each line is handed to the system as it is written.

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/storage/output_file.h"

namespace engine {

class FileLogSink final : public LogSink {
  public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;
    void write(LogLevel level, std::string_view text) override;
    bool isOpen() const { return file_.isOpen(); }

  private:
    OutputFile file_;
};

}  // namespace engine
