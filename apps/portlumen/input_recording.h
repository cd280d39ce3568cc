#pragma once
// --record and --replay: every pointer event the input system applies, with
// its frame, as JSON lines after a header that holds what else a run depends
// on (seed, screen size, scene, the stored preferences at the start):
//
//   {"recording":"portlumen input","version":1,"seed":24301,"width":1080,"height":1920,
//    "scene":"Scenes/GamePlay","preferences":"{...}"}
//   {"frame":312,"kind":"down","touch":true,"id":0,"x":540.0,"y":705.5,"on":"GamePlay/Canvas/ChoicePanel/Button_1"}
//   ...
//   {"end":1500}
//
// A press also notes what it landed on (the topmost UI element, else the
// collider under it, else "nothing"). A replay feeds each event before its
// frame and checks every press against the note: on the fixed clock with the
// same content the run, and so its trace, is the same; once the content has
// changed, the first press that lands elsewhere stops the replay with a
// message saying where.

#include <cstdio>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/output_file.h"
#include "engine/input/pointer_event.h"

struct RecordingHeader {
    std::uint64_t seed = 0;
    int width = 1080, height = 1920;
    std::string scene;
    std::string preferences;  // the preference store's text at the start
};

struct RecordedInput {
    std::uint64_t frame = 0;
    engine::PointerEvent event;
    std::string on;  // presses only: what it landed on
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedInput> inputs;  // in the order they were applied
    std::uint64_t endFrame = 0;         // the last frame of the recorded run
};

// What a press at `screen` lands on now: "Canvas/Panel/Button" for a UI
// element, "collider Level_2(Clone)/Key_3" for a collider, or "nothing".
std::string pressTarget(engine::Engine& engine, engine::Vec2 screen);

// Reads a recording (a plain file; a link to one is followed); on a mistake,
// the file and line in `error`.
std::optional<Recording> readRecording(const std::string& path, std::string& error);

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
