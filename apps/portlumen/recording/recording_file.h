#pragma once
// The file of --record and --replay: JSON lines, a header that holds what a
// run depends on besides its input (seed, screen size, scene, the stored
// preferences at the start), every pointer event the input system applied
// with its frame, and an end line:
//
//   {"recording":"portlumen input","version":1,"seed":24301,"width":1080,"height":1920,
//    "scene":"Scenes/GamePlay","preferences":"{...}"}
//   {"frame":312,"kind":"down","touch":true,"id":0,"x":540.0,"y":705.5,"on":"GamePlay/Canvas/ChoicePanel/Button_1"}
//   ...
//   {"end":1500}
//
// A press also notes what it landed on. Reading is strict: the header is the
// first line, and a field of the wrong kind or out of its range (a size past
// 8192, a fractional frame, a position no screen has) stops the reading with
// the line and the field, rather than being made to fit. Apart from the
// program (it needs only the engine's core), so that the fuzz targets read
// recordings too.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The lines a recording is written as (without their line break).
std::string recordingHeaderLine(const RecordingHeader& header);
std::string recordedInputLine(const RecordedInput& input);
std::string recordingEndLine(std::uint64_t frame);

// "down", "move", "up" or "cancel".
const char* pointerKindName(engine::PointerEvent::Kind kind);

// Reads a recording's text; on a mistake, "<name>:<line>: what is wrong" in
// `error`.
std::optional<Recording> parseRecording(std::string_view text, const std::string& name, std::string& error);
// The same from a plain file (a link to one is followed: the player named
// it; a FIFO or a device is refused).
std::optional<Recording> readRecording(const std::string& path, std::string& error);
