/*
 * Runs the whole game headless through runGame and judges it from outside, by its exit code, the
 * story it prints, its trace and recording files and its words on standard error. A test fills an
 * Options, usually from headless(), and hands it to run(), which builds a platform for it and
 * keeps the story. The replay tests feed the recording of a first run to a second one, and two of
 * them compare the traces as text. Two parameterised suites then cover outputs cut off by a file
 * size limit and options that the run turns down.
 */
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/portlumen/run/game_run.h"
#include "tests/support/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, just as an empty file does. The two tests
// that compare a played trace with a replayed one therefore first look for a picked choice in the
// played one.
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each test gets a folder of its own for data, the drawing cache, traces and
// recordings: nothing comes from the machine's home folder.
class GameRunTest : public testing::Test {
  protected:
    GameRunTest() {
        // The process id keeps test processes that run side by side apart, and the test's name
        // separates the tests within one process.
        dir = fs::path(testing::TempDir()) / ("pl-run-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // The name of a parameterised test holds a slash, as in
        // "ExplainsBeforeAnythingRuns/MissingContent", so the folder can be two levels deep and
        // its parents have to be created too.
        fs::create_directories(dir / "data");
    }
    ~GameRunTest() override { fs::remove_all(dir); }

    // Replays pass 0 for the frames and leave the length of the run to the recording.
    Options headless(long frames) const {
        Options o;
        o.headless = true;
        o.frames = frames;
        o.contentDir = PL_TEST_CONTENT_DIR;
        o.dataDir = (dir / "data").string();
        o.cacheDir = (dir / "cache").string();
        return o;
    }
    // Runs with the story written to a file; returns the exit code.
    int run(const Options& o) {
        // Mode "w" empties the file, so a second run() in the same test starts a new story.
        std::FILE* out = std::fopen((dir / "story.txt").string().c_str(), "w");
        auto platform = platformFor(o);
        int code = runGame(o, *platform, out);
        // Closing flushes what the stream still buffers; read before this, the story could lack
        // its end.
        std::fclose(out);
        story = readAll(dir / "story.txt");
        return code;
    }
    std::string file(const char* name) const { return (dir / name).string(); }

    fs::path dir;
    // What the latest run() printed; the next call replaces it.
    std::string story;
};

// Long enough for the boot and the loading screen (about 210 frames), the
// first level's first choice and a mini-game.
constexpr long kFramesToAChoice = 1700;

TEST_F(GameRunTest, ARecordedRunReplaysToTheSameTraceByteForByte) {
    Options o = headless(kFramesToAChoice);
    o.autoplay = true;
    o.seed = 77;
    o.traceFile = file("played.jsonl");
    o.recordFile = file("input.jsonl");
    ASSERT_EQ(run(o), kRunOk);
    std::string played = readAll(o.traceFile);
    EXPECT_THAT(played, testing::HasSubstr("\"event\":\"choice_picked\""));
    EXPECT_THAT(story, testing::HasSubstr("Picked: "));

    // Neither the seed nor autoplay is set here, so the seed of 77 and the presses have to come
    // out of the recording for the two traces to agree.
    Options r = headless(0);
    r.dataDir.clear();  // the replay keeps to a folder of its own
    r.replayFile = o.recordFile;
    r.traceFile = file("replayed.jsonl");
    ASSERT_EQ(run(r), kRunOk);
    EXPECT_EQ(readAll(r.traceFile), played);
}

// The drawing cache only saves time: a run recorded with it empty replays to
// the same trace with it filled, and the other way round.
TEST_F(GameRunTest, ARecordingReplaysTheSameWhetherTheDrawingCacheIsEmptyOrFilled) {
    // In the first pass the recorded run starts without a cache and leaves one for its replay. In
    // the second, a short run fills the cache before the recording, and it is deleted before the
    // replay.
    for (const bool recordedCold : {true, false}) {
        SCOPED_TRACE(recordedCold ? "recorded with an empty cache" : "recorded with a filled cache");
        // The first pass leaves drawings behind, so without this the second would not begin from a
        // known state.
        fs::remove_all(dir / "cache");
        if (!recordedCold) {
            ASSERT_EQ(run(headless(300)), kRunOk);  // fills it
        }
        Options o = headless(kFramesToAChoice);
        o.autoplay = true;
        // The runs share one data folder, and progress is kept there. The reset makes the recorded
        // run start from the first level whatever ran before it.
        o.reset = true;
        o.traceFile = file("played.jsonl");
        o.recordFile = file("input.jsonl");
        ASSERT_EQ(run(o), kRunOk);
        const std::string played = readAll(o.traceFile);
        ASSERT_THAT(played, testing::HasSubstr("\"event\":\"choice_picked\""));

        if (!recordedCold) fs::remove_all(dir / "cache");
        Options r = headless(0);
        r.dataDir.clear();
        r.replayFile = o.recordFile;
        r.traceFile = file("replayed.jsonl");
        ASSERT_EQ(run(r), kRunOk);
        EXPECT_EQ(readAll(r.traceFile), played);
    }
}

TEST_F(GameRunTest, AReplayStopsAtThePressThatNoLongerLandsWhereItDid) {
    Options o = headless(kFramesToAChoice);
    o.autoplay = true;
    o.recordFile = file("input.jsonl");
    ASSERT_EQ(run(o), kRunOk);
    // As if the content had moved the button that was pressed.
    std::string text = readAll(o.recordFile);
    std::size_t on = text.find("\"on\":\"");
    ASSERT_NE(on, std::string::npos) << "no press in the first " << kFramesToAChoice << " frames";
    // The text searched for, "on":" with its quotes, is 6 characters long, so on + 6 is the first
    // character of the name. A press on 'A/B' becomes one on 'Moved/A/B', and the line stays valid
    // JSON.
    text.insert(on + 6, "Moved/");
    // The unnamed stream is closed at the end of this statement, so the edited recording is
    // complete on disk before the replay opens it.
    std::ofstream(o.recordFile) << text;

    Options r = headless(0);
    r.replayFile = o.recordFile;
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(r), kRunReplayDiverged);
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::ContainsRegex("the replay stopped: the touch down at \\([0-9]+, [0-9]+\\) of frame [0-9]+ "
                                       "landed on 'Moved/.*' when it was recorded and now lands on '.*'"));
}

TEST_F(GameRunTest, LevelStartsThereResetStartsAgainAndProgressIsKept) {
    // Takes the options by value, so the scene and trace set here do not reach the caller's copy.
    // Gives -1 when no level started, which matches none of the expected levels.
    auto firstLevel = [&](Options o) {
        o.scene = "Scenes/GamePlay";  // past the boot and the loading screen, so the level starts in 3 frames
        o.traceFile = file("trace.jsonl");
        EXPECT_EQ(run(o), kRunOk);
        std::string trace = readAll(o.traceFile);
        std::size_t at = trace.find("\"event\":\"level_start\",\"level\":");
        // The text searched for is 30 characters long, so the number begins at + 30. stoi stops at
        // the first character that is not a digit, so the rest of the trace does no harm.
        return at == std::string::npos ? -1 : std::stoi(trace.substr(at + 30));
    };
    // The order of the three runs matters: the first leaves level 2 in the data folder, the second
    // names no level and has to find it there, and the third has to ignore it.
    Options o = headless(3);
    o.level = 2;
    EXPECT_EQ(firstLevel(o), 2);
    EXPECT_EQ(firstLevel(headless(3)), 2);  // kept in the data folder
    Options again = headless(3);
    again.reset = true;
    EXPECT_EQ(firstLevel(again), 1);
}

TEST_F(GameRunTest, ATapLandsLikeAFingerAtItsPlaceInTheScreenshotsPixels) {
    Options o = headless(240);
    o.scene = "Scenes/GamePlay";
    o.taps = {{100, 82, 82}};  // the settings button, at the top left
    o.traceFile = file("trace.jsonl");
    ASSERT_EQ(run(o), kRunOk);
    // The exit code says nothing about where the tap landed, so its effect is looked for in the
    // trace.
    EXPECT_THAT(readAll(o.traceFile), testing::HasSubstr("LightImpact"));  // the settings button's tap
}

TEST_F(GameRunTest, ADeveloperSceneOutsideTheBuildListOpensByName) {
    Options o = headless(5);
    o.scene = "Demo";
    EXPECT_EQ(run(o), kRunOk);
    // The scene is the one thing changed from the run that just passed, so the refusal can only
    // come from the name.
    o.scene = "NoSuchScene";
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(o), kRunBadArguments);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("--scene NoSuchScene is not in"));
}

TEST_F(GameRunTest, ScreenshotsAreTakenAtTheirTimeOrTheRunFails) {
    Options o = headless(30);
    o.width = 270;  // small: quick to draw
    o.height = 480;
    // Wanted at 12, well within the 30 frames of the run. A time the run does not reach is the
    // ScreenshotAfterTheEnd case further down.
    o.screenshots = {{12, 0, file("early.png")}};
    ASSERT_EQ(run(o), kRunOk);
    EXPECT_GT(fs::file_size(file("early.png")), 500u);
}

// A trace, a recording or the stats on a full disk: said, naming the file,
// and the run fails, though the game played on.
struct FullDisk {
    const char* name;
    // A pointer to a member of Options, so that one test body can set the trace, the recording or
    // the stats file.
    std::string Options::*file;
    // The option as the message has to spell it, in front of the failure.
    const char* option;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its output; without it
// the struct would appear as raw bytes.
void PrintTo(const FullDisk& f, std::ostream* os) {
    *os << f.name;
}

class GameRunFullDiskTest : public GameRunTest, public testing::WithParamInterface<FullDisk> {};

TEST_P(GameRunFullDiskTest, AWriteThatFailsIsSaidAndTheRunFails) {
    // The output has to grow past the 512 bytes allowed below, or its writing would succeed and
    // the run would not fail.
    Options o = headless(6000);
    o.autoplay = true;
    o.cacheDir = file("cache");
    const std::string written = file("written.txt");
    // The call and the dot bind tighter than .*, so this reads as o.*(GetParam().file).
    o.*GetParam().file = written;
    // Standard error into a pipe, which no file size limit cuts short.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);  // more than the pipe holds is dropped, never waited on
    // Text still buffered belongs to the old standard error and has to leave before descriptor 2
    // changes.
    std::fflush(stderr);
    // Kept to restore standard error afterwards. The pipe's own write end is closed once
    // descriptor 2 stands for it, so restoring descriptor 2 closes the last writer. The read loop
    // below then meets the end of the data instead of waiting for more.
    const int savedStderr = ::dup(2);
    ::dup2(pipeEnds[1], 2);
    ::close(pipeEnds[1]);
    int code;
    {
        // The inner scope ends this object before standard error is restored and the results are
        // checked. run() writes its story file within the same scope, so the story is not looked
        // at here.
        testsupport::FileSizeLimit full(512);
        code = run(o);
    }
    // Whatever is still buffered has to go into the pipe, so the flush comes before descriptor 2
    // is put back.
    std::fflush(stderr);
    ::dup2(savedStderr, 2);
    ::close(savedStderr);
    std::string said;
    char buffer[4096];
    // read gives 0 once the pipe is drained and has no writer, and -1 on an error; both end the
    // loop.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    EXPECT_EQ(code, kRunFailed);
    EXPECT_THAT(said, testing::HasSubstr(std::string(GetParam().option) + ": writing " + written +
                                         " failed (File too large); the file is incomplete"));
    // Exactly the limit: what fitted stays on disk, which is why the message calls the file
    // incomplete and not missing.
    EXPECT_EQ(fs::file_size(written), 512u);
}

INSTANTIATE_TEST_SUITE_P(Outputs, GameRunFullDiskTest,
                         testing::Values(FullDisk{"Trace", &Options::traceFile, "--trace"},
                                         FullDisk{"Recording", &Options::recordFile, "--record"},
                                         FullDisk{"Stats", &Options::statsFile, "--stats"}),
                         [](const testing::TestParamInfo<FullDisk>& p) { return std::string(p.param.name); });

// Returns the path so that a case can create the pipe and set the option in one expression. The
// check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
std::string fifo(const fs::path& at) {
    EXPECT_EQ(::mkfifo(at.c_str(), 0600), 0);
    return at.string();
}

struct Refusal {
    const char* name;
    // Gets the test's folder as an argument because the cases are built before a fixture, and with
    // it a folder, exists.
    std::function<void(Options&, const fs::path&)> change;
    int code;
    // A fragment of the expected message, which leaves out the parts that vary, such as the test's
    // folder or the number of levels.
    std::string message;
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class GameRunRefusalTest : public GameRunTest, public testing::WithParamInterface<Refusal> {};

TEST_P(GameRunRefusalTest, ExplainsBeforeAnythingRuns) {
    // These options run well as they stand, so the refusal is due to what the case changes.
    Options o = headless(5);
    GetParam().change(o, dir);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(o), GetParam().code);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameRunRefusalTest,
    testing::Values(
        Refusal{"MissingContent", [](Options& o, const fs::path& d) { o.contentDir = (d / "nowhere").string(); },
                kRunBadArguments, "there is no content folder at '"},
        Refusal{"ScreenshotFolder",
                [](Options& o, const fs::path& d) {
                    // The expected text closes its quote after no/such, so the message has to name
                    // the missing folder, not the picture.
                    o.screenshots = {{2, 0, (d / "no/such/shot.png").string()}};
                },
                kRunBadArguments, "/no/such' for --screenshot"},
        Refusal{"TraceFolder", [](Options& o, const fs::path& d) { o.traceFile = (d / "no/trace.jsonl").string(); },
                kRunBadArguments, "for --trace"},
        Refusal{"SceneNotListed", [](Options& o, const fs::path&) { o.scene = "Scenes/Nope"; }, kRunBadArguments,
                "--scene Scenes/Nope is not in "},
        Refusal{"LanguageNotShipped", [](Options& o, const fs::path&) { o.language = "de"; }, kRunBadArguments,
                "--lang de: the content has no such language (en, es, or pseudo)"},
        Refusal{"LevelTooHigh", [](Options& o, const fs::path&) { o.level = 99; }, kRunBadArguments,
                "--level 99: the game has levels 1 to "},
        Refusal{"ReplayMissing", [](Options& o, const fs::path& d) { o.replayFile = (d / "none.jsonl").string(); },
                kRunBadArguments, "cannot read the recording"},
        Refusal{"ReplayNotARecording",
                [](Options& o, const fs::path& d) {
                    std::ofstream(d / "notes.jsonl") << "{\"hello\":1}\n";
                    o.replayFile = (d / "notes.jsonl").string();
                },
                kRunBadArguments, "notes.jsonl:1: not a recording of this game"},
        // Named pipes and devices given as files: said at once, never waited on or read for ever.
        Refusal{"TraceAFifo", [](Options& o, const fs::path& d) { o.traceFile = fifo(d / "trace.jsonl"); },
                kRunBadArguments, "trace.jsonl: it is a named pipe (FIFO)"},
        Refusal{"RecordAFifo", [](Options& o, const fs::path& d) { o.recordFile = fifo(d / "input.jsonl"); },
                kRunBadArguments, "input.jsonl: it is a named pipe (FIFO)"},
        Refusal{"StatsAFifo", [](Options& o, const fs::path& d) { o.statsFile = fifo(d / "stats.txt"); },
                kRunBadArguments, "stats.txt cannot be written: it is a named pipe (FIFO)"},
        Refusal{"ReplayAFifo", [](Options& o, const fs::path& d) { o.replayFile = fifo(d / "input.jsonl"); },
                kRunBadArguments, "input.jsonl: it is a named pipe (FIFO)"},
        Refusal{"ReplayADevice", [](Options& o, const fs::path&) { o.replayFile = "/dev/zero"; }, kRunBadArguments,
                "cannot read the recording /dev/zero: it is a device"},
        Refusal{"ScreenshotAfterTheEnd",
                [](Options& o, const fs::path& d) {
                    // Unlike the other cases this one does start: the recording ends at 4, the
                    // picture is wanted at 50, and so the code is kRunFailed and not
                    // kRunBadArguments.
                    o.frames = 0;
                    o.replayFile = (d / "short.jsonl").string();
                    std::ofstream(o.replayFile)
                        << R"({"recording":"portlumen input","version":1,"seed":1,"width":1080,"height":1920,)"
                        << R"("scene":"Scenes/GamePlay","preferences":""})"
                        << "\n{\"end\":4}\n";
                    o.screenshots = {{50, 0, (d / "late.png").string()}};
                },
                kRunFailed, "late.png was not taken: the run ended first"}),
    [](const testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

}  // namespace
