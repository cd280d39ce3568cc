#pragma once
// --trace FILE: one JSON line per game event, as GameEvent::jsonLine()
// writes it. On the fixed clock with the same seed, content and input, two
// runs write the same bytes.

#include <cstdio>
#include <string>

#include "engine/core/events.h"

class TraceFile {
public:
    // Opens (replaces) the file; false with the reason in `error`.
    bool open(engine::Engine& engine, const std::string& path, std::string& error);
    ~TraceFile();
    void close();

private:
    engine::EventHub* hub_ = nullptr;
    engine::EventHub::ListenerId id_ = 0;
    std::FILE* file_ = nullptr;
};
