/*
 * Keeps one text in the page's localStorage and moves to memory for good once the browser refuses
 * or runs out of room. The constructor probes the storage, and later reads and writes can still
 * cause the switch through fallBack(). A non-empty problem_ is the switch itself: inMemory() tests
 * it and no code here clears it. The EM_JS functions catch exceptions where storage may fail and
 * pass numbers back, so the C++ side decides by status alone.
 */
#include "engine/core/local_storage_preferences.h"

#include <emscripten.h>

#include <vector>

#include "engine/core/log.h"

// Each call answers 0 when storage did what was asked, 1 when the browser
// refuses the page its storage, 2 when the storage is full.

// clang-format off
EM_JS(int, pl_storage_probe, (const char* keyPtr), {
    var key = UTF8ToString(keyPtr) + ".probe";
    try {
        var storage = window.localStorage;
        if (!storage) return 1;
        storage.setItem(key, "1");
        storage.removeItem(key);
        return 0;
    } catch (e) {
        // Code 22 is the older numeric form of the same quota error; any other exception counts as
        // a refusal.
        return e && (e.name === "QuotaExceededError" || e.code === 22) ? 2 : 1;
    }
});

// The stored text's length in bytes, -1 when there is none, -2 when storage refuses.
EM_JS(int, pl_storage_length, (const char* keyPtr), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(keyPtr));
        return v === null ? -1 : lengthBytesUTF8(v);
    } catch (e) { return -2; }
});

EM_JS(void, pl_storage_get, (const char* keyPtr, char* out, int size), {
    var v = window.localStorage.getItem(UTF8ToString(keyPtr)) || "";
    stringToUTF8(v, out, size);
});

EM_JS(int, pl_storage_set, (const char* keyPtr, const char* textPtr), {
    try {
        window.localStorage.setItem(UTF8ToString(keyPtr), UTF8ToString(textPtr));
        return 0;
    } catch (e) {
        return e && (e.name === "QuotaExceededError" || e.code === 22) ? 2 : 1;
    }
});

EM_JS(int, pl_storage_move, (const char* fromPtr, const char* toPtr), {
    try {
        var s = window.localStorage, from = UTF8ToString(fromPtr), v = s.getItem(from);
        // The copy is made before the original is removed, so a throw here leaves the text under
        // its first key. With nothing stored, no copy is made and the answer is still 0.
        if (v !== null) s.setItem(UTF8ToString(toPtr), v);
        s.removeItem(from);
        return 0;
    } catch (e) { return 1; }
});
// clang-format on

namespace engine {

namespace {
constexpr int kRefused = 1;
}

LocalStoragePreferenceBackend::LocalStoragePreferenceBackend(std::string key, ProblemListener onProblem)
    : key_(std::move(key)), onProblem_(std::move(onProblem)) {
    // The listener can therefore be called before the constructor returns.
    if (const int status = pl_storage_probe(key_.c_str()); status != 0) fallBack(status, std::nullopt);
}

void LocalStoragePreferenceBackend::fallBack(int why, std::optional<std::string> text) {
    memory_ = std::move(text);
    // The first problem stays: a later call would replace the text in memory but neither change
    // the message nor tell the listener again.
    if (!problem_.empty()) return;
    problem_ = why == kRefused ? "This browser does not let the game save: progress and settings last only until "
                                 "the page closes."
                               : "The browser's storage for this page is full: progress and settings last only "
                                 "until the page closes.";
    Log::warning("Preferences: " + problem_);
    if (onProblem_) onProblem_(problem_);
}

StoredText LocalStoragePreferenceBackend::read() {
    if (inMemory()) return memory_ ? StoredText::found(*memory_) : StoredText::missing();
    const int length = pl_storage_length(key_.c_str());
    // A stored empty text has length 0 and counts as found; only -1 means that the key is absent.
    if (length == -1) return StoredText::missing();
    if (length < 0) {
        fallBack(kRefused, std::nullopt);
        return StoredText::missing();
    }
    // The extra byte holds the terminator that stringToUTF8 writes: "né" is 3 bytes, so the buffer
    // has 4 and the string takes the first 3.
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    pl_storage_get(key_.c_str(), text.data(), length + 1);
    return StoredText::found(std::string(text.data(), static_cast<std::size_t>(length)));
}

bool LocalStoragePreferenceBackend::write(const std::string& text) {
    if (!inMemory())
        if (const int status = pl_storage_set(key_.c_str(), text.c_str()); status != 0) fallBack(status, text);
    // Not an else: a failed write above has just switched to memory, and the text must be kept
    // there. The result is true either way, so only problem() tells that nothing lasts.
    if (inMemory()) memory_ = text;
    return true;
}

std::string LocalStoragePreferenceBackend::setAside() {
    const std::string aside = key_ + ".unreadable";
    if (inMemory()) {
        memory_.reset();
        return "memory";
    }
    if (pl_storage_move(key_.c_str(), aside.c_str()) != 0) fallBack(kRefused, std::nullopt);
    return "localStorage key '" + aside + "'";
}

std::string LocalStoragePreferenceBackend::describe() const {
    return inMemory() ? "memory (storage unavailable)" : "localStorage key '" + key_ + "'";
}

}  // namespace engine
