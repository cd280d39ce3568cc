/*
 * Takes values through JsonIO in both directions: a plain record, a record with serialiser
 * callbacks, and a live component. Hinge and Door come from the shared fixtures, while Tally is
 * registered here, between the two unnamed namespaces. The reads also cover failure, which must
 * return false, give a reason and leave the target alone.
 */
#include <gmock/gmock.h>

#include "engine/content/json_io.h"
#include "tests/engine/content/reflected_fixtures.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Only `text` is registered as a field, so `count` reaches the JSON and comes back solely through
// the two callbacks.
struct Tally {
    int count = 0;
    std::string text;
    // The serialiser callbacks keep `text` in step with `count`.
    void onBeforeSerialize() { text = std::to_string(count); }
    void onAfterDeserialize() { count = std::stoi(text); }
};

}  // namespace

ENGINE_REFLECT_RECORD(Tally) {
    type.field("text", &Tally::text);
}

namespace {

TEST(JsonIOTest, RecordsRoundTripThroughTheirFields) {
    fixtures::Hinge h;
    h.angle = 12.5f;
    h.stops = {1, 2};
    Json j = JsonIO::toJson(h);
    EXPECT_EQ(j, Json::parse(R"({"angle": 12.5, "stops": [1, 2]})"));
    fixtures::Hinge back;
    ASSERT_TRUE(JsonIO::fromText(JsonIO::toText(h), back));
    EXPECT_EQ(back.angle, 12.5f);
    EXPECT_EQ(back.stops, h.stops);
}

TEST(JsonIOTest, AFailedReadLeavesTheValueUnchangedAndSaysWhy) {
    fixtures::Hinge h;
    h.angle = 3;
    std::string why;
    // The angle is valid and stands before the bad stop, so an angle still at 3 shows that nothing
    // is applied from a read that fails later.
    EXPECT_FALSE(JsonIO::fromText(R"({"angle": 9, "stops": [1, "x"]})", h, &why));
    EXPECT_EQ(h.angle, 3);
    EXPECT_THAT(why, testing::HasSubstr("/stops/1: expected a whole number"));
    EXPECT_FALSE(JsonIO::fromText("{", h, &why));
    EXPECT_THAT(why, testing::HasSubstr("not valid JSON"));
}

TEST(JsonIOTest, SerialiserCallbacksRunAroundWritingAndReading) {
    Tally t;
    t.count = 41;
    EXPECT_EQ(JsonIO::toJson(t)["text"], "41");
    Tally back;
    ASSERT_TRUE(JsonIO::fromText(R"({"text": "42"})", back));
    EXPECT_EQ(back.count, 42);
}

class JsonIOComponentTest : public testsupport::EngineTest {};

TEST_F(JsonIOComponentTest, ComponentsWriteTheirAuthoredFields) {
    auto* d = engine().createObject("D").addComponent<fixtures::Door>();
    d->speed = 9;
    d->mood = fixtures::Mood::cheerful;
    Json j = JsonIO::toJson(*d);
    EXPECT_EQ(j["speed"], 9);
    EXPECT_EQ(j["mood"], "cheerful");
    // A handle that points at nothing is written as null, not left out.
    EXPECT_TRUE(j["knob"].is_null());
    // Naming only some of the fields is enough for a read to succeed.
    ASSERT_TRUE(JsonIO::fromJson(Json{{"speed", 2}, {"label", "back"}}, *d));
    EXPECT_EQ(d->speed, 2);
    EXPECT_EQ(d->label, "back");
}

}  // namespace
