/*
 * Builds new contents in a temporary file beside the target and swaps them in with a rename.
 * begin() has to succeed first: write(), flushToDisk() and commit() return false at once while fd_
 * is negative, leaving error_ as it was. fd_ and temporary_ together are the state to clean up; a
 * failing step goes through fail() or does the same cleanup itself, so a fresh begin() is needed
 * afterwards.
 */
#include "engine/storage/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/storage/safe_file.h"

namespace engine {

namespace {

// Tells this run from an earlier process that had the same id (a container
// restarted, another PID namespace on a shared folder).
unsigned runToken() {
    // Computed once per process; the mask keeps 24 bits, which fill the six hex digits of %06x.
    static const unsigned token = [] {
        auto t = static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
        t ^= static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) << 17;
        return static_cast<unsigned>((t ^ (t >> 32)) & 0xffffffu);
    }();
    return token;
}

#if !defined(__EMSCRIPTEN__)
// "saves/a.json" gives "saves", "/a.json" gives "/" and "a.json" gives ".".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
#endif

}  // namespace

// The reason arrives as a finished text, so errno has been read before abandon() makes system
// calls that may change it.
bool FileReplacement::fail(std::string why) {
    error_ = std::move(why);
    abandon();
    return false;
}

bool FileReplacement::begin(std::string target) {
    abandon();
    error_.clear();
    target_ = std::move(target);
    if (std::string why = refusal(fileKind(target_)); !why.empty()) return fail(why + "; it is left as it is");
    static std::atomic<unsigned> next{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%06x-%u", static_cast<long>(::getpid()), runToken(),
                      next.fetch_add(1, std::memory_order_relaxed));
        const std::string name = target_ + suffix;
        // O_EXCL: a name already there, even a dangling link, is never opened.
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporary_ = name;
            return true;
        }
        // Just a taken name is worth another number; a different error ends the attempts.
        if (errno != EEXIST) return fail(std::strerror(errno));
    }
    return fail("no free temporary name beside it");
}

bool FileReplacement::write(std::string_view bytes) {
    if (fd_ < 0) return false;
    // The system may take fewer bytes than asked: if 10 are offered and 4 taken, the remaining 6
    // are offered next round.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? std::strerror(errno) : "nothing could be written");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool FileReplacement::flushToDisk() {
    if (fd_ < 0) return false;
#if !defined(__EMSCRIPTEN__)
    if (::fsync(fd_) != 0) return fail(std::strerror(errno));
#endif
    return true;
}

bool FileReplacement::commit(bool toDisk) {
    if (fd_ < 0) return false;
    if (toDisk && !flushToDisk()) return false;
    // fd_ is cleared before the close, so a failing close cannot lead abandon() to close the same
    // number twice, by then perhaps another file's.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temporary_.c_str());
        temporary_.clear();
        error_ = why;
        return false;
    }
    // Looked at again: something may have taken the target's place meanwhile.
    std::string why = refusal(fileKind(target_));
    if (why.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        why = std::strerror(errno);
    else if (!why.empty())
        why += "; it is left as it is";
    if (!why.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        error_ = why;
        return false;
    }
    // The temporary name is gone after the rename; forgetting it keeps abandon() from unlinking a
    // name no longer owned.
    temporary_.clear();
#if !defined(__EMSCRIPTEN__)
    if (toDisk) {
        // The rename lives in the folder: flush it too, or a power cut can undo it.
        const int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
#endif
    return true;
}

void FileReplacement::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace engine
