#pragma once
// Where a developer button is offered: in tools (the editor), in the running
// game, or both; the "AndAsk" modes ask before they run.

#include <cstdint>

enum class ButtonWorkMode : std::int32_t {
    EditorOnly = 1,
    RuntimeOnly = 2,
    EditorOnlyAndAsk = 3,
    RuntimeOnlyAndAsk = 4,
    Both = 5,
    BothAndAsk = 6,
};
