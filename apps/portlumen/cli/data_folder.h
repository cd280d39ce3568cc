#pragma once
// Whether the game can keep its files (progress, settings, analytics) in a
// folder, tried at start so that the player hears at once, not at the end.

#include <string>

// Empty when the folder exists or can be made and a file can be written in
// it; otherwise why not ("Read-only file system", ...).
std::string dataFolderProblem(const std::string& folder);
