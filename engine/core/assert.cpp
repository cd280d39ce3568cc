#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
AssertHandler& handler() {
    static AssertHandler h;
    return h;
}
}  // namespace

AssertHandler setAssertHandler(AssertHandler h) {
    AssertHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

void assertFailed(const char* file, int line, const std::string& message) {
    if (handler()) handler()(file, line, message);
    // A handler that returns leaves us nowhere sensible to continue.
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, message.c_str());
    std::abort();
}

}  // namespace engine
