#pragma once
// Shared set-up for the render tests: a fresh engine whose render system has
// a portrait screen, and helpers for cameras and sprites made in code.

#include <memory>
#include <string>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/engine_test.h"

namespace rendertest {

class RenderTest : public testsupport::EngineTest {
  protected:
    RenderTest() { renderSystem().setBackend(std::make_unique<engine::NullRenderBackend>(1080, 1920)); }

    engine::RenderSystem& renderSystem() { return engine().system<engine::RenderSystem>(); }

    // A camera at `position` looking along +z.
    engine::Camera& makeCamera(engine::Camera::Projection projection, engine::Vec3 position = {0, 0, -10},
                               const char* name = "Camera") {
        engine::SceneObject& o = engine().createObject(name);
        o.transform().setPosition(position);
        auto* c = o.addComponent<engine::Camera>();
        c->projection = projection;
        return *c;
    }

    // A sprite of one colour, `pixels` square, 100 pixels per unit.
    static engine::Asset<engine::Sprite> solidSprite(engine::Color color, int pixels = 100) {
        auto s = std::make_shared<engine::Sprite>();
        s->texture = std::make_shared<engine::Texture>(engine::Texture::filled(pixels, pixels, color));
        s->width = s->height = static_cast<float>(pixels);
        return engine::Asset<engine::Sprite>(s, "code/solid");
    }

    engine::SpriteRenderer& makeSprite(const char* name, engine::Vec3 position, engine::Color color, int order = 0) {
        engine::SceneObject& o = engine().createObject(name);
        o.transform().setPosition(position);
        auto* r = o.addComponent<engine::SpriteRenderer>();
        r->setSprite(solidSprite({1, 1, 1, 1}));
        r->setColor(color);
        r->setSortingOrder(order);
        return *r;
    }
};

}  // namespace rendertest
