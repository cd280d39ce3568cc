/*
 * Checks the text form of an input recording: a header line, one line for each input, and an end
 * line that may be absent. One test writes a recording and reads it back, another reads one that
 * breaks off, and a table of faulty texts pins the exact error messages. The faulty texts are
 * built from the valid header and press line below, so that each differs from a good recording in
 * one respect.
 */
#include <gmock/gmock.h>

#include <string>

#include "apps/portlumen/recording/recording_file.h"

namespace {

// A valid header on one line. The preferences are a text that itself holds JSON, not a nested
// object.
const std::string kHeader =
    R"({"recording":"portlumen input","version":1,"seed":7,"width":1080,"height":1920,"scene":"Scenes/GamePlay","preferences":"{}"})";
const std::string kDown = R"({"frame":3,"kind":"down","touch":true,"id":0,"x":540.5,"y":700,"on":"Canvas/Button"})";

// The header with one field's text replaced.
std::string header(const std::string& field, const std::string& value) {
    // The offset skips the field's name, its two quotes and the colon: for `width` that is 5 + 3 =
    // 8 characters, up to the 1 of 1080. The old value ends at the next comma or closing brace, so
    // this suits only fields whose value contains neither. The new value goes in as raw JSON,
    // which lets "3" turn the scene into a number.
    std::string h = kHeader;
    const std::size_t at = h.find("\"" + field + "\":") + field.size() + 3;
    h.replace(at, h.find_first_of(",}", at) - at, value);
    return h;
}

TEST(RecordingFileTest, WhatIsWrittenReadsBackTheSame) {
    // The values are picked to strain the format: preferences with quotes that need escaping, two
    // inputs on the same frame, and positions outside the 720x1280 screen, which must be kept as
    // they are.
    Recording r;
    r.header = {4242, 720, 1280, "Scenes/Boot", R"({"SFX":1})"};
    r.inputs.push_back({10, {engine::PointerEvent::Kind::Down, true, 3, {12.25f, 1279.5f}}, "Canvas/Settings"});
    r.inputs.push_back({11, {engine::PointerEvent::Kind::Move, true, 3, {-4.0f, 1300.0f}}, ""});
    r.inputs.push_back({11, {engine::PointerEvent::Kind::Up, false, 0, {0.1f, 0.2f}}, ""});
    std::string text = recordingHeaderLine(r.header) + "\n";
    for (const auto& in : r.inputs) text += recordedInputLine(in) + "\n";
    // The end frame is well past the last input at 11, so a 90 read back can only come from this
    // line.
    text += recordingEndLine(90) + "\n";
    std::string error;
    auto read = parseRecording(text, "rec.jsonl", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->header.seed, 4242u);
    EXPECT_EQ(read->header.width, 720);
    EXPECT_EQ(read->header.height, 1280);
    EXPECT_EQ(read->header.scene, "Scenes/Boot");
    EXPECT_EQ(read->header.preferences, R"({"SFX":1})");
    ASSERT_EQ(read->inputs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read->inputs[i].frame, r.inputs[i].frame);
        EXPECT_EQ(read->inputs[i].event.kind, r.inputs[i].event.kind);
        EXPECT_EQ(read->inputs[i].event.isTouch, r.inputs[i].event.isTouch);
        EXPECT_EQ(read->inputs[i].event.id, r.inputs[i].event.id);
        // Exact comparison is meant: a float such as 0.1f must be written with enough digits to
        // read back as the very same value.
        EXPECT_EQ(read->inputs[i].event.position.x, r.inputs[i].event.position.x);
        EXPECT_EQ(read->inputs[i].event.position.y, r.inputs[i].event.position.y);
        EXPECT_EQ(read->inputs[i].on, r.inputs[i].on);
    }
    EXPECT_EQ(read->endFrame, 90u);
}

// Without an end line the end frame is that of the last input, here the 3 of kDown. The blank
// lines count neither as inputs nor as errors.
TEST(RecordingFileTest, ARunThatDiedEndsAtItsLastInputAndBlankLinesAfterTheHeaderAreLeftOut) {
    std::string error;
    auto read = parseRecording(kHeader + "\n\n" + kDown + "\n\n", "rec.jsonl", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->inputs.size(), 1u);
    EXPECT_EQ(read->endFrame, 3u);
}

struct BadRecording {
    const char* name;
    std::string text;
    std::string error;  // the whole message
};

// Makes GoogleTest show a failing case by its name, not by its bytes.
void PrintTo(const BadRecording& b, std::ostream* os) {
    *os << b.name;
}

class BadRecordingTest : public testing::TestWithParam<BadRecording> {};

// Nothing is bent to fit: a field of the wrong kind or out of its range
// stops the reading, naming the line and the field.
TEST_P(BadRecordingTest, IsRefusedNamingTheLineAndTheField) {
    std::string error;
    EXPECT_FALSE(parseRecording(GetParam().text, "rec.jsonl", error));
    // The whole message is compared, so any change of wording in the parser has to be made here
    // too.
    EXPECT_EQ(error, GetParam().error);
}

// Shared beginnings of the messages, completed by each case. kSeed and kX stop before the kind of
// value, because a case may go on with "the number" or "the text"; kWidth and kFrame already
// include "the number".
const std::string kWidth = "rec.jsonl:1: the field 'width' must be a whole number from 64 to 8192, not the number ";
const std::string kSeed = "rec.jsonl:1: the field 'seed' must be a whole number from 0 to 18446744073709551615, not ";
const std::string kFrame = "rec.jsonl:2: the field 'frame' must be a whole number from 0 to 100000000, not the number ";
const std::string kX = "rec.jsonl:2: the field 'x' must be a position in pixels from -100000 to 100000, not ";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecordingTest,
    testing::Values(
        // 4294968376 is 1080 past 2^32.
        BadRecording{"WidthPastTheWholeNumbers", header("width", "4294968376") + "\n", kWidth + "4294968376"},
        BadRecording{"WidthTooSmall", header("width", "8") + "\n", kWidth + "8"},
        BadRecording{"FractionalHeight", header("height", "1920.5") + "\n",
                     "rec.jsonl:1: the field 'height' must be a whole number from 64 to 8192, not the number 1920.5"},
        BadRecording{"SeedPastTheWholeNumbers", header("seed", "1e30") + "\n", kSeed + "the number 1e+30"},
        BadRecording{"NegativeSeed", header("seed", "-1") + "\n", kSeed + "the number -1"},
        BadRecording{"SceneNotAText", header("scene", "3") + "\n",
                     "rec.jsonl:1: the field 'scene' must be a text, not the number 3"},
        BadRecording{"NoPreferences",
                     R"({"recording":"portlumen input","version":1,"seed":7,"width":1080,"height":1920,"scene":"S"})",
                     "rec.jsonl:1: the field 'preferences' is missing"},
        BadRecording{"BlankFirstLine", "\n" + kHeader + "\n" + kDown + "\n",
                     "rec.jsonl:1: the first line is blank; a recording starts with its header"},
        BadRecording{"OtherVersion", header("version", "2") + "\n",
                     "rec.jsonl:1: a recording of version 2; this program reads version 1"},
        BadRecording{"PositionPastAFloat",
                     kHeader + "\n" + R"({"frame":3,"kind":"move","touch":true,"id":0,"x":1e39,"y":1})",
                     kX + "the number 1e+39"},
        BadRecording{"PositionAsText",
                     kHeader + "\n" + R"({"frame":3,"kind":"move","touch":true,"id":0,"x":"5","y":1})",
                     kX + "the text \"5\""},
        BadRecording{"FractionalFrame",
                     kHeader + "\n" + R"({"frame":2.5,"kind":"move","touch":true,"id":0,"x":1,"y":1})", kFrame + "2.5"},
        BadRecording{"FrameFarAway", kHeader + "\n" + R"({"frame":1e20,"kind":"move","touch":true,"id":0,"x":1,"y":1})",
                     kFrame + "1e+20"},
        BadRecording{"FractionalId", kHeader + "\n" + R"({"frame":3,"kind":"up","touch":true,"id":0.5,"x":1,"y":1})",
                     "rec.jsonl:2: the field 'id' must be a whole number, not the number 0.5"},
        BadRecording{"TouchAsNumber", kHeader + "\n" + R"({"frame":3,"kind":"up","touch":1,"id":0,"x":1,"y":1})",
                     "rec.jsonl:2: the field 'touch' must be true or false, not the number 1"},
        BadRecording{"PressWithoutItsTarget",
                     kHeader + "\n" + R"({"frame":3,"kind":"down","touch":true,"id":0,"x":1,"y":1})",
                     "rec.jsonl:2: the field 'on' is missing"},
        BadRecording{"UnknownKind", kHeader + "\n" + R"({"frame":3,"kind":"tap","touch":true,"id":0,"x":1,"y":1})",
                     "rec.jsonl:2: the field 'kind' must be down, move, up or cancel, not 'tap'"},
        BadRecording{"FractionalEnd", kHeader + "\n" + kDown + "\n" + R"({"end":9.5})",
                     "rec.jsonl:3: the field 'end' must be a whole number from 0 to 100000000, not the number 9.5"},
        BadRecording{"EndBeforeTheLastInput", kHeader + "\n" + kDown + "\n" + R"({"end":2})",
                     "rec.jsonl:3: the end frame 2 comes before the last input's frame 3"},
        BadRecording{"LineAfterTheEnd", kHeader + "\n" + R"({"end":2})" + "\n" + kDown,
                     "rec.jsonl:3: nothing may follow the end line"},
        BadRecording{"Empty", "", "rec.jsonl:0: the file is empty"}),
    [](const testing::TestParamInfo<BadRecording>& p) { return std::string(p.param.name); });

}  // namespace
