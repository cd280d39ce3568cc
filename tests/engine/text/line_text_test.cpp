/*
 * Pins down the small text functions behind translated lines: finding and filling placeholders,
 * making the pseudo-language, and reading a line table from JSON. The first three are compared as
 * plain input and output. The table tests also read the list of problems, in which each entry
 * starts with the file name and the place in the JSON.
 */
#include <gmock/gmock.h>

#include "engine/text/line_text.h"

using namespace engine;
using testing::ElementsAre;

namespace {

TEST(LineTextTest, PlaceholdersAndTagsAreFoundWhateverTheirOrder) {
    EXPECT_THAT(placeholdersOf("Level {0} of {1}"), ElementsAre("{0}", "{1}"));
    // The same set in another order must compare equal, because a translation may move its
    // placeholders and tags.
    EXPECT_EQ(placeholdersOf("<b>{1}</b> y {0}"), placeholdersOf("{0} and <b>{1}</b>"));
    EXPECT_NE(placeholdersOf("Nivel"), placeholdersOf("Level {0}"));
    // Braces and angles that are no placeholder or tag are plain text.
    EXPECT_THAT(placeholdersOf("{} {x} 3 < 4 > 2 <>"), ElementsAre());
}

TEST(LineTextTest, FillingLeavesAPlaceholderWithoutArgumentAsItIs) {
    EXPECT_EQ(fillPlaceholders("Nivel {0}", {"3"}), "Nivel 3");
    EXPECT_EQ(fillPlaceholders("{1}, {0}, {1}", {"a", "b"}), "b, a, b");
    EXPECT_EQ(fillPlaceholders("{0} of {1}", {"2"}), "2 of {1}");
}

TEST(LineTextTest, ThePseudoLanguageAccentsLengthensAndBracketsButKeepsPlaceholders) {
    EXPECT_EQ(pseudoText("Hello world"), "[Ĥéļļö ŵöŕļð ~~~~]");
    EXPECT_EQ(pseudoText("Level {0}"), "[Ļéṽéļ {0} ~~~]");
    EXPECT_EQ(pseudoText("<b>Go</b>"), "[<b>Ĝö</b> ~]");
    EXPECT_EQ(pseudoText(""), "");
    // About 40 % longer, the padding in words short enough to wrap.
    std::string line(50, 'a');
    std::u32string pseudo = codePointsOf(pseudoText(line));
    // Counted in code points, since accented letters take several bytes in UTF-8: 50 letters, 2
    // brackets, 1 space before the padding, 20 tildes (40 % of 50) and 3 spaces between groups of
    // them, 76 in all.
    EXPECT_EQ(pseudo.size(), 50 + 2 + 1 + 20 + 3);
    EXPECT_EQ(pseudoText("éa!"), "[éá! ~]");  // what is no ASCII letter stays
}

TEST(LineTextTest, ATableIsOneObjectOfTextsAndWhatIsNotATextIsNamed) {
    std::vector<std::string> problems;
    LineTable t = parseLineTable(R"({"a.b": "Hola", "a.c": 3, "a.d": "", "a/e": null})", "es.json", &problems);
    // "a.b" and "a.d" remain: an empty text is still a text, while the number and the null are
    // left out.
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t.at("a.b"), "Hola");
    // The key "a/e" appears as "a~1e" because JSON Pointer writes a slash inside a key as "~1".
    EXPECT_THAT(problems, ElementsAre("es.json: /a.c: expected a text, found the number 3",
                                      "es.json: /a~1e: expected a text, found null"));
}

struct BadTable {
    // Becomes the test's name suffix, so it may hold only letters and digits.
    const char* what;
    std::string text;
    const char* problem;
};

class BadLineTableTest : public testing::TestWithParam<BadTable> {};

TEST_P(BadLineTableTest, IsOneProblemNamingTheFileAndNothingIsRead) {
    std::vector<std::string> problems;
    EXPECT_TRUE(parseLineTable(GetParam().text, "es.json", &problems).empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], testing::StartsWith("es.json: /: "));
    EXPECT_THAT(problems[0], testing::HasSubstr(GetParam().problem));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BadLineTableTest,
    testing::Values(BadTable{"list", "[1, 2]", "expected one JSON object, line id -> text, found a list"},
                    BadTable{"text", "\"Hola\"", "found the text"},
                    BadTable{"notJson", "{\"a\": \"Hola\",", "not valid JSON"},
                    BadTable{"tooDeep", "{\"a\": " + std::string(200, '[') + std::string(200, ']') + "}",
                             "nested deeper than 128 levels"}),
    [](const auto& p) { return std::string(p.param.what); });

}  // namespace
