#pragma once
// Where the program's log lines go: all of them to a file in the data folder
// (the previous run's file is kept beside it as .old), and to the terminal
// the warnings and errors, or every line with --verbose. The terminal then
// shows the story, not the game's own chatter.

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/file_log_sink.h"

class ProgramLog final : public engine::LogSink {
  public:
    explicit ProgramLog(bool everythingOnTerminal) : everything_(everythingOnTerminal) {}
    // Starts the file (folder made when missing); false when it cannot be written.
    bool openFile(const std::string& path);
    void write(engine::LogLevel level, std::string_view text) override;
    int errors() const { return errors_; }

  private:
    bool everything_;
    engine::TerminalLogSink terminal_;
    std::unique_ptr<engine::FileLogSink> file_;
    int errors_ = 0;
};
