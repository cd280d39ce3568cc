// The kill test's helper. Two modes:
//
//   prefs_kill write FILE BYTES   saves the store at FILE again and again, from
//                                 the round after the one it holds; each save
//                                 holds round N in every value (and a text of
//                                 BYTES bytes), and "N" is printed once the save
//                                 returned
//   prefs_kill check FILE LAST    reads FILE as the game would and exits 0 when
//                                 it holds one whole round, LAST or LAST + 1
//                                 (0: nothing saved yet), and nothing was set
//                                 aside; prints the round it found
//
// scripts/kill_test.sh kills the writer with SIGKILL at random moments and
// runs the check after each kill.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/preferences.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string padding(long round, long bytes) {
    std::string s = std::to_string(round) + ":";
    s.resize(static_cast<std::size_t>(bytes), static_cast<char>('a' + round % 26));
    return s;
}

int write(const std::string& file, long bytes) {
    PreferenceStore store(std::make_unique<FilePreferenceBackend>(file));
    for (long round = store.getInt("round", 0) + 1;; ++round) {
        auto r = static_cast<std::int32_t>(round);
        store.setInt("round", r);
        store.setFloat("half", static_cast<float>(r) / 2);
        store.setString("text", padding(round, bytes));
        store.setInt("check", -r);
        store.save();
        if (store.dirty()) {
            std::fprintf(stderr, "prefs_kill: the save of round %ld failed\n", round);
            return 1;
        }
        std::printf("%ld\n", round);
        std::fflush(stdout);
    }
}

// Counts the error and warning lines the store writes while it reads.
class Problems final : public LogSink {
  public:
    int count = 0;
    std::string first;
    void write(LogLevel level, std::string_view text) override {
        if (level == LogLevel::Info) return;
        if (count++ == 0) first = std::string(text);
    }
};

int check(const std::string& file, long last) {
    auto problems = std::make_shared<Problems>();
    Log::logger().addSink(problems);
    int round;
    bool whole;
    {
        PreferenceStore store(std::make_unique<FilePreferenceBackend>(file));
        round = store.getInt("round", 0);
        auto bytes = static_cast<long>(store.getString("text").size());
        whole = store.getInt("check", 0) == -round && store.getFloat("half", 0) == static_cast<float>(round) / 2 &&
                store.getString("text") == (round == 0 ? "" : padding(round, bytes));
    }
    Log::logger().removeSink(problems.get());
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "prefs_kill: %s after the writer saved round %ld: %s\n", file.c_str(), last, why.c_str());
        return 1;
    };
    if (problems->count) return fail("the store said: " + problems->first);
    for (const auto& e : fs::directory_iterator(fs::path(file).parent_path()))
        if (e.path().filename().string().find(".unreadable-") != std::string::npos)
            return fail("it was set aside as " + e.path().string());
    if (!whole) return fail("round " + std::to_string(round) + " is not whole");
    if (round != last && round != last + 1)
        return fail("it holds round " + std::to_string(round) + ", neither the old nor the new one");
    std::printf("%d\n", round);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "write") return write(argv[2], std::atol(argv[3]));
    if (argc == 4 && std::string(argv[1]) == "check") return check(argv[2], std::atol(argv[3]));
    std::fprintf(stderr, "usage: prefs_kill write FILE BYTES | prefs_kill check FILE LAST\n");
    return 2;
}
