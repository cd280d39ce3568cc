/*
 * Registers only the text field for serialisation and converts between it and the number, with
 * unreadable text becoming zero.
 */
#include "game/toolkit/SerializableDecimal.h"

#include "engine/content/reflection.h"

ENGINE_REFLECT_RECORD(SerializableDecimal) {
    type.field("data", &SerializableDecimal::data);
}

void SerializableDecimal::onBeforeSerialize() {
    data = value.ToString();
}

void SerializableDecimal::onAfterDeserialize() {
    Decimal read;
    value = !data.empty() && Decimal::TryParse(data, read) ? read : Decimal();
}
