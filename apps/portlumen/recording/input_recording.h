#pragma once
// --record and --replay: the recorder writes every pointer event the input
// system applies (see recording_file.h for the file). A replay feeds each
// event before its frame and checks every press against the note of what it
// landed on: on the fixed clock with the same content the run, and so its
// trace, is the same; once the content has changed, the first press that
// lands elsewhere stops the replay with a message saying where.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "apps/portlumen/recording/recording_file.h"
#include "engine/core/engine.h"
#include "engine/input/pointer_event.h"
#include "engine/storage/output_file.h"

// What a press at `screen` lands on now: "Canvas/Panel/Button" for a UI
// element, "collider Level_2(Clone)/Key_3" for a collider, or "nothing".
std::string pressTarget(engine::Engine& engine, engine::Vec2 screen);

class InputRecorder {
  public:
    // Starts writing; false with the reason in `error`.
    bool start(engine::Engine& engine, const std::string& path, const RecordingHeader& header, std::string& error);
    ~InputRecorder();
    // Writes the end line and closes the file.
    void finish();
    // A write that failed (a full disk) is kept here: the run says so and fails.
    const engine::OutputFile& output() const { return file_; }

  private:
    engine::Engine* engine_ = nullptr;
    engine::OutputFile file_;
};

class InputReplayer {
  public:
    InputReplayer(engine::Engine& engine, Recording recording);
    ~InputReplayer();
    // Feeds the events of the coming frame; call before each step.
    void beforeFrame();
    // Every frame of the recording has run.
    bool done() const;
    // The first press that landed elsewhere, said for a person.
    const std::optional<std::string>& mismatch() const { return mismatch_; }

  private:
    engine::Engine& engine_;
    Recording recording_;
    std::size_t nextFeed_ = 0;   // next input to feed
    std::size_t nextCheck_ = 0;  // next input expected to be applied
    std::optional<std::string> mismatch_;
};
