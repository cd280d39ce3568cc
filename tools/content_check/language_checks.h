#pragma once
// The languages of the content:
//   - every text a player reads has its line id next to it, and one id
//     stands for one English text;
//   - each shipped language's table (content/Languages/<code>.json) has an
//     entry, not empty, for every line and none for a line that is gone;
//     English's entries are the content's own texts;
//   - a translation keeps the placeholders ("{0}") and tags ("<b>") of its source;
//   - every character of every table, and of the pseudo-language, is in each
//     font under content/Fonts.
// The fit of bubbles and options in each language is told by checkStory.

#include <string>
#include <vector>

#include "tools/content_check/story_checks.h"

namespace engine {
class Engine;
}

// Checks the files under content/Languages; returns how many were looked at.
int checkLanguages(engine::Engine& engine, const std::vector<LoadedTemplate>& templates, ContentReport& report);

// The languages the fit checks run in: the shipped ones, then "pseudo".
std::vector<std::string> checkedLanguages(engine::Engine& engine);
