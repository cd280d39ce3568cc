/*
 * Appends a copy of each log line to a vector and answers a test's questions by scanning it from
 * the front, so a query costs one pass and leaves the lines in place.
 */
#include "tests/support/recording_log_sink.h"

#include <algorithm>

namespace engine {

void RecordingLogSink::write(LogLevel level, std::string_view text) {
    // The text is copied because a string_view may point at a buffer that is gone once the call
    // returns.
    lines_.push_back({level, std::string(text)});
}

std::vector<std::string> RecordingLogSink::texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

std::vector<std::string> RecordingLogSink::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

int RecordingLogSink::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

int RecordingLogSink::countContaining(std::string_view part) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const Line& l) { return l.text.find(part) != std::string::npos; }));
}

}  // namespace engine
