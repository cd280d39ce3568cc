#include "engine/platform/web/local_storage_preferences.h"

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

// Moves the text to the first free key of base, base-2, base-3, ... (an
// earlier copy stays as it is) and writes that key into `out`.
EM_JS(int, pl_storage_move_aside, (const char* fromPtr, const char* basePtr, char* out, int size), {
    try {
        var s = window.localStorage, from = UTF8ToString(fromPtr), base = UTF8ToString(basePtr);
        var to = base;
        for (var n = 2; s.getItem(to) !== null; ++n) to = base + "-" + n;
        var v = s.getItem(from);
        if (v !== null) s.setItem(to, v);
        s.removeItem(from);
        stringToUTF8(to, out, size);
        return 0;
    } catch (e) {
        return e && (e.name === "QuotaExceededError" || e.code === 22) ? 2 : 1;
    }
});
// clang-format on

namespace engine {

namespace {
constexpr int kRefused = 1;
}

LocalStoragePreferenceBackend::LocalStoragePreferenceBackend(std::string key, ProblemListener onProblem)
    : key_(std::move(key)), onProblem_(std::move(onProblem)) {
    if (const int status = pl_storage_probe(key_.c_str()); status != 0) fallBack(status, std::nullopt);
}

void LocalStoragePreferenceBackend::fallBack(int why, std::optional<std::string> text) {
    memory_ = std::move(text);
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
    if (length == -1) return StoredText::missing();
    if (length < 0) {
        fallBack(kRefused, std::nullopt);
        return StoredText::missing();
    }
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    pl_storage_get(key_.c_str(), text.data(), length + 1);
    return StoredText::found(std::string(text.data(), static_cast<std::size_t>(length)));
}

bool LocalStoragePreferenceBackend::write(const std::string& text) {
    if (!inMemory())
        if (const int status = pl_storage_set(key_.c_str(), text.c_str()); status != 0) fallBack(status, text);
    if (inMemory()) memory_ = text;
    return true;
}

std::string LocalStoragePreferenceBackend::setAside() {
    if (inMemory()) {
        memory_.reset();
        return "memory";
    }
    const std::string base = key_ + ".unreadable";
    std::vector<char> aside(base.size() + 16);
    if (const int status =
            pl_storage_move_aside(key_.c_str(), base.c_str(), aside.data(), static_cast<int>(aside.size()));
        status != 0) {
        // Left where it was: the store is kept, and this visit plays in memory.
        fallBack(status, std::nullopt);
        return "nowhere (it stays in localStorage key '" + key_ + "')";
    }
    const std::string where = "localStorage key '" + std::string(aside.data()) + "'";
    // The player is told, as the desktop's terminal tells its player.
    if (onProblem_)
        onProblem_("The saved progress and settings could not be read: they are kept aside (" + where +
                   ") and the game starts afresh.");
    return where;
}

std::string LocalStoragePreferenceBackend::describe() const {
    return inMemory() ? "memory (storage unavailable)" : "localStorage key '" + key_ + "'";
}

}  // namespace engine
