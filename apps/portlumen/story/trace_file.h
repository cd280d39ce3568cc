#pragma once
// --trace FILE: one JSON line per game event, as GameEvent::jsonLine()
// writes it. On the fixed clock with the same seed, content and input, two
// runs write the same bytes. A write that fails (a full disk) is kept in
// output(): the run says so and fails.

#include <string>

#include "engine/events/events.h"
#include "engine/storage/output_file.h"

class TraceFile {
  public:
    // Opens (replaces) the file; false with the reason in `error`.
    bool open(engine::Engine& engine, const std::string& path, std::string& error);
    ~TraceFile();
    void close();
    const engine::OutputFile& output() const { return file_; }

  private:
    engine::EventHub* hub_ = nullptr;
    engine::EventHub::ListenerId id_ = 0;
    engine::OutputFile file_;
};
