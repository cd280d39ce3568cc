/*
 * Turns game events into readable lines and prints them while a StoryTeller lives. The static
 * line() does the wording and picks out the kinds that belong to the story; the constructor's
 * listener prints what it returns and drops the rest. The small helpers read event fields
 * tolerantly, so an incomplete event still gives a line.
 */
#include "apps/portlumen/story/story_teller.h"

#include <cmath>

using engine::GameEvent;

namespace {

// A missing field and one of another type both come back empty, so callers need a single test for
// their fallback.
std::string text(const GameEvent& e, const char* key) {
    auto it = e.fields.find(key);
    return it != e.fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only JSON integers are accepted: 3 gives "3", while 3.0 or a string gives "?".
std::string number(const GameEvent& e, const char* key) {
    auto it = e.fields.find(key);
    return it != e.fields.end() && it->is_number_integer() ? std::to_string(it->get<long long>()) : "?";
}

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// Fractions are cut off, not rounded: 75.9 seconds become 75 and print as "  1:15  ". Minutes run
// on past 59, as there is no hours part.
std::string clock(double seconds) {
    long whole = static_cast<long>(std::floor(seconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%3ld:%02ld  ", whole / 60, whole % 60);
    return buf;
}

std::string bubble(const GameEvent& e) {
    std::string kind = text(e, "kind");
    // Any kind containing "think" counts as a thought; everything else, a missing kind included,
    // is speech.
    std::string verb = kind.find("think") != std::string::npos ? "thinks" : "says";
    std::string speaker = text(e, "speaker");
    return (speaker.empty() ? "Someone" : speaker) + " " + verb + ": " + inQuotes(text(e, "text"));
}

std::string options(const GameEvent& e) {
    std::string out = "Options: ";
    auto it = e.fields.find("options");
    if (it == e.fields.end() || !it->is_array()) return out;
    bool first = true;
    for (const auto& o : *it) {
        // An option that is not a string is shown as its JSON text, so the number 3 appears as "3"
        // in quotes.
        out += (first ? "" : " | ") + inQuotes(o.is_string() ? o.get<std::string>() : o.dump());
        first = false;
    }
    return out;
}

}  // namespace

std::string miniGameTitle(const std::string& type) {
    if (type == "MiniGame_Infinity") return "trace the figure of eight";
    if (type == "MiniGame_hitTheGreen") return "hit the green zone";
    if (type == "FindKey_MINIGAME") return "find the key";
    if (type == "MiniGame_tapToFill") return "tap to fill";
    if (type == "CutTheSack_minigame") return "cut the sack";
    return type;
}

// Level lines return at once and stay at the left edge. The other kinds fill body and share the
// last return, whose two extra spaces indent them beneath their level.
std::optional<std::string> StoryTeller::line(const GameEvent& e) {
    std::string body;
    if (e.kind == "level_start") {
        std::string title = text(e, "title");
        return clock(e.time) + "Level " + number(e, "level") + (title.empty() ? "" : ": " + title);
    }
    if (e.kind == "level_complete") return clock(e.time) + "Level " + number(e, "level") + " complete.";
    if (e.kind == "bubble")
        body = bubble(e);
    else if (e.kind == "choice_shown")
        body = options(e);
    else if (e.kind == "choice_picked")
        body = "Picked: " + inQuotes(text(e, "text"));
    else if (e.kind == "minigame_start") {
        std::string message = text(e, "message");
        body = "Mini-game: " + miniGameTitle(text(e, "type")) + (message.empty() ? "" : " - " + inQuotes(message));
    } else if (e.kind == "minigame_won")
        body = "Won: " + miniGameTitle(text(e, "type")) + ".";
    else
        return std::nullopt;
    return clock(e.time) + "  " + body;
}

StoryTeller::StoryTeller(engine::Engine& engine, std::FILE* out) : hub_(engine.system<engine::EventHub>()) {
    // The listener keeps only the stream, which must stay open until the destructor has removed
    // the listener. Flushing after each line lets it show at once even when the output is a pipe.
    id_ = hub_.addListener([out](const GameEvent& e) {
        if (auto l = line(e)) {
            std::fprintf(out, "%s\n", l->c_str());
            std::fflush(out);
        }
    });
}

StoryTeller::~StoryTeller() {
    hub_.removeListener(id_);
}
