#pragma once
// A template that would make itself ready while it is being made ready: a
// level whose level manager lists that same level, or a loop of such
// templates through one another (A makes B ready, whose preparation makes
// A ready). Every template a preparer may make ready counts, whatever the
// stored progress. Each problem names the file and the place of the entry
// that closes the loop.

#include <vector>

#include "tools/content_check/story_checks.h"

namespace engine {
class Engine;
}

void checkPreparationLoops(engine::Engine& engine, const std::vector<LoadedTemplate>& templates, ContentReport& report);
