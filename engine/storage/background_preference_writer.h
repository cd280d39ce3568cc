#pragma once
// Preference writes off the main thread: a file write that is flushed to
// disk takes several milliseconds (tens on some phones), too long for a
// frame. Wraps another backend and makes its writes on a thread of its own,
// one at a time; a write asked for while one is under way replaces any that
// is still waiting (only the newest text matters). Reads and setAside() wait
// for the writes under way, then go to the wrapped backend.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/storage/preferences.h"

namespace engine {

class BackgroundPreferenceWriter final : public PreferenceBackend {
  public:
    explicit BackgroundPreferenceWriter(std::unique_ptr<PreferenceBackend> backend);
    // Finishes the writes under way.
    ~BackgroundPreferenceWriter() override;

    StoredText read() override;
    // Hands the text to the writer and returns at once: true, unless a
    // background write failed since the last call.
    bool write(const std::string& text) override;
    std::string setAside() override;
    std::string describe() const override { return backend_->describe(); }
    bool writesInBackground() const override { return true; }
    void finishWrites() override;
    bool backgroundWriteFailed() override;

  private:
    void run();

    std::unique_ptr<PreferenceBackend> backend_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<std::string> pending_;
    bool writing_ = false;
    bool failed_ = false;  // since the last look
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace engine
