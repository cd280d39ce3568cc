/*
 * Tests writing and reading PNG images: round trips through memory and disk, bytes that cannot be
 * decoded, and places that cannot be written to. Textures are filled with known bytes, encoded or
 * saved, and decoded again for comparison, with readAll() and tempFile() handling the files on
 * disk. The same encoder also supplies the data for loading textures as assets, and the offscreen
 * backend is checked by saving a frame it has drawn.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/content/resources.h"
#include "engine/render/image_file.h"
#include "engine/render/offscreen_backend.h"
#include "tests/support/engine_test.h"
#include "tests/support/planted_files.h"

using namespace engine;

namespace {

// Binary mode keeps line-end bytes in the image as they are. A file that cannot be opened reads as
// an empty string, which then fails in the decoder.
std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The running test's name is part of the path, so tests do not overwrite each other's files. It
// can only be called while a test is running, since there is no current test info otherwise.
std::string tempFile(const std::string& name) {
    return testing::TempDir() + "render_" + testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
}

class ImageFileTest : public testsupport::EngineTest {};

TEST_F(ImageFileTest, APngSavedAndReadBackHasTheSamePixels) {
    Texture t = Texture::filled(7, 5);
    // 37 is odd, so the 140 bytes (11, 48, 85, ...) are all different, and a swapped channel, row
    // or column cannot go unnoticed. Alpha varies as well, so colours must be kept even where a
    // pixel is nearly transparent.
    for (std::size_t i = 0; i < t.rgba.size(); ++i) t.rgba[i] = static_cast<std::uint8_t>((i * 37 + 11) % 256);
    const std::string file = tempFile("pixels.png");
    ASSERT_TRUE(savePng(t, file));
    Texture back;
    std::string error;
    ASSERT_TRUE(decodePng(readAll(file), back, &error)) << error;
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.rgba, t.rgba);
    std::remove(file.c_str());
}

TEST_F(ImageFileTest, ACoverageTextureSavesAsWhiteWithItsAlpha) {
    Texture t = Texture::coverage(6, 3);
    // Coverage holds one byte a pixel, 18 here, against four once decoded.
    for (std::size_t i = 0; i < t.rgba.size(); ++i) t.rgba[i] = static_cast<std::uint8_t>((i * 45 + 7) % 256);
    Texture back;
    std::string error;
    ASSERT_TRUE(decodePng(encodePng(t), back, &error)) << error;
    ASSERT_EQ(back.format, PixelFormat::RGBA8);
    // Stops the test here if the size is off, as the loop below indexes the decoded bytes by it.
    ASSERT_EQ(back.rgba.size(), t.rgba.size() * 4);
    for (std::size_t i = 0; i < t.rgba.size(); ++i) {
        const std::uint8_t expected[4] = {255, 255, 255, t.rgba[i]};
        ASSERT_TRUE(std::equal(expected, expected + 4, &back.rgba[i * 4])) << "pixel " << i;
    }
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) EXPECT_EQ(back.pixel(x, y), t.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(t.pixel(6, 0), (Color{0, 0, 0, 0})) << "outside";
    // 17 bytes for 6 x 3 pixels: the encoder must notice and return nothing instead of reading
    // past the end.
    Texture cut = t;
    cut.rgba.pop_back();
    EXPECT_TRUE(encodePng(cut).empty()) << "fewer bytes than pixels";
}

TEST_F(ImageFileTest, BytesThatAreNotAPngSayWhy) {
    Texture t;
    std::string error;
    EXPECT_FALSE(decodePng("GIF89a....", t, &error));
    EXPECT_THAT(error, testing::HasSubstr("not a PNG"));
    std::string png = encodePng(Texture::filled(4, 4, {1, 0, 0, 1}));
    // The first half still begins with a valid signature, so this gets past the "not a PNG" check
    // and fails in decoding, with another message.
    EXPECT_FALSE(decodePng(png.substr(0, png.size() / 2), t, &error));
    EXPECT_THAT(error, testing::HasSubstr("cannot be decoded"));
    // Neither failure may leave a half-filled texture behind.
    EXPECT_EQ(t.width, 0);
}

TEST_F(ImageFileTest, SavingWhereNoFolderExistsFailsWithAnError) {
    EXPECT_FALSE(savePng(Texture::filled(2, 2), "/nonexistent-folder/x/shot.png"));
    EXPECT_EQ(log().countContaining("Cannot write '/nonexistent-folder/x/shot.png'"), 1);
    // A texture without pixels cannot be saved either, even where the path is fine.
    EXPECT_FALSE(savePng(Texture{}, tempFile("empty.png")));
}

// A screenshot asked for at a device, a FIFO or a link: refused, the thing
// left as it was (as root a rename over a device node would replace it).
class PlantedScreenshotTest : public ImageFileTest, public testing::WithParamInterface<testsupport::PlantedCase> {};

TEST_P(PlantedScreenshotTest, IsNotSavedOverIt) {
    const std::filesystem::path folder = tempFile("planted");
    std::filesystem::remove_all(folder);
    // The name of a parameterised test contains a slash, so tempFile() gives a path with an extra
    // folder level, and the parents have to be made too.
    std::filesystem::create_directories(folder);
    const std::filesystem::path shot = folder / "shot.png", outside = folder / "outside";
    // Not every system or user can make each kind of file, so such a case is skipped, not failed.
    if (!testsupport::plant(GetParam().what, shot, outside)) GTEST_SKIP() << "cannot make one here";
    EXPECT_FALSE(savePng(Texture::filled(2, 2), shot.string()));
    EXPECT_EQ(log().countContaining("Cannot write '" + shot.string() + "': " + "it is a"), 1);
    EXPECT_EQ(log().countContaining(GetParam().said), 1);
    // A refusal alone is not enough: what was planted must also be untouched.
    EXPECT_TRUE(testsupport::stillAsPlanted(GetParam().what, shot, outside));
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedScreenshotTest, testing::ValuesIn(testsupport::plantedCases()),
                         testsupport::plantedName);

TEST_F(ImageFileTest, ImagesLoadAsTextureAssets) {
    engine().resources().addFile("Images/red.png", encodePng(Texture::filled(3, 2, {1, 0, 0, 1})));
    // The path is given without its extension, and the loader finds the .png.
    Asset<Texture> red = Resources::load<Texture>("Images/red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->width, 3);
    EXPECT_EQ(red->pixel(2, 1), (Color{1, 0, 0, 1}));
    EXPECT_EQ(red->pixel(3, 1), (Color{0, 0, 0, 0})) << "outside";
}

TEST_F(ImageFileTest, TheOffscreenBackendSavesItsLastFrame) {
    OffscreenRenderBackend backend(8, 6);
    DrawList list;
    // Covers pixels 2 and 3 both ways, so (3, 3) is its last pixel, while (0, 0) shows the colour
    // passed to present().
    list.addRect(2, 2, 2, 2, {0, 1, 0, 1});
    backend.present(list, {0, 0, 1, 1});
    const std::string file = tempFile("frame.png");
    ASSERT_TRUE(backend.savePng(file));
    Texture back;
    ASSERT_TRUE(decodePng(readAll(file), back));
    EXPECT_EQ(back.pixel(0, 0), (Color{0, 0, 1, 1}));
    EXPECT_EQ(back.pixel(3, 3), (Color{0, 1, 0, 1}));
    std::remove(file.c_str());
}

}  // namespace
