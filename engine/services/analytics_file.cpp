#include "engine/services/analytics_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/safe_file.h"

namespace engine {
namespace {

// Makes 32 hex digits from two 64-bit numbers, each padded to 16, which with the terminator fills
// the 33 bytes.
std::string newSessionId() {
    std::uint64_t a = 0, b = 0;
    try {
        std::random_device device;
        a = (std::uint64_t{device()} << 32) ^ device();
        b = (std::uint64_t{device()} << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy source: the clock still tells runs apart.
    }
    // XOR mixes in the clocks without losing the random bits, and is all there is if the device
    // threw.
    a ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    b ^= static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return text;
}

}  // namespace

std::string utcTimestamp() {
    return utcTimestamp(std::chrono::system_clock::now());
}

std::string utcTimestamp(std::chrono::system_clock::time_point at) {
    using namespace std::chrono;
    // Rounded down to the second, so that before 1970 the milliseconds stay
    // 0 to 999 after the second before, as they do after it.
    const auto whole = floor<std::chrono::seconds>(at);
    const auto ms = duration_cast<milliseconds>(at - whole).count();
    std::time_t seconds = system_clock::to_time_t(whole);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms));
    return text;
}

FileAnalyticsSdk::FileAnalyticsSdk(std::string file, ApplicationInfo application, std::size_t maxFileBytes)
    : file_(std::move(file)),
      application_(std::move(application)),
      session_(newSessionId()),
      maxFileBytes_(maxFileBytes) {}

// initialize() empties pending_, so anything left means it never ran.
FileAnalyticsSdk::~FileAnalyticsSdk() {
    if (!pending_.empty())
        Log::warning("Analytics: " + std::to_string(pending_.size()) +
                     " events were sent but the analytics SDK was never initialised; they were not written to " +
                     file_ + ".");
    if (fd_ >= 0) ::close(fd_);
}

// The waiting events follow session_start in the file although their times are earlier.
void FileAnalyticsSdk::initialize() {
    if (initialized_) return;
    initialized_ = true;
    nlohmann::ordered_json start;
    start["time"] = utcTimestamp();
    start["session"] = session_;
    start["type"] = "session_start";
    start["app"] = application_.identifier;
    start["version"] = application_.version;
    append(start.dump());
    for (const Pending& p : pending_) append(line(p.time, p.event));
    pending_.clear();
}

void FileAnalyticsSdk::submit(const AnalyticsEvent& event) {
    if (initialized_) {
        append(line(utcTimestamp(), event));
        return;
    }
    // When the queue is full the earliest events are kept and later ones dropped, with a single
    // warning.
    if (pending_.size() >= kMaxPending) {
        if (!toldOverflow_)
            Log::warning("Analytics: more than " + std::to_string(kMaxPending) +
                         " events before the SDK was initialised; later ones are dropped until initialize() runs.");
        toldOverflow_ = true;
        return;
    }
    if (!toldPending_)
        Log::warning("Analytics: \"" + event.text() +
                     "\" was sent before the SDK was initialised; it is kept and written once initialize() runs.");
    toldPending_ = true;
    pending_.push_back({utcTimestamp(), event});
}

// ordered_json keeps the keys in the order they are set, so each line begins with time and
// session.
std::string FileAnalyticsSdk::line(const std::string& time, const AnalyticsEvent& event) const {
    nlohmann::ordered_json j;
    j["time"] = time;
    j["session"] = session_;
    if (event.type == AnalyticsEvent::Type::Progression) {
        j["type"] = "progression";
        j["status"] = toString(event.status);
        j["ids"] = event.progressionIds;
        if (event.score) j["score"] = *event.score;
    } else {
        j["type"] = "design";
        j["id"] = event.eventId;
        // Through the shortest text, so that 0.1f is written as 0.1.
        if (event.value) j["value"] = std::strtod(shortestFloatText(*event.value).c_str(), nullptr);
    }
    return j.dump();
}

bool FileAnalyticsSdk::open() {
    if (fd_ >= 0) return true;
    if (unwritable_) return false;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(file_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::error("Analytics: cannot make the folder " + folder.string() + " (" + ec.message() +
                   "); analytics events of this run are not kept.");
        unwritable_ = true;
        return false;
    }
    std::string why;
    fd_ = openForWriting(file_, true, why);
    if (fd_ < 0) {
        Log::error("Analytics: cannot open " + file_ + " for writing (" + why +
                   "); analytics events of this run are not kept.");
        unwritable_ = true;
        return false;
    }
    return true;
}

bool FileAnalyticsSdk::lockCurrentFile() {
    // Another game on the same folder may have moved the file aside since we
    // opened it: then it is the new file that is locked and written.
    for (int attempt = 0; attempt < 16; ++attempt) {
        if (!open()) return false;
        int locked;
        while ((locked = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked != 0) return true;  // no locks on this file system: as before, alone
        struct stat mine {
        }, there{};
        if (::fstat(fd_, &mine) == 0 && ::lstat(file_.c_str(), &there) == 0 && mine.st_dev == there.st_dev &&
            mine.st_ino == there.st_ino)
            return true;
        ::close(fd_);  // which lets the lock go
        fd_ = -1;
    }
    return fd_ >= 0;
}

void FileAnalyticsSdk::rotate() {
    std::error_code ec;
    std::filesystem::rename(file_, file_ + ".1", ec);
    if (ec) {
        if (!toldWriteError_)
            Log::error("Analytics: cannot move " + file_ + " aside (" + ec.message() + "); it keeps growing.");
        toldWriteError_ = true;
        rotationFailed_ = true;
        return;
    }
    // Closed only now: a game waiting for the lock finds the file moved, not
    // a file it could move again.
    ::close(fd_);
    fd_ = -1;
}

void FileAnalyticsSdk::append(const std::string& text) {
    std::string out = text + "\n";
    if (!lockCurrentFile()) return;
    // The file's own size, with every game's lines in it, under the lock: one
    // game moves a full file aside, the others then write to the new one.
    struct stat st {};
    if (!rotationFailed_ && ::fstat(fd_, &st) == 0 && st.st_size > 0 &&
        static_cast<std::size_t>(st.st_size) + out.size() > maxFileBytes_) {
        rotate();
        if (!lockCurrentFile()) return;
    }
    // One write per line: with O_APPEND the whole line lands at the end of the
    // file even when another process appends too.
    const char* data = out.data();
    std::size_t left = out.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!toldWriteError_)
                Log::error("Analytics: writing to " + file_ + " failed (" + std::strerror(errno) +
                           "); some analytics events are lost.");
            toldWriteError_ = true;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    ::flock(fd_, LOCK_UN);
}

}  // namespace engine
