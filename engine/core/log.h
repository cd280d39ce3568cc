#pragma once
// The log: information, warning and error lines, a global on/off switch and
// sinks. `Log` forwards to the current engine's logger, or to a terminal logger
// when no engine is running.

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/output_file.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* toString(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
};

// Writes to standard output (information) and standard error (the rest).
class TerminalLogSink final : public LogSink {
public:
    void write(LogLevel level, std::string_view text) override;
};

// Appends lines to a file; the file is opened once, as OutputFile opens
// (a link or a FIFO in its place is not opened).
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

// Keeps every line for tests to inspect.
class RecordingLogSink final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void write(LogLevel level, std::string_view text) override;
    const std::vector<Line>& lines() const { return lines_; }
    // Lines of one level, or of all levels, in order.
    std::vector<std::string> texts() const;
    std::vector<std::string> texts(LogLevel level) const;
    // Number of lines equal to `text`.
    int count(std::string_view text) const;
    // Number of lines that contain `part`.
    int countContaining(std::string_view part) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

class Logger {
public:
    // While disabled, nothing reaches any sink.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    void addSink(std::shared_ptr<LogSink> sink);
    void removeSink(const LogSink* sink);
    void write(LogLevel level, std::string_view text);

private:
    std::atomic<bool> enabled_ = true;
    std::mutex mutex_;  // lines may come from a service's worker thread
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

class Log {
public:
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void setEnabled(bool enabled);
    static bool enabled();
    static Logger& logger();
};

}  // namespace engine
