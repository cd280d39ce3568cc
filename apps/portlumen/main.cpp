// For now the engine's demo: a headless run that prints what it did.
#include <cstdio>

#include "engine/core/component.h"
#include "engine/core/engine.h"

int main() {
    engine::Engine e;
    engine::Log::info("Port Lumen engine demo");
    e.stepFrames(3);
    return 0;
}
