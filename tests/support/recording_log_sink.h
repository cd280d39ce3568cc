#pragma once
// A log sink that keeps every line for a test to inspect (EngineTest adds one
// to every engine it makes).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace engine {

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

}  // namespace engine
