#pragma once
// A file written as a stream where it lies, line after line: a trace, a
// recording, a run's stats, the log. Opened as openForWriting() opens (never
// through a link, never a FIFO or a device) and buffered. The first write
// error is kept (a full disk, a device gone) and later writes are dropped:
// the caller asks failed() and tells the player once, naming the file.
// Not thread-safe: one writer, or a lock around it.

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

class OutputFile {
  public:
    enum class Mode { Replace, Append };  // Replace empties the file first

    OutputFile() = default;
    ~OutputFile() { close(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with the reason in error().
    bool open(const std::string& path, Mode mode);
    bool isOpen() const { return file_ != nullptr; }

    void write(std::string_view text);
    // Formatted on the stack: a short line costs no allocation.
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Hands what is buffered to the system (a line that must survive a crash).
    void flush();
    // Flushes and closes; false when a write failed, now or before.
    bool close();

    bool failed() const { return !error_.empty(); }
    // "No space left on device" and the like; empty while all went well.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

  private:
    void noteError();

    std::FILE* file_ = nullptr;
    std::string path_, error_;
};

}  // namespace engine
