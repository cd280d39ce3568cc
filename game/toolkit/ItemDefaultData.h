#pragma once
// A declared record without fields; nothing reads it.

struct ItemDefaultData {};
