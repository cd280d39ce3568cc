/*
 * Checks that a file sink writes a message with its level in brackets while the logger holds it,
 * and nothing after it is removed.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/storage/file_log_sink.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class FileLogSinkTest : public testsupport::EngineTest {};

TEST_F(FileLogSinkTest, AppendsLinesWithTheirLevel) {
    std::string path = testing::TempDir() + "pl-log-" + std::to_string(::getpid()) + ".txt";
    // Starts with no file, so the first line read back comes from this test.
    std::remove(path.c_str());
    {
        auto sink = std::make_shared<FileLogSink>(path);
        ASSERT_TRUE(sink->isOpen());
        Log::logger().addSink(sink);
        Log::warning("low tide");
        Log::logger().removeSink(sink.get());
        Log::info("not in the file");
    }
    // The test's own pointer to the sink is gone by now.
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "[warning] low tide");
    EXPECT_FALSE(std::getline(in, line));
    std::remove(path.c_str());
}

}  // namespace
