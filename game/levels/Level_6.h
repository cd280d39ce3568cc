#pragma once
// Level 6: the script of Level 5 with its own content.

#include "game/levels/Level_5.h"

class Level_6 : public Level_5 {};
