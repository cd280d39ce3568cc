/*
 * Registers the fixture types with the reflection system, giving each the name and the field names
 * that the tests' JSON uses. A member takes part in reading and writing only if it is listed here,
 * so a new fixture field needs a line of its own.
 */
#include "tests/engine/content/reflected_fixtures.h"

#include "engine/content/reflection.h"

using namespace fixtures;

// Moods are written by name, so the gaps in their numbers don't show in the JSON.
ENGINE_REFLECT_ENUM_AS(Mood, "Mood", {{"calm", Mood::calm}, {"cheerful", Mood::cheerful}, {"grumpy", Mood::grumpy}});

ENGINE_REFLECT_RECORD_AS(Hinge, "Hinge") {
    type.field("angle", &Hinge::angle);
    type.field("stops", &Hinge::stops);
}

ENGINE_REFLECT_RECORD_AS(Palette, "Palette") {
    type.field("name", &Palette::name);
    type.field("colors", &Palette::colors);
}

// `knobNameAtAwake` and `calls` are left out, being records of what happened, not authored data.
ENGINE_REFLECT_COMPONENT_AS(Door, "Door") {
    type.field("speed", &Door::speed);
    type.field("weight", &Door::weight);
    type.field("locked", &Door::locked);
    type.field("label", &Door::label);
    type.field("mood", &Door::mood);
    type.field("offset", &Door::offset);
    type.field("tint", &Door::tint);
    type.field("hinge", &Door::hinge);
    type.field("spares", &Door::spares);
    type.field("knob", &Door::knob);
    type.field("onOpen", &Door::onOpen);
    type.field("palette", &Door::palette);
    type.method("Open", &Door::Open);
    type.method("OpenBy", &Door::OpenBy);
    type.method("Say", &Door::Say);
}

ENGINE_REFLECT_COMPONENT_AS(Crate, "Crate") {
    type.field("contents", &Crate::contents);
}

ENGINE_REFLECT_COMPONENT_AS(Bell, "Bell") {
    type.field("door", &Bell::door);
    type.method("Ring", &Bell::Ring);
}
