#pragma once
// --stats FILE: a record of the run for bench/game_bench.py, one line each:
//
//   start NS                      main() began (steady clock, ns)
//   frame N END_NS TIME_NS ALLOCATIONS LOADING SCENE
//                                 frame N ended at END_NS, took TIME_NS,
//                                 made ALLOCATIONS heap allocations on the
//                                 main thread, did work of a load (LOADING
//                                 1: a scene load or a level made ready
//                                 ahead; else 0), in the scene then active
//   log N TEXT                    a log line written during frame N, or
//                                 before it and after frame N - 1
//   event N KIND                  a game event (engine/events/events.h) of
//                                 frame N
//   input N                       a finger went down or up in frame N
//   peak KB                       at exit: the most memory the program held
//                                 resident
//   textures N BYTES              after frame N the drawing backend held
//                                 BYTES of textures (a GPU's memory), when
//                                 that changed
//
// The steady clock is CLOCK_MONOTONIC, which the caller can read too.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/output_file.h"

namespace engine {
class Engine;
}

class FrameStats {
  public:
    // Opens the file and notes the start; false (with a message on standard
    // error) when it cannot be written.
    bool open(const std::string& file);
    bool isOpen() const { return file_.isOpen(); }
    // A log sink that copies lines into the file while it is open.
    std::shared_ptr<engine::LogSink> logSink();
    // Notes the engine's game events in the file while it is open.
    void listen(engine::Engine& engine);

    void frameStarted();
    void frameEnded(engine::Engine& engine);
    // Writes the peak line and closes the file (at exit, once the engine is
    // gone: it logs into the file to the end).
    void close();
    ~FrameStats();
    // A write that failed (a full disk) is kept here: the run says so and fails.
    const engine::OutputFile& output() const { return file_; }

  private:
    engine::OutputFile file_;
    long frame_ = 0;
    std::int64_t startedAt_ = 0;
    std::uint64_t allocationsAtStart_ = 0;
    std::size_t heldTextureBytes_ = 0;
};
