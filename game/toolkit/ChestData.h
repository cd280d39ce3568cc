#pragma once
// A declared data asset without fields; nothing reads it.

struct ChestData {};
