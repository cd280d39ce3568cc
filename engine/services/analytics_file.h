#pragma once
// The local analytics SDK: every event becomes one JSON line appended to a
// file in the user's data folder, with the time (UTC) and this run's session:
//
//   {"time":"2025-01-31T12:00:00.250Z","session":"3f9c...","type":"session_start","app":"com.portlumen.story","version":"1.0.0"}
//   {"time":"...","session":"3f9c...","type":"progression","status":"start","ids":["level_001"]}
//   {"time":"...","session":"3f9c...","type":"progression","status":"complete","ids":["endless"],"score":40}
//   {"time":"...","session":"3f9c...","type":"design","id":"level_end_time:level_004","value":60.5}
//
// Each line reaches the file in one append, so lines of two runs never mix.
// initialize() writes the session_start line; a second call does nothing.
// Events sent before initialize() are kept (up to kMaxPending, with the time
// they were sent) and written right after the session_start line; the first
// one kept says so in one warning. Kept events of a run that never
// initialises are dropped at exit, with a warning giving their number.
// If the folder or the file cannot be made or written, one error names the
// file and the reason and the game goes on; the events are lost.
// A line that would take the file past kMaxFileBytes first moves it aside to
// "<file>.1" (replacing an older one), so the two take at most twice that.
// Games that share the folder take turns on the file (an advisory lock
// around each line): the size is the file's own, one of them moves it aside,
// and a game whose file was moved writes to the new one, so no line is lost.
// A link, FIFO or device in the file's place is refused, never written.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/services/analytics.h"

namespace engine {

class FileAnalyticsSdk final : public AnalyticsSdk {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr std::size_t kMaxPending = 256;
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // `file`: the path of the events file; its folder is made when needed.
    FileAnalyticsSdk(std::string file, ApplicationInfo application, std::size_t maxFileBytes = kMaxFileBytes);
    ~FileAnalyticsSdk() override;
    FileAnalyticsSdk(const FileAnalyticsSdk&) = delete;
    FileAnalyticsSdk& operator=(const FileAnalyticsSdk&) = delete;

    void initialize() override;
    bool isInitialized() const override { return initialized_; }

    const std::string& file() const { return file_; }
    const std::string& sessionId() const { return session_; }
    // Events waiting for initialize().
    std::size_t pendingCount() const { return pending_.size(); }

  protected:
    void submit(const AnalyticsEvent& event) override;

  private:
    struct Pending {
        std::string time;
        AnalyticsEvent event;
    };
    std::string line(const std::string& time, const AnalyticsEvent& event) const;
    void append(const std::string& text);
    bool open();
    // Opens and locks the file now at the path (flock); false when it cannot be opened.
    bool lockCurrentFile();
    // Moves the locked file aside; it is then closed.
    void rotate();

    std::string file_;
    ApplicationInfo application_;
    std::string session_;
    std::vector<Pending> pending_;
    std::size_t maxFileBytes_;
    int fd_ = -1;
    bool rotationFailed_ = false;  // said once; the file then grows
    bool initialized_ = false;
    bool unwritable_ = false;  // opening failed: events are dropped
    bool toldWriteError_ = false;
    bool toldPending_ = false;
    bool toldOverflow_ = false;
};

// The current UTC time as "2025-01-31T12:00:00.250Z"; and a given time so
// (before 1970 too: "1969-12-31T23:59:59.999Z").
std::string utcTimestamp();
std::string utcTimestamp(std::chrono::system_clock::time_point at);

}  // namespace engine
