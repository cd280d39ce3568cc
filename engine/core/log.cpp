/*
 * Log's static calls pick a Logger each time, the current engine's or a process-wide fallback, and
 * it passes the line to its sinks in the order they were added. The logger's mutex stays locked
 * while sinks write, so a sink must not log to that same logger or change its sinks. The on/off
 * switch belongs to the logger picked, not to Log.
 */
#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/engine.h"

namespace engine {

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void TerminalLogSink::write(LogLevel level, std::string_view text) {
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    if (level == LogLevel::Info) {
        // A string_view need not end in a null character, so the precision bounds what is printed.
        std::fprintf(out, "%.*s\n", static_cast<int>(text.size()), text.data());
    } else {
        std::fprintf(out, "%s: %.*s\n", toString(level), static_cast<int>(text.size()), text.data());
    }
    std::fflush(out);
}

void Logger::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
}

void Logger::removeSink(const LogSink* sink) {
    std::lock_guard lock(mutex_);
    std::erase_if(sinks_, [&](const auto& s) { return s.get() == sink; });
}

void Logger::write(LogLevel level, std::string_view text) {
    // Tested before locking, so a disabled logger costs one atomic read.
    if (!enabled_) return;
    std::lock_guard lock(mutex_);
    for (auto& s : sinks_) s->write(level, text);
}

Logger& Log::logger() {
    if (Engine* e = Engine::currentOrNull()) return e->logger();
    // Reachable for the whole process, never destroyed: lines may be written
    // from static destructors.
    static Logger* fallback = [] {
        auto* l = new Logger;
        l->addSink(std::make_shared<TerminalLogSink>());
        return l;
    }();
    return *fallback;
}

void Log::info(std::string_view text) {
    logger().write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    logger().write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    logger().write(LogLevel::Error, text);
}
void Log::setEnabled(bool enabled) {
    logger().setEnabled(enabled);
}
bool Log::enabled() {
    return logger().enabled();
}

}  // namespace engine
