/*
 * Starts the language system on a store of preferences that outlives the engine, so a test can
 * play several starts of the game in a row. Locales, stored choices and language changes are
 * judged by the current language, the stored preference, the texts that Lines returns and the
 * logged warnings. The last group swaps in faulty language lists and expects one warning each,
 * with the usable entries still offered.
 */
#include <gmock/gmock.h>

#include "engine/content/resources.h"
#include "engine/storage/preferences.h"
#include "engine/text/localization.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class LocalizationTest : public testsupport::EngineTest {
  protected:
    Localization& localization() { return engine().system<Localization>(); }
    // A fresh engine on the same stored preferences: the next start of the game.
    void restart() {
        // Saved before the engine is replaced, so that the choice is in the shared store when the
        // next engine reads it.
        engine().preferences().save();
        EngineConfig c = testsupport::testConfig(log_);
        // A new backend over the same shared data: the backend goes with its engine, the data does
        // not.
        c.preferences = std::make_unique<MemoryPreferenceBackend>(shared_);
        restartEngine(std::move(c));
    }
    // Replaces the engine before each test body, so that the first one already works on the shared
    // store that restart() uses again.
    void SetUp() override {
        EngineConfig c = testsupport::testConfig(log_);
        c.preferences = std::make_unique<MemoryPreferenceBackend>(shared_);
        restartEngine(std::move(c));
    }
    // Held by the fixture, so it survives restarts yet begins empty for each test.
    std::shared_ptr<MemoryPreferenceBackend::Shared> shared_ = std::make_shared<MemoryPreferenceBackend::Shared>();
};

struct LocaleCase {
    const char* locale;
    const char* language;
};

// Takes only the parameter interface, because LocalizationTest already brings the test base class;
// TestWithParam would bring a second one.
class FirstStartTest : public LocalizationTest, public testing::WithParamInterface<LocaleCase> {};

// Spanish is shipped; German and French are not, and fall back to English as Japanese does.
TEST_P(FirstStartTest, TheDeviceLocalePicksAShippedLanguageAndTheChoiceIsKept) {
    localization().start(GetParam().locale);
    EXPECT_EQ(localization().language(), GetParam().language);
    // The language picked from the locale is written to the preferences at once, not only when a
    // player chooses one.
    EXPECT_EQ(engine().preferences().getString(Localization::kPreferenceKey), GetParam().language);
    restart();
    localization().start("");  // the stored choice wins over any locale now
    EXPECT_EQ(localization().language(), GetParam().language);
}

// Covers underscore and hyphen forms, a region that is a number, an encoding suffix and upper
// case. "C" and the empty locale name no language and give English.
INSTANTIATE_TEST_SUITE_P(Locales, FirstStartTest,
                         testing::Values(LocaleCase{"es_ES.UTF-8", "es"}, LocaleCase{"es-419", "es"},
                                         LocaleCase{"ES", "es"}, LocaleCase{"de_DE.UTF-8", "en"},
                                         LocaleCase{"fr-FR", "en"}, LocaleCase{"ja_JP.UTF-8", "en"},
                                         LocaleCase{"C", "en"}, LocaleCase{"", "en"}));

TEST_F(LocalizationTest, AStoredLanguageOutlivesTheLocaleAndABadOneGivesWayToIt) {
    // Set before start(), which reads the stored choice first and turns to the locale only if that
    // choice is not usable.
    engine().preferences().setString(Localization::kPreferenceKey, "es");
    localization().start("en_GB.UTF-8");
    EXPECT_EQ(localization().language(), "es");

    // Written straight into the preferences, since setLanguage() refuses unknown codes and would
    // not store this one.
    engine().preferences().setString(Localization::kPreferenceKey, "klingon");
    restart();
    localization().start("es_MX");
    EXPECT_EQ(localization().language(), "es");
    EXPECT_THAT(log().texts(LogLevel::Warning),
                testing::Contains(testing::HasSubstr("\"klingon\" is not a shipped language")));
    // The unusable value has been overwritten, so the next start finds a valid choice.
    EXPECT_EQ(engine().preferences().getString(Localization::kPreferenceKey), "es");
}

TEST_F(LocalizationTest, TextsComeFromTheTableWithTheSourceAsFallback) {
    // An id to look up, the English source used when the table has no such id, and the arguments
    // for the placeholders.
    const LineRef level{"complete.level", "Level {0}", {"4"}};
    const LineRef unknown{"no.such.line", "Just this", {}};
    EXPECT_EQ(Lines::text(level), "Level 4");
    // Already made references need no rebuilding: the text is looked up anew on each call, so the
    // same reference now gives Spanish.
    ASSERT_TRUE(localization().setLanguage("es"));
    EXPECT_EQ(Lines::text(level), "Nivel 4");
    EXPECT_EQ(Lines::text(unknown), "Just this");
    ASSERT_TRUE(localization().setLanguage("pseudo"));
    // The argument 4 stands unaccented where {0} was, with the same padding that pseudoText gives
    // "Level {0}".
    EXPECT_EQ(Lines::text(level), "[Ļéṽéļ 4 ~~~]");
    // The pseudo-language is for one run: the player's choice stays.
    EXPECT_EQ(engine().preferences().getString(Localization::kPreferenceKey), "es");
    // English texts find their line, so that code given only a text can follow the language.
    EXPECT_EQ(Lines::of("Choose the correct key.").id, "level2.choose_the_correct_key");
    EXPECT_TRUE(Lines::of("Not a line of the game").id.empty());
}

TEST_F(LocalizationTest, AnUnknownLanguageChangesNothingAndListenersHearOnlyChanges) {
    int heard = 0;
    auto id = localization().addListener([&] { ++heard; });
    EXPECT_FALSE(localization().setLanguage("xx"));
    EXPECT_EQ(localization().language(), "en");
    // Choosing the language already in use counts as no change, so the listener stays silent just
    // as for an unknown code.
    localization().setLanguage("en");
    EXPECT_EQ(heard, 0);
    // Compared relative to this value, since the number the counter starts from is not part of the
    // rule.
    std::uint64_t before = localization().revision();
    localization().setLanguage("es");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(localization().revision(), before + 1);
    localization().removeListener(id);
    // A real change from "es" to "en", so the unchanged count shows that the removed listener is
    // no longer called.
    localization().setLanguage("en");
    EXPECT_EQ(heard, 1);
}

struct BadIndex {
    const char* what;
    const char* text;
    const char* problem;               // the warning, after the file's name
    std::vector<std::string> offered;  // the languages then offered
};

class BadLanguageIndexTest : public LocalizationTest, public testing::WithParamInterface<BadIndex> {};

// Each mistake in the list of languages is one warning naming the file and
// the place; the entries around it are still offered, English always.
TEST_P(BadLanguageIndexTest, IsAWarningNamingThePlaceAndTheRestIsOffered) {
    engine().resources().addFile("Languages/languages.json", GetParam().text);
    // Drops earlier messages, so the warning counted below can only come from reading the new
    // list.
    log().clear();
    std::vector<std::string> codes;
    // A second instance on the same engine, made after the file was swapped, so that it reads the
    // faulty list.
    Localization fresh(engine());
    for (const auto& l : fresh.languages()) codes.push_back(l.code);
    EXPECT_EQ(codes, GetParam().offered);
    const auto warnings = log().texts(LogLevel::Warning);
    // Must be an ASSERT: the next lines index the first warning, which would be out of range on an
    // empty list.
    ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
    EXPECT_THAT(warnings[0], testing::StartsWith("(memory)/Languages/languages.json: "));
    EXPECT_THAT(warnings[0], testing::HasSubstr(GetParam().problem));
    // The same list for the checker, with the same problem.
    std::vector<std::string> problems;
    parseLanguageIndex(GetParam().text, "languages.json", &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], testing::HasSubstr(GetParam().problem));
}

// An entry with a fault is dropped alone: in "numberAsCode" Spanish at index 1 survives the bad
// entry at index 0. Of two entries with one code the first stays and the second is reported.
// English is offered even where the list does not name it, or cannot be read at all.
INSTANTIATE_TEST_SUITE_P(
    Indexes, BadLanguageIndexTest,
    testing::Values(
        BadIndex{"numberAsName",
                 R"({"languages": [{"code": "en", "name": "English"}, {"code": "es", "name": 7}]})",
                 "/languages/1/name: expected the language's name as its speakers write it, found the number 7",
                 {"en"}},
        BadIndex{"numberAsCode",
                 R"({"languages": [{"code": 3, "name": "Tres"}, {"code": "es", "name": "Español"}]})",
                 "/languages/0/code: expected a language code",
                 {"en", "es"}},
        BadIndex{"listAsName",
                 R"({"languages": [{"code": "es", "name": ["Español"]}]})",
                 "/languages/0/name: expected",
                 {"en"}},
        BadIndex{
            "noCode",
            R"({"languages": [{"name": "Español"}]})",
            "/languages/0/code: expected a language code such as \"es\" (letters, digits, '-', '_'), found nothing",
            {"en"}},
        BadIndex{"codeLeavingTheFolder",
                 R"({"languages": [{"code": "../../es", "name": "Español"}]})",
                 "/languages/0/code: expected a language code",
                 {"en"}},
        BadIndex{"entryNotAnObject", R"({"languages": ["es"]})", "/languages/0: expected {\"code\"", {"en"}},
        BadIndex{"twice",
                 R"({"languages": [{"code": "es", "name": "Español"}, {"code": "es", "name": "Otra"}]})",
                 "/languages/1/code: es is listed already",
                 {"en", "es"}},
        BadIndex{"notAList", R"({"languages": {"code": "es"}})", "/: expected {\"languages\": [", {"en"}},
        BadIndex{"notJson", R"({"languages": [)", "/: not valid JSON", {"en"}},
        BadIndex{"tooDeep",
                 "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                 "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
                 "/: nested deeper than 128 levels",
                 {"en"}}),
    [](const auto& p) { return std::string(p.param.what); });

}  // namespace
