// The locale of the desktop and headless platforms: the C library's order.

#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/platform/environment_locale.h"

using namespace engine;

namespace {

// The three values are listed in the order the lookup tries them, and expected is an empty string
// when none of them gives a locale.
struct LocaleCase {
    const char* name;
    const char *all, *messages, *lang;  // null: unset
    const char* expected;
};

class EnvironmentLocale : public testing::TestWithParam<LocaleCase> {
  protected:
    ~EnvironmentLocale() override {
        // The environment belongs to the whole process, so a value left behind would leak into
        // whatever test runs next.
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
    }
};

TEST_P(EnvironmentLocale, LcAllThenLcMessagesThenLang) {
    const LocaleCase& c = GetParam();
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    const char* values[] = {c.all, c.messages, c.lang};
    for (int i = 0; i < 3; ++i) {
        // A null value removes the variable instead of skipping it, so a locale inherited from the
        // shell that started the test cannot decide a case.
        if (values[i])
            setenv(names[i], values[i], 1);
        else
            unsetenv(names[i]);
    }
    EXPECT_EQ(environmentLocale(), c.expected);
}

// The last case stores LC_ALL and LC_MESSAGES as present but empty, and the lookup must pass over
// both to reach pt_BR.
INSTANTIATE_TEST_SUITE_P(Cases, EnvironmentLocale,
                         testing::Values(LocaleCase{"Nothing", nullptr, nullptr, nullptr, ""},
                                         LocaleCase{"Lang", nullptr, nullptr, "es_ES.UTF-8", "es_ES.UTF-8"},
                                         LocaleCase{"MessagesOverLang", nullptr, "fr_FR", "es_ES", "fr_FR"},
                                         LocaleCase{"AllOverEverything", "de_DE", "fr_FR", "es_ES", "de_DE"},
                                         LocaleCase{"EmptyIsUnset", "", "", "pt_BR", "pt_BR"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
