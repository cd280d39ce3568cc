/*
 * Checks the vertices of a flat grid centred on its object, numbered row by row along x. Vertex
 * positions follow from the width, depth, columns and rows fields at the time they are asked for,
 * so the tests change fields and read the vertices again. A count that cannot be built gives an
 * empty grid, and fields can also be filled from a JSON template.
 */
#include <gmock/gmock.h>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/mesh/grid_mesh.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class GridMeshTest : public testsupport::EngineTest {};

TEST_F(GridMeshTest, DefaultGridHasItsCornersAtZeroTenAndOneHundredTen) {
    GridMesh* mesh = engine().createObject("Plane").addComponent<GridMesh>();
    ASSERT_EQ(mesh->vertexCount(), 121);
    std::vector<Vec3> v = mesh->vertices();
    ASSERT_EQ(v.size(), 121u);
    EXPECT_EQ(v[0], Vec3(-5, 0, -5));
    EXPECT_EQ(v[10], Vec3(5, 0, -5));
    EXPECT_EQ(v[110], Vec3(-5, 0, 5));
    EXPECT_EQ(v[120], Vec3(5, 0, 5));
    // With 11 columns, index 12 is row 1, column 1: one unit in from the corner at (-5, -5) on
    // both axes.
    EXPECT_EQ(v[12], Vec3(-4, 0, -4)) << "row by row along x";
    for (const Vec3& p : v) EXPECT_EQ(p.y, 0.0f) << "the grid is flat";
}

TEST_F(GridMeshTest, SizeAndCountsShapeTheGrid) {
    GridMesh* mesh = engine().createObject("Strip").addComponent<GridMesh>();
    mesh->width = 4;
    mesh->depth = 2;
    mesh->columns = 3;
    mesh->rows = 2;
    // Three columns over a width of 4 are 4 / (3 - 1) = 2 apart.
    EXPECT_THAT(mesh->vertices(), testing::ElementsAre(Vec3(-2, 0, -1), Vec3(0, 0, -1), Vec3(2, 0, -1), Vec3(-2, 0, 1),
                                                       Vec3(0, 0, 1), Vec3(2, 0, 1)));
    mesh->columns = 1;
    mesh->rows = 1;
    // A single column or row has no neighbour to be spaced from and sits in the middle.
    EXPECT_THAT(mesh->vertices(), testing::ElementsAre(Vec3(0, 0, 0)));
}

TEST_F(GridMeshTest, AnImpossibleSizeIsEmptyAndReported) {
    SceneObject& o = engine().createObject("Bad");
    // Inactive while the component is added, so the bad count is in place before activation, when
    // it is reported.
    o.setActive(false);
    GridMesh* mesh = o.addComponent<GridMesh>();
    mesh->columns = 0;
    o.setActive(true);
    EXPECT_EQ(mesh->vertexCount(), 0);
    EXPECT_TRUE(mesh->vertices().empty());
    EXPECT_EQ(log().countContaining("Bad (SceneObject): GridMesh has 0 x 11 vertices"), 1);
    // Too many is refused as well as too few: 2000 x 11 gives no vertices at all.
    mesh->columns = 2000;
    EXPECT_EQ(mesh->vertexCount(), 0);
    EXPECT_THROW(mesh->vertex(0), testsupport::AssertionFailed);
}

TEST_F(GridMeshTest, TemplatesSetItsFields) {
    engine().resources().addFile(
        "Prefabs/Floor.json",
        R"({"name": "Floor", "components": [{"type": "GridMesh", "fields": {"columns": 2, "rows": 3, "width": 1}}]})");
    SceneObject* floor = engine().resources().instantiate("Prefabs/Floor");
    ASSERT_NE(floor, nullptr);
    auto* mesh = floor->getComponent<GridMesh>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount(), 6);
    // The template leaves depth out, so it keeps its default of 10 and z starts at -5. Two columns
    // over a width of 1 lie at -0.5 and 0.5.
    EXPECT_EQ(mesh->vertex(1), Vec3(0.5f, 0, -5));
}

}  // namespace
