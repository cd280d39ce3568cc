/*
 * Pins how parseJson and describeJson treat awkward input. The parser tests feed it text at and
 * past the depth limit, malformed text, and valid text whose result must equal that of
 * Json::parse. Every refusal is expected as a ContentError pointing at "/", the top of the
 * document. The describeJson tests compare its short wording with a literal or with one worked out
 * from the value's dump. The nested helper serves both halves, building text for the depth table
 * and a deep value to describe.
 */
#include <gmock/gmock.h>

#include <string>

#include "engine/content/content_error.h"

using namespace engine;

namespace {

// `depth` lists (or objects) inside each other, with `inner` in the middle.
std::string nested(int depth, bool objects, const std::string& inner = "") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += objects ? "{\"k\":" : "[";
    // An object needs some value after its key, so an empty `inner` becomes 1 there, while an
    // empty list is already valid. Depth 2 gives `{"k":{"k":1}}` or `[[]]`.
    s += inner.empty() ? (objects ? "1" : "") : inner;
    for (int i = 0; i < depth; ++i) s += objects ? "}" : "]";
    return s;
}

// The text is an owning string because the rows build theirs at run time.
struct DepthCase {
    const char* what;
    std::string text;
    bool accepted;
};

class ParseJsonDepthTest : public testing::TestWithParam<DepthCase> {};

TEST_P(ParseJsonDepthTest, NestingUpToTheLimitIsReadAndDeeperIsOneContentErrorAtTheTop) {
    if (GetParam().accepted) {
        EXPECT_NO_THROW(parseJson(GetParam().text));
        // Without this return an accepted text would go on to the part that expects a throw.
        return;
    }
    try {
        parseJson(GetParam().text);
        // Reached only when nothing was thrown. An exception of another type passes the handler
        // below and fails the test too.
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.pointer(), "/");
        // The number is spelled out here while most rows count from kMaxJsonDepth, so a change of
        // the limit must also change this text and the mixed row, where 64 objects around 65 lists
        // make 129.
        EXPECT_EQ(e.problem(), "nested deeper than 128 levels");
    }
}

// The object case has one more level inside: `{"k": 1}` at the bottom is a
// value in the deepest object, `[]` is the deepest list itself.
INSTANTIATE_TEST_SUITE_P(
    Depths, ParseJsonDepthTest,
    testing::Values(DepthCase{"lists128", nested(kMaxJsonDepth, false), true},
                    DepthCase{"lists129", nested(kMaxJsonDepth + 1, false), false},
                    DepthCase{"objects128", nested(kMaxJsonDepth, true), true},
                    DepthCase{"objects129", nested(kMaxJsonDepth + 1, true), false},
                    DepthCase{"mixed129", nested(64, true, nested(65, false)), false},
                    DepthCase{"secondBranchTooDeep", "[" + nested(3, false) + "," + nested(kMaxJsonDepth, false) + "]",
                              false},
                    DepthCase{"threeHundredThousand", nested(300000, false), false},
                    // Brackets inside a text are no nesting.
                    DepthCase{"bracketsInAText", "[\"" + std::string(100000, '[') + "\\\"{{{\"]", true},
                    DepthCase{"manyShallowMembers",
                              "{" +
                                  [] {
                                      std::string s;
                                      // Gives `"k0":[[1]],"k1":[[1]]` and so on. Each member
                                      // closes its lists again, so the depth stays at 3 however
                                      // many there are; a count of brackets that never went down
                                      // would refuse this text.
                                      for (int i = 0; i < 5000; ++i)
                                          s += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\":[[1]]";
                                      return s;
                                  }() +
                                  "}",
                              true}),
    [](const auto& p) { return std::string(p.param.what); });

struct BadText {
    const char* what;
    const char* text;
    const char* problem;
};

// The `problem` of a row is only a part of the expected message, so the parser's own details may
// follow or precede it.
class ParseJsonBadTextTest : public testing::TestWithParam<BadText> {};

TEST_P(ParseJsonBadTextTest, IsAContentErrorAtTheTopSayingWhy) {
    try {
        parseJson(GetParam().text);
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.pointer(), "/");
        EXPECT_THAT(e.problem(), testing::HasSubstr(GetParam().problem));
    }
}

// Each row breaks one rule. 1e999 is well-formed but larger than a double can hold, hence its
// different message. The byte FF can't occur in UTF-8, and a control character inside a JSON text
// must be written as an escape.
INSTANTIATE_TEST_SUITE_P(Texts, ParseJsonBadTextTest,
                         testing::Values(BadText{"empty", "", "not valid JSON"},
                                         BadText{"truncated", R"({"a": [1, 2)", "not valid JSON"},
                                         BadText{"trailing", R"({"a": 1} x)", "not valid JSON"},
                                         BadText{"nan", R"({"a": NaN})", "not valid JSON"},
                                         BadText{"beyondADouble", R"([1e999])", "number overflow"},
                                         BadText{"notUtf8", "[\"\xFF\"]", "not valid JSON"},
                                         BadText{"rawControlCharacter", "[\"a\x01\"]", "not valid JSON"}),
                         [](const auto& p) { return std::string(p.param.what); });

// The raw strings hand the escapes to the parser unread, among them a surrogate pair. The row with
// a repeated key doesn't say which value wins, only that both parsers agree.
TEST(ParseJsonTest, ReadsTheSameValueAsTheLibrarysOwnParser) {
    for (const char* text :
         {R"({"b": [1, -2, 3.5, 18446744073709551615, true, false, null], "a": {"x": "\u00e9\ud83d\ude00\n"}})",
          R"({"same": 1, "same": 2})", R"("just a text")", R"(  42  )", R"([[], {}, [{}], ""])"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseJson(text), Json::parse(text));
    }
}

struct Description {
    const char* what;
    Json value;
    std::string described;  // empty: the kind, then the whole dump cut to 40 characters
};

class DescribeJsonTest : public testing::TestWithParam<Description> {};

// A row with an empty `described` has its expectation worked out here. That covers objects, lists
// and texts only, since anything else would be called a text; numbers, booleans and null must
// spell theirs out.
TEST_P(DescribeJsonTest, GivesTheKindAndAtMostFortyCharactersOfTheValue) {
    std::string expected = GetParam().described;
    if (expected.empty()) {
        std::string all = GetParam().value.dump();
        // The limit includes the quotes and the dots: 38 letters dump to 40 characters and stay
        // whole, 39 dump to 41 and become the first 37 plus "...".
        if (all.size() > 40) all = all.substr(0, 37) + "...";
        const char* kind = GetParam().value.is_object()  ? "an object "
                           : GetParam().value.is_array() ? "a list "
                                                         : "the text ";
        expected = kind + all;
    }
    EXPECT_EQ(describeJson(GetParam().value), expected);
}

Json manyMembers() {
    Json j = Json::object();
    for (int i = 0; i < 100000; ++i) j["member" + std::to_string(i)] = {{"int", i}};
    return j;
}

// The escapes row dumps to 62 characters, as each of the 30 quotes takes two, so the cut applies
// to the escaped form. In the last row C3 starts a two-byte character that never ends, and EF BF
// BD is the UTF-8 form of U+FFFD, the replacement character.
INSTANTIATE_TEST_SUITE_P(
    Values, DescribeJsonTest,
    testing::Values(
        Description{"null", nullptr, "null"}, Description{"number", 2.5, "the number 2.5"},
        Description{"boolean", true, "the boolean true"}, Description{"shortText", "Pip", "the text \"Pip\""},
        Description{"shortObject", Json{{"a", 1}, {"b", {1, 2}}}, "an object {\"a\":1,\"b\":[1,2]}"},
        Description{"exactlyForty", std::string(38, 'x'), ""}, Description{"fortyOne", std::string(39, 'x'), ""},
        Description{"escapes", std::string(30, '"'), ""}, Description{"longText", std::string(5'000'000, 'o'), ""},
        Description{"longList", Json(std::vector<int>(100000, 7)), ""}, Description{"manyMembers", manyMembers(), ""},
        Description{"longKey", Json{{std::string(1000, 'k'), 1}}, ""},
        Description{"deepLists", parseJson(nested(100, false)), ""},
        // Made in code, not read: bytes that are not UTF-8 are shown, not thrown at.
        Description{"notUtf8", "caf\xC3", "the text \"caf\xEF\xBF\xBD\""}),
    [](const auto& p) { return std::string(p.param.what); });

}  // namespace
