#include <gtest/gtest.h>
#include "engine/audio/audio_clip.h"
TEST(X, Y) {}
