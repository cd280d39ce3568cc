/*
 * Checks how a language is chosen, remembered and applied to texts. The engine runs on a memory
 * backend whose shared text outlives it, so restart() can play a second start of the game. A start
 * takes the stored language if it is a shipped one, otherwise it derives one from the locale and
 * stores that. setLanguage() then switches what Lines returns and tells the listeners.
 */
#include <gmock/gmock.h>

#include "engine/core/localization.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class LocalizationTest : public testsupport::EngineTest {
protected:
    // Looked up on each call, because restart() replaces the engine and a kept reference would
    // belong to the old one.
    Localization& localization() { return engine().system<Localization>(); }
    // A fresh engine on the same stored preferences: the next start of the game.
    void restart() {
        // Saved first, so that the choice is in `shared_` before the next engine reads it.
        engine().preferences().save();
        EngineConfig c = testsupport::testConfig(log_);
        c.preferences = std::make_unique<MemoryPreferenceBackend>(shared_);
        restartEngine(std::move(c));
    }
    void SetUp() override {
        EngineConfig c = testsupport::testConfig(log_);
        c.preferences = std::make_unique<MemoryPreferenceBackend>(shared_);
        restartEngine(std::move(c));
    }
    // Each engine gets a backend object of its own, but all of them use this one storage. It is
    // new for each test, so nothing is stored at the start.
    std::shared_ptr<MemoryPreferenceBackend::Shared> shared_ = std::make_shared<MemoryPreferenceBackend::Shared>();
};

struct LocaleCase {
    const char* locale;
    const char* language;
};

class FirstStartTest : public LocalizationTest, public testing::WithParamInterface<LocaleCase> {};

// Spanish is shipped; German and French are not, and fall back to English as Japanese does.
TEST_P(FirstStartTest, TheDeviceLocalePicksAShippedLanguageAndTheChoiceIsKept) {
    localization().start(GetParam().locale);
    EXPECT_EQ(localization().language(), GetParam().language);
    EXPECT_EQ(engine().preferences().getString(Localization::kPreferenceKey), GetParam().language);
    restart();
    // An empty locale on its own leads to English, so in the Spanish cases "es" can only have come
    // from the store.
    localization().start("");  // the stored choice wins over any locale now
    EXPECT_EQ(localization().language(), GetParam().language);
}

// The Spanish cases cover an underscore with an encoding, a hyphen with a region, and capitals.
// "C" and the empty locale name no language and end in English.
INSTANTIATE_TEST_SUITE_P(Locales, FirstStartTest,
                         testing::Values(LocaleCase{"es_ES.UTF-8", "es"}, LocaleCase{"es-419", "es"},
                                         LocaleCase{"ES", "es"}, LocaleCase{"de_DE.UTF-8", "en"},
                                         LocaleCase{"fr-FR", "en"}, LocaleCase{"ja_JP.UTF-8", "en"},
                                         LocaleCase{"C", "en"}, LocaleCase{"", "en"}));

TEST_F(LocalizationTest, AStoredLanguageOutlivesTheLocaleAndABadOneGivesWayToIt) {
    engine().preferences().setString(Localization::kPreferenceKey, "es");
    localization().start("en_GB.UTF-8");
    EXPECT_EQ(localization().language(), "es");

    engine().preferences().setString(Localization::kPreferenceKey, "klingon");
    restart();
    // "klingon" is stored but not shipped, so the locale decides; the result then overwrites the
    // bad value in the store.
    localization().start("es_MX");
    EXPECT_EQ(localization().language(), "es");
    EXPECT_THAT(log().texts(LogLevel::Warning), testing::Contains(testing::HasSubstr("\"klingon\" is not a shipped language")));
    EXPECT_EQ(engine().preferences().getString(Localization::kPreferenceKey), "es");
}

TEST_F(LocalizationTest, TextsComeFromTheTableWithTheSourceAsFallback) {
    // A line holds its id, its English source text and the arguments for the placeholders.
    const LineRef level{"complete.level", "Level {0}", {"4"}};
    const LineRef unknown{"no.such.line", "Just this", {}};
    EXPECT_EQ(Lines::text(level), "Level 4");
    ASSERT_TRUE(localization().setLanguage("es"));
    EXPECT_EQ(Lines::text(level), "Nivel 4");
    // No table has this id, so the source text is shown even while Spanish is set.
    EXPECT_EQ(Lines::text(unknown), "Just this");
    ASSERT_TRUE(localization().setLanguage("pseudo"));
    // The 4 is filled in after the accents and padding were made: the three tildes are the same as
    // for the unfilled "Level {0}".
    EXPECT_EQ(Lines::text(level), "[Ļéṽéļ 4 ~~~]");
    // The pseudo-language is for one run: the player's choice stays.
    EXPECT_EQ(engine().preferences().getString(Localization::kPreferenceKey), "es");
    // English texts find their line, so that code given only a text can follow the language.
    EXPECT_EQ(Lines::of("Choose the correct key.").id, "level2.choose_the_correct_key");
    // A text that belongs to no line gives an empty id, not an error.
    EXPECT_TRUE(Lines::of("Not a line of the game").id.empty());
}

TEST_F(LocalizationTest, AnUnknownLanguageChangesNothingAndListenersHearOnlyChanges) {
    int heard = 0;
    auto id = localization().addListener([&] { ++heard; });
    EXPECT_FALSE(localization().setLanguage("xx"));
    EXPECT_EQ(localization().language(), "en");
    localization().setLanguage("en");
    // Neither the refused language nor setting the current one again counts as a change.
    EXPECT_EQ(heard, 0);
    std::uint64_t before = localization().revision();
    localization().setLanguage("es");
    // The listener has run by the time setLanguage() returns; no frame is needed in between.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(localization().revision(), before + 1);
    // Removal goes by the id from addListener(); the switch back to English is then no longer
    // heard.
    localization().removeListener(id);
    localization().setLanguage("en");
    EXPECT_EQ(heard, 1);
}

}  // namespace
