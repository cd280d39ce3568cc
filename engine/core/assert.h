#pragma once
// Programmer mistakes (not bad data) stop at an assertion with a message. The
// handler can be replaced, so that tests can turn it into an exception.

#include <functional>
#include <string>

namespace engine {

using AssertHandler = std::function<void(const char* file, int line, const std::string& message)>;

// Returns the previous handler. The default one logs the message and aborts.
AssertHandler setAssertHandler(AssertHandler handler);
[[noreturn]] void assertFailed(const char* file, int line, const std::string& message);

}  // namespace engine

#define ENGINE_ASSERT(cond, message)                                        \
    do {                                                                    \
        if (!(cond)) ::engine::assertFailed(__FILE__, __LINE__, (message)); \
    } while (0)
