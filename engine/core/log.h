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
