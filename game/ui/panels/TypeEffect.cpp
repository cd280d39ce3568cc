/*
 * Types a label's text out by giving it ever longer prefixes, or loops a reveal by moving the
 * label's limit of visible characters. A typing run is a coroutine that shares its Run with the
 * component through run_, so a language change or a tap to finish can alter the run between two
 * steps. Prefixes are counted in UTF-16 units and turned back into UTF-8 for the label.
 */
#include "game/ui/panels/TypeEffect.h"

#include <algorithm>

#include "engine/content/reflection.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/text/localization.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(TypeEffect) {
    type.field("typeOnStart", &TypeEffect::typeOnStart);
    type.method("StartShowingText", &TypeEffect::StartShowingText);
    type.method("StartRevelEffect", &TypeEffect::StartRevelEffect);
}

namespace {
// Decodes UTF-8 by its lead byte: C3 A9 has length 2 and gives (3 << 6) | 0x29 = E9. A byte that
// fits no lead pattern passes through as a code point of its own value.
std::u16string toUtf16(const std::string& s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        // The size check keeps a sequence cut off at the end of the string from being read past
        // it.
        for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(len);
        if (cp >= 0x10000) {
            // Code points past 16 bits become a surrogate pair: 1F600 less 10000 is F600, which
            // splits into D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Into `out`, whose room is reused: typing a line allocates nothing per character.
void toUtf8(std::u16string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp < 0xDC00) {
            // Half a pair (the first k units can cut one) shows nothing yet.
            if (i + 1 >= s.size()) break;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

}  // namespace

// A label that types on start is hidden here, so that its whole text doesn't show before start()
// runs.
void TypeEffect::awake() {
    Handle<TypeEffect> self(this);
    languageListener_ = Engine::current().system<Localization>().addListener([self] {
        if (self) self->onLanguageChanged();
    });
    if (typeOnStart)
        if (auto* label = getComponent<TextMeshLabel>()) label->setMaxVisibleCharacters(0);
}

void TypeEffect::onDestroy() {
    if (auto* l = Engine::current().findSystem<Localization>()) l->removeListener(languageListener_);
}

// Does nothing once the run has ended or given its line back, as the label then follows the
// language itself. TypeText reads chars and typed afresh at each step, so it carries on in the new
// text.
void TypeEffect::onLanguageChanged() {
    Run* run = run_.get();
    if (!run || run->line.empty() || !run->revealing || !m_text) return;
    std::u16string now = toUtf16(Lines::text(run->line));
    // As far through the new text as the old one had got.
    std::size_t typed = run->chars.empty() ? 0 : run->typed * now.size() / run->chars.size();
    run->chars = std::move(now);
    run->typed = std::min(typed, run->chars.size());
    charA = run->chars;
    toUtf8(std::u16string_view(run->chars).substr(0, run->typed), shown_);
    m_text->setText(shown_);
}

void TypeEffect::start() {
    m_text = getComponent<TextMeshLabel>();
    if (!typeOnStart) return;
    // Lifts the limit set in awake(); typing lengthens the text itself, which would stay invisible
    // under a limit of 0.
    if (m_text) m_text->setMaxVisibleCharacters(TextMeshLabel::kAllCharacters);
    StartShowingText();
}

void TypeEffect::StartShowingText() {
    if (!m_text) m_text = getComponent<TextMeshLabel>();
    if (!m_text) {
        Log::error("TypeEffect on " + object().displayText() + " has no text-mesh label on its object to type out.");
        return;
    }
    typing_ = startRoutine(TypeText());
}

bool TypeEffect::IsTyping() const {
    return run_ && run_->revealing && typing_.running();
}

void TypeEffect::ShowWholeText() {
    if (!IsTyping()) return;
    // The routine is stopped first, so it can't take another step over the whole text. run_ still
    // holds the Run after that.
    stopRoutine(typing_);
    run_->revealing = false;
    showWhole(*run_);
}

// A run without a line gets its plain characters back. Otherwise the line is moved out and
// cleared, which also makes onLanguageChanged() leave this run alone.
void TypeEffect::showWhole(Run& run) {
    if (!m_text) return;
    if (run.line.empty()) {
        toUtf8(run.chars, shown_);
        m_text->setText(shown_);
    } else {
        m_text->setLine(std::move(run.line));  // the same text, following the language again
        run.line = {};
    }
}

void TypeEffect::StartRevelEffect() {
    if (!m_text) m_text = getComponent<TextMeshLabel>();
    if (!m_text) {
        Log::error("TypeEffect on " + object().displayText() + " has no text-mesh label on its object to reveal.");
        return;
    }
    startRoutine(RevelEffect());
}

Routine TypeEffect::TypeText() {
    // Typing replaces the label's text bit by bit, which unbinds its line:
    // the run keeps it, and gives it back at the end. Runs to its first wait
    // inside startRoutine, before typing_ names it.
    auto run = std::make_shared<Run>(Run{toUtf16(m_text->text()), 0, m_text->line(), true});
    run_ = run;
    charA = run->chars;
    // One buffer for every step of the reveal; a step writes it and hands it
    // over at once, so that runs overlapping on one label can share it.
    shown_.reserve(4 * run->chars.size());
    while (run->typed < run->chars.size()) {
        ++run->typed;
        toUtf8(std::u16string_view(run->chars).substr(0, run->typed), shown_);
        if (m_text) m_text->setText(shown_);
        co_await wait::seconds(0.03);
    }
    run->revealing = false;
    // A newer run may have replaced this one in run_; the older one then leaves the label's line
    // alone.
    if (run_ == run) showWhole(*run);
    co_await wait::seconds(0.05);
}

Routine TypeEffect::RevelEffect() {
    int total = m_text ? m_text->characterCount() : 0;
    int counter = 0;
    while (true) {
        // With 3 characters the counter gives 0, 1, 2, 3 and then 0 again. The + 1 includes the
        // full text and avoids a division by zero for an empty label. The total is taken once,
        // before the loop.
        int visible = counter % (total + 1);
        if (m_text) m_text->setMaxVisibleCharacters(visible);
        if (visible < total) {
            ++counter;
            co_await wait::seconds(0.05);
        } else {
            co_await wait::seconds(1.0);
            ++counter;
            co_await wait::seconds(0.05);
        }
    }
}
