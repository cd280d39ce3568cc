#pragma once
// The preference store of the web platform (its storage piece): the store's
// text under one key of the page's localStorage. When the browser refuses the
// page its storage (privacy settings, a sandboxed frame) or the storage is
// full, the store lives in memory for the rest of the visit: play goes on,
// nothing is kept after the page closes, and problem() says so in words for the
// player; the listener hears it once, when it first happens. A stored text that
// cannot be read is moved to a key of its own (".unreadable", then
// ".unreadable-2", ...: an earlier copy is never overwritten) and the listener
// hears that too.

#include <functional>
#include <optional>
#include <string>

#include "engine/storage/preferences.h"

namespace engine {

class LocalStoragePreferenceBackend final : public PreferenceBackend {
  public:
    using ProblemListener = std::function<void(const std::string& problem)>;
    // Tries the storage at once, so that a refusal is known before the
    // first write.
    explicit LocalStoragePreferenceBackend(std::string key, ProblemListener onProblem = {});

    StoredText read() override;
    bool write(const std::string& text) override;
    std::string setAside() override;
    std::string describe() const override;

    // Empty while localStorage keeps the store.
    const std::string& problem() const { return problem_; }
    bool inMemory() const { return !problem_.empty(); }

  private:
    void fallBack(int why, std::optional<std::string> text);

    std::string key_;
    ProblemListener onProblem_;
    std::string problem_;
    std::optional<std::string> memory_;  // the text, once in memory
};

}  // namespace engine
