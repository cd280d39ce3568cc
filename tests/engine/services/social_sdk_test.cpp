#include "tests/support/engine_test.h"
