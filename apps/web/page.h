#pragma once
// The program's side of the page (apps/web/page/): the loading screen, the
// one storage warning, the first-frame mark and the frame times the
// benchmark reads, and the published state (window.portlumen).

#include <string>

namespace page {

// Shows the notice bar with this text, once a visit: the player may close it.
void showWarning(const std::string& text);
// Shows a problem that stops the game on the loading screen.
void showFatal(const std::string& text);
// The first frame is on the screen: marks the time, takes the loading screen away.
void firstFramePresented();
// One frame's work in milliseconds, kept for the benchmark.
void recordFrame(double workMs);
// Notes the time since navigation under `name` (window.portlumen.timings).
void mark(const char* name);
// Makes `json` the state window.portlumen.state returns.
void publishState(const std::string& json);

}  // namespace page
