/*
 * Wraps a stdio stream whose first error sticks. write(), print() and flush() do nothing once
 * error_ is set or while no file is open. open() closes the previous file and then clears that
 * error, so call close() first if its result matters.
 */
#include "engine/storage/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "engine/storage/safe_file.h"

namespace engine {

bool OutputFile::open(const std::string& path, Mode mode) {
    close();
    path_ = path;
    error_.clear();
    const int fd = openForWriting(path, mode == Mode::Append, error_);
    if (fd < 0) return false;
    file_ = ::fdopen(fd, mode == Mode::Append ? "a" : "w");
    if (!file_) {
        error_ = std::strerror(errno);
        ::close(fd);
        return false;
    }
    return true;
}

void OutputFile::noteError() {
    if (error_.empty()) error_ = errno != 0 ? std::strerror(errno) : "a write failed";
}

void OutputFile::write(std::string_view text) {
    if (!file_ || failed() || text.empty()) return;
    // Cleared so that noteError() does not report an errno left over from an earlier call.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) noteError();
}

void OutputFile::print(const char* format, ...) {
    if (!file_ || failed()) return;
    char line[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) return;
    // n leaves out the closing NUL: 511 characters fit the buffer, 512 need the second pass.
    if (static_cast<std::size_t>(n) < sizeof line) {
        write(std::string_view(line, static_cast<std::size_t>(n)));
        return;
    }
    std::string longer(static_cast<std::size_t>(n) + 1, '\0');
    // The first pass used up the argument list, so it is started anew.
    va_start(args, format);
    std::vsnprintf(longer.data(), longer.size(), format, args);
    va_end(args);
    longer.pop_back();
    write(longer);
}

void OutputFile::flush() {
    if (!file_ || failed()) return;
    errno = 0;
    if (std::fflush(file_) != 0) noteError();
}

bool OutputFile::close() {
    if (!file_) return !failed();
    flush();
    errno = 0;
    if (std::fclose(file_) != 0) noteError();
    file_ = nullptr;
    return !failed();
}

}  // namespace engine
