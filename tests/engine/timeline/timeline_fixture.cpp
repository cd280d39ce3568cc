/*
 * Builds in-memory sprites and timelines for the timeline tests and logs the signals they raise:
 * listen() turns each one into a text in fired, which the tests compare.
 */
#include "tests/engine/timeline/timeline_fixture.h"

namespace timelinetest {

using namespace engine;

namespace {
const char kOnePixelPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00"
    "\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x00\x05\x00\x01\xff"
    "\x89\x99\x3d\x1d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
}  // namespace

void addSprites(Engine& engine, const std::vector<std::string>& names) {
    // The bytes contain zeros, so the length is given explicitly; minus 1 drops the literal's
    // closing null.
    for (const auto& n : names)
        engine.resources().addFile("Sprites/" + n + ".png", std::string(kOnePixelPng, sizeof kOnePixelPng - 1));
}

TimelineTest::TimelineTest()
    : level(engine().createObject("Level")),
      player(level.addComponent<TimelinePlayer>()),
      receiver(level.addComponent<SignalReceiver>()) {}

Asset<TimelineAsset> TimelineTest::timeline(const std::string& json) {
    // A new path on each call, because tests tell clips apart by path.
    auto a = makeTimelineAsset(engine(), "Timelines/test" + std::to_string(made_++), json);
    EXPECT_TRUE(a) << testing::PrintToString(log().texts());
    return a;
}

void TimelineTest::listen(std::initializer_list<const char*> signals) {
    for (const char* s : signals) {
        // Copied so that the action owns its name.
        std::string name = s;
        receiver->add(name, [this, name] { fired.push_back(name + "@" + std::to_string(frame())); });
    }
}

}  // namespace timelinetest
