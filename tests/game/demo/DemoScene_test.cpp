// The demo scene, loaded from content/ and drawn headless by the offscreen
// backend, saved as a PNG and read back: the widgets, the fills, the labels
// and the lawn under the perspective camera are where their rectangles and
// the camera say. Positions come from the scene itself, so moving a widget
// in the scene does not break the test; removing one does.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/content/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/render/image_file.h"
#include "engine/render/offscreen_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/ui_rect.h"
#include "tests/support/engine_test.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

bool near(Color a, Color b, float tolerance = 3 / 255.0f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

// A screen rectangle in PNG pixels (y down).
struct PixelRect {
    float left, top, right, bottom;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

class DemoSceneTest : public testsupport::EngineTest {
  protected:
    DemoSceneTest() {
        auto backend = std::make_unique<OffscreenRenderBackend>(kWidth, kHeight);
        screen_ = backend.get();
        engine().system<RenderSystem>().setBackend(std::move(backend));
        dir_ = fs::temp_directory_path() / ("pl-demo-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    ~DemoSceneTest() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Loads the scene, runs a few frames, and reads the last one back from its PNG.
    void loadAndShoot() {
        // A developer scene: outside the build list, loaded by its path.
        ASSERT_TRUE(engine().scenes().loadScenePathNow("Scenes/Demo")) << testing::PrintToString(log().texts());
        step(3);
        const std::string file = (dir_ / "demo.png").string();
        ASSERT_TRUE(screen_->savePng(file));
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string error;
        ASSERT_TRUE(decodePng(bytes.str(), shot_, &error)) << error;
        ASSERT_EQ(shot_.width, kWidth);
        ASSERT_EQ(shot_.height, kHeight);
    }

    SceneObject& object(const char* name) {
        SceneObject* o = engine().find(name);
        if (!o) throw std::runtime_error(std::string("the demo scene has no object named ") + name);
        return *o;
    }
    template <class T>
    T& component(const char* name) {
        T* c = object(name).getComponent<T>();
        if (!c) throw std::runtime_error(std::string(name) + " has lost its component");
        return *c;
    }

    PixelRect rectOf(const char* name) {
        Vec3 c[4];
        UIRect::of(object(name)).worldCorners(c);
        return {c[0].x, kHeight - c[2].y, c[2].x, kHeight - c[0].y};
    }
    // The pixel at fractions of a rectangle, from its left and from its bottom.
    Color at(const PixelRect& r, float fx, float fy) const {
        return pixel(r.left + fx * r.width(), r.bottom - fy * r.height());
    }
    Color pixel(float x, float y) const {
        return shot_.pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    }
    int countInside(const PixelRect& r, Color colour, float tolerance) const {
        int n = 0;
        for (int y = static_cast<int>(r.top); y < static_cast<int>(r.bottom); ++y)
            for (int x = static_cast<int>(r.left); x < static_cast<int>(r.right); ++x)
                n += near(shot_.pixel(x, y), colour, tolerance);
        return n;
    }

    OffscreenRenderBackend* screen_ = nullptr;
    fs::path dir_;
    Texture shot_;
};

TEST_F(DemoSceneTest, LoadsWithoutComplaint) {
    loadAndShoot();
    EXPECT_TRUE(log().texts(LogLevel::Error).empty()) << testing::PrintToString(log().texts(LogLevel::Error));
    EXPECT_TRUE(log().texts(LogLevel::Warning).empty()) << testing::PrintToString(log().texts(LogLevel::Warning));
}

TEST_F(DemoSceneTest, ImagesShowTheirColourAndFillsStopWhereTheirAmountSays) {
    loadAndShoot();
    // The sliced image's face is white, so its middle is its colour.
    const Color sliced = component<Image>("SlicedImage").color();
    EXPECT_TRUE(near(at(rectOf("SlicedImage"), 0.5f, 0.5f), sliced))
        << testing::PrintToString(at(rectOf("SlicedImage"), 0.5f, 0.5f));
    EXPECT_TRUE(near(at(rectOf("SimpleImage"), 0.5f, 0.5f), Color::rgba8(0xff, 0xd1, 0x66)))
        << "the star's middle is its own yellow";

    const Image& bar = component<Image>("BarFill");
    ASSERT_EQ(bar.type(), Image::Type::Filled);
    ASSERT_EQ(bar.fillMethod(), Image::FillMethod::Horizontal);
    const PixelRect barRect = rectOf("BarFill");
    const float amount = bar.fillAmount();
    ASSERT_GT(amount, 0.2f);
    ASSERT_LT(amount, 0.8f);
    EXPECT_TRUE(near(at(barRect, amount - 0.1f, 0.5f), bar.color())) << "inside the filled part";
    EXPECT_FALSE(near(at(barRect, amount + 0.1f, 0.5f), bar.color(), 40 / 255.0f)) << "past the fill";

    // The radial fill turns clockwise from the top; the middle of the disc is
    // covered by a hole, so sample the ring between the hole and the rim.
    const Image& dial = component<Image>("RadialFill");
    ASSERT_EQ(dial.fillMethod(), Image::FillMethod::Radial360);
    ASSERT_EQ(dial.fillOrigin(), 2);
    ASSERT_TRUE(dial.fillClockwise());
    const PixelRect d = rectOf("RadialFill");
    auto onRing = [&](float turn) {
        const float angle = turn * 2 * kPi, radius = 0.4f * d.width();
        return pixel((d.left + d.right) / 2 + radius * std::sin(angle),
                     (d.top + d.bottom) / 2 - radius * std::cos(angle));
    };
    const float turned = dial.fillAmount();
    EXPECT_TRUE(near(onRing(turned * 0.5f), dial.color())) << "halfway round the filled part";
    EXPECT_TRUE(near(onRing(turned - 0.05f), dial.color())) << "just before the fill ends";
    EXPECT_FALSE(near(onRing(turned + 0.05f), dial.color(), 40 / 255.0f)) << "just after it ends";
    EXPECT_FALSE(near(onRing((turned + 1) * 0.5f), dial.color(), 40 / 255.0f)) << "in the middle of the gap";
}

TEST_F(DemoSceneTest, EveryLabelDrawsItsText) {
    loadAndShoot();
    for (const char* name : {"PlainText", "TextMesh", "Label"}) {
        SCOPED_TRACE(name);
        const TextGraphic& label = component<TextGraphic>(name);
        ASSERT_FALSE(label.text().empty());
        // Antialiased glyphs: count the pixels of full ink only.
        EXPECT_GT(countInside(rectOf(name), label.color(), 4 / 255.0f), 300);
    }
    // The white counted inside the button is its label, not its face.
    const PixelRect button = rectOf("Button");
    EXPECT_FALSE(near(at(button, 0.1f, 0.5f), component<TextGraphic>("Label").color(), 40 / 255.0f));
}

TEST_F(DemoSceneTest, TheLawnIsSeenInPerspective) {
    loadAndShoot();
    const Camera& cam = component<Camera>("Main Camera");
    ASSERT_EQ(cam.projection, Camera::Projection::Perspective);
    const Color sand = Color::rgba8(0xea, 0xd6, 0xa6);
    // The path runs along the middle of the lawn, 1.6 units wide. Its width
    // on the screen, row by row, shrinks with the distance as the camera
    // projects it.
    auto widthOnScreen = [&](float z) {
        Vec3 left = cam.worldToScreenPoint({-0.8f, 0, z}), right = cam.worldToScreenPoint({0.8f, 0, z});
        const float y = kHeight - left.y;
        // Scan outwards from either side of the stepping stones in the middle.
        float l = cam.worldToScreenPoint({-0.45f, 0, z}).x, r = cam.worldToScreenPoint({0.45f, 0, z}).x;
        EXPECT_TRUE(near(pixel(l, y), sand, 12 / 255.0f) && near(pixel(r, y), sand, 12 / 255.0f)) << "at z = " << z;
        while (l > 0 && near(pixel(l - 1, y), sand, 12 / 255.0f)) --l;
        while (r < kWidth - 1 && near(pixel(r + 1, y), sand, 12 / 255.0f)) ++r;
        EXPECT_NEAR(r - l, right.x - left.x, 6) << "at z = " << z;
        return r - l;
    };
    const float nearWidth = widthOnScreen(0.5f), farWidth = widthOnScreen(8);
    EXPECT_GT(nearWidth, 2 * farWidth);
    // And beside the path, the lawn's grass.
    Vec3 grass = cam.worldToScreenPoint({1.5f, 0, 1.5f});
    Color g = pixel(grass.x, kHeight - grass.y);
    EXPECT_GT(g.g, g.r + 0.1f);
    EXPECT_GT(g.g, g.b + 0.2f);
}

}  // namespace
