#pragma once
// Where a preference store keeps its text: a file on the desktop, the page's
// localStorage in the browser, memory in tests. The engine is given one in its
// config; the store itself (engine/storage/preferences.h) reads and writes
// through it.

#include <string>
#include <utility>

namespace engine {

// What a backend found: the text, nothing yet, or a store it could not read
// (which must then be left as it is).
struct StoredText {
    enum class State { Found, Missing, Unreadable };
    State state = State::Missing;
    std::string text;   // Found
    std::string error;  // Unreadable: why
    static StoredText found(std::string t) { return {State::Found, std::move(t), {}}; }
    static StoredText missing() { return {}; }
    static StoredText unreadable(std::string why) { return {State::Unreadable, {}, std::move(why)}; }
};

class PreferenceBackend {
  public:
    virtual ~PreferenceBackend() = default;
    virtual StoredText read() = 0;
    // Replaces the stored text as one step; false when it could not.
    virtual bool write(const std::string& text) = 0;
    // Moves an unreadable store out of the way; returns where it went.
    virtual std::string setAside() = 0;
    // Where the store lives, for messages.
    virtual std::string describe() const = 0;
    // Backends that write on a thread of their own: write() only hands the
    // text over (its result tells of earlier writes)...
    virtual bool writesInBackground() const { return false; }
    // ...finishWrites() returns once the writes under way are done...
    virtual void finishWrites() {}
    // ...and this tells whether one of them failed since the last look.
    virtual bool backgroundWriteFailed() { return false; }
};

}  // namespace engine
