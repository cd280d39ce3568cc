#pragma once
// The files the game writes and reads back (preferences, analytics, the log,
// the drawing cache, screenshots, traces, recordings, stats) are plain files
// of its own. Whatever else may be found in their place is left alone and
// said: a symbolic link is never followed (it could lead out of the folder),
// a FIFO is never waited on, a device or a folder is never written or
// replaced, and a file read at start is read only up to a size.
//
// Reasons come back as text for a message that names the file:
// "it is a named pipe (FIFO), not a plain file". A missing file is no error
// where the functions say so. POSIX behind this interface; the browser's
// in-memory files take the same calls.
//
// A file that replaces another is written beside it under a temporary name
// of this process's own and renamed over it: file_replacement.h. A file
// written line by line where it lies: output_file.h.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// What a path names, without following a link at its end.
enum class FileKind { Missing, Regular, Folder, Link, Fifo, Device, Socket, Unknown };
FileKind fileKind(const std::string& path);
// "it is a symbolic link, not a plain file" and the like; empty for Regular
// and Missing.
std::string refusal(FileKind kind);

struct FileRead {
    enum class State { Found, Missing, Refused };
    State state = State::Missing;
    std::string bytes;  // Found
    std::string error;  // Refused: why
};

// A whole regular file of at most `maxBytes`. A link at the end of the path
// is refused unless `followLinks` (a file the player named on the command
// line), and so is what is not a regular file, or a larger one.
FileRead readRegularFile(const std::string& path, std::size_t maxBytes, bool followLinks = false);

// A descriptor for reading a regular file, never waiting on a FIFO and not
// through a link at the end of the path; -1 with `error` empty when there is
// no file, or with the reason.
int openForReading(const std::string& path, std::string& error);

// A descriptor for writing a regular file where it lies, made when missing.
// A link, a special file or a file with other names (hard links) in its
// place is refused before anything is written. `append`: every write goes
// to the end (O_APPEND); else the file is emptied. -1 with the reason.
int openForWriting(const std::string& path, bool append, std::string& error);

// Replaces `target` with `bytes` as one step (see FileReplacement);
// `flushToDisk`: the file and its folder reach the disk before it returns.
bool replaceFile(const std::string& target, std::string_view bytes, bool flushToDisk, std::string& error);

// Removes the temporary files that runs which have ended (killed while
// writing) left in `folder`, once a minute old; those of running processes
// stay.
void removeStaleTemporaries(const std::string& folder);

}  // namespace engine
