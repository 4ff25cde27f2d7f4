/*
 * Checks how FBXScene reads a parsed node tree: the up axis, the object links, local transforms,
 * rotations and triangle meshes. Most trees are written by hand as FBXNode values, so the tests do
 * not depend on a file format; one goes through FBXReader to show that text input gives the same
 * links. The mesh tests use geometry() for the two lists a mesh needs and compare the triangle
 * indices, and the last one passes its mesh on to meshGeometry for normals.
 */
#include "media/formats/FBXError.h"
#include "media/formats/FBXReader.h"
#include "media/formats/FBXScene.h"
#include "media/scene/SceneGraph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

std::int64_t integer(std::int64_t value)
{
    return value;
}

// A row of a property table: the name, three more texts, then the numbers. The name is repeated in
// the second place, so these rows do not carry a real type there.
FBXNode entry(const QString& name, std::vector<FBXValue> numbers)
{
    std::vector<FBXValue> props{name, name, QString(), QString("A")};
    props.insert(props.end(), numbers.begin(), numbers.end());
    return {"P", props, {}};
}

// Wraps the rows in the two levels, GlobalSettings and Properties70, under which upAxis looks for
// them.
std::vector<FBXNode> settings(std::vector<FBXNode> entries)
{
    return {{"GlobalSettings", {}, {{"Properties70", {}, entries}}}};
}

TEST(FBXSceneTest, UpAxisDefaultsToOne)
{
    struct Case {
        std::vector<FBXNode> topLevel;
        std::int64_t axis;
    };
    // Falls back to 1 when the table, the row or its number is missing, and when the number is NaN
    // or too large for an integer, like 1e30. With two rows, 2.0 and then 1, the first gives the
    // answer 2; localTransform below takes the last row instead.
    const Case cases[] = {
        {{}, 1},
        {settings({}), 1},
        {settings({{"P", {QString("UpAxis"), QString("int"), QString("Integer"), QString()}, {}}}), 1},
        {settings({entry("UpAxis", {integer(2)})}), 2},
        {settings({entry("UpAxis", {2.0}), entry("UpAxis", {integer(1)})}), 2},
        {settings({entry("UpAxis", {NAN})}), 1},
        {settings({entry("UpAxis", {1e30})}), 1},
    };
    for (size_t at = 0; at < std::size(cases); ++at)
        EXPECT_EQ(FBXScene::upAxis(cases[at].topLevel), cases[at].axis) << at;
}

TEST(FBXSceneTest, ConnectionsAreTheObjectLinks)
{
    // Kept are the "OO" rows with two ids, each an integer or a text, under either node name.
    // Dropped are the "OP" row, the row whose ids are doubles and the one with a single id.
    // Integer ids are turned into text, so 10 becomes "10" and both forms of id compare alike.
    const std::vector<FBXNode> topLevel{{"Connections", {}, {
        {"C", {QString("OO"), integer(10), integer(20)}, {}},
        {"C", {QString("OP"), integer(11), integer(20), QString("Lcl Translation")}, {}},
        {"C", {QString("OO"), 1.0, 2.0}, {}},
        {"C", {QString("OO"), integer(12)}, {}},
        {"Connect", {QString("OO"), QString("Model::Cube"), QString("Model::Scene")}, {}},
        {"C", {QString("OO"), integer(-3), QString("0")}, {}},
    }}};
    EXPECT_EQ(FBXScene::connections(topLevel),
              (std::vector<FBXScene::Link>{{"10", "20"}, {"Model::Cube", "Model::Scene"}, {"-3", "0"}}));
}

TEST(FBXSceneTest, TextLinksComeThroughTheReader)
{
    // The Objects node is empty, but the reader needs it as the marker that the text is FBX.
    const auto topLevel = FBXReader::parse("Objects:  {\n}\nConnections:  {\n"
                                           "\tConnect: \"OO\", \"Model::Cube\", \"Model::Scene\"\n}\n");
    EXPECT_EQ(FBXScene::connections(topLevel), (std::vector<FBXScene::Link>{{"Model::Cube", "Model::Scene"}}));
}

TEST(FBXSceneTest, LocalTransformTakesTheLastEntryOfEachName)
{
    // The second translation replaces the first, giving 0, 0, -10. The scaling row has only two
    // numbers, so it is passed over whole and the default of 1, 1, 1 stays.
    const std::vector<FBXNode> model{{"Properties70", {}, {
        entry("Lcl Translation", {integer(1), integer(2), integer(3)}),
        entry("Lcl Translation", {integer(0), integer(0), integer(-10)}),
        entry("Lcl Rotation", {90.0, 0.0, 45.5}),
        entry("PreRotation", {integer(-90), integer(0), integer(0)}),
        entry("Lcl Scaling", {integer(2), integer(3)}),
    }}};
    const FBXScene::LocalTransform transform = FBXScene::localTransform(model);
    EXPECT_EQ(transform.translation, (FBXScene::Vector{0, 0, -10}));
    EXPECT_EQ(transform.rotation, (FBXScene::Vector{90, 0, 45.5}));
    EXPECT_EQ(transform.preRotation, (FBXScene::Vector{-90, 0, 0}));
    EXPECT_EQ(transform.scaling, (FBXScene::Vector{1, 1, 1})) << "two numbers are not a scaling";
}

TEST(FBXSceneTest, PropertyTableOfOlderFilesAndWithTextsSkipped)
{
    // The table has another name here, its rows are called "Property", and three texts come before
    // the numbers instead of four. A row that does not start with a text name is skipped, and so
    // is a row with another node name.
    const std::vector<FBXNode> model{{"Properties60", {}, {
        {"Property", {QString("Lcl Scaling"), QString("Vector"), QString(""), integer(2), 2.5, integer(4)}, {}},
        {"Property", {integer(7)}, {}},
        {"Other", {QString("x")}, {}},
    }}};
    EXPECT_EQ(FBXScene::properties(model), (std::vector<FBXScene::Property>{{"Lcl Scaling", {2, 2.5, 4}}}));
}

// Compares with a tolerance because QVector3D and QQuaternion hold floats, and turns by 90 degrees
// leave small remainders instead of exact zeros.
void expectNear(QVector3D actual, QVector3D expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6f);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6f);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-6f);
}

TEST(FBXSceneTest, RotationTurnsAboutXThenYThenZ)
{
    // A quaternion holds half the angle, so a turn of 90 degrees about X has x = sin 45° and
    // scalar = cos 45°, both about 0.7071.
    const QQuaternion aboutX = FBXScene::rotation({90, 0, 0});
    EXPECT_NEAR(aboutX.x(), std::sin(M_PI / 4), 1e-6);
    EXPECT_NEAR(aboutX.y(), 0, 1e-7);
    EXPECT_NEAR(aboutX.z(), 0, 1e-7);
    EXPECT_NEAR(aboutX.scalar(), std::cos(M_PI / 4), 1e-6);
    expectNear(FBXScene::rotation({0, 0, 90}).rotatedVector({1, 0, 0}), {0, 1, 0});
    // +Y turned about X onto +Z stays there under the turn about Z; the
    // other order would have taken it to −X first.
    expectNear(FBXScene::rotation({90, 0, 90}).rotatedVector({0, 1, 0}), {0, 0, 1});
    // +X turned about Y lands on -Z, and the turn about Z leaves it there. In the other order it
    // would go to +Y first and stay there.
    expectNear(FBXScene::rotation({0, 90, 90}).rotatedVector({1, 0, 0}), {0, 0, -1});
}

// Takes the property list of each node, so a caller can pass one array property, as binary files
// have, or one scalar property per number.
std::vector<FBXNode> geometry(std::vector<FBXValue> vertices, std::vector<FBXValue> indices)
{
    return {{"Vertices", std::move(vertices), {}}, {"PolygonVertexIndex", std::move(indices), {}}};
}

// The first corners of a unit square in the plane z = 0, three numbers each. `corners` may be 0 to
// 4.
std::vector<double> square(int corners)
{
    const std::vector<double> all{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    return {all.begin(), all.begin() + 3 * corners};
}

TEST(FBXSceneTest, PolygonIndexListsBecomeFans)
{
    struct Case {
        const char* what;
        std::vector<double> vertices;
        std::vector<std::int64_t> indices;
        std::vector<std::uint32_t> triangles;  // empty: no mesh
    };
    // A negative index closes its polygon and stands for -index - 1, so -3 is position 2. A quad
    // 0, 1, 2, -4 fans out from its first corner into 0, 1, 2 and 0, 2, 3. One bad index drops the
    // whole polygon: in 0, -8 the second corner is 7, beyond the four positions, yet the polygon
    // after it is kept. Ten numbers make three positions, so -4, position 3, is out of range
    // there.
    const Case cases[] = {
        {"one triangle", square(3), {0, 1, -3}, {0, 1, 2}},
        {"a quad", square(4), {0, 1, 2, -4}, {0, 1, 2, 0, 2, 3}},
        {"two polygons", square(4), {3, 1, -3, 0, 1, -4}, {3, 1, 2, 0, 1, 3}},
        {"an index beyond the positions drops its polygon", square(3), {0, 7, 1, -3}, {}},
        {"a polygon after a dropped one", square(4), {0, -8, 1, 2, -4}, {1, 2, 3}},
        {"no closing index", square(3), {0, 1, 2}, {}},
        {"an unclosed tail", square(4), {0, 1, -3, 2, 3}, {0, 1, 2}},
        {"a line", square(3), {0, -2}, {}},
        {"eight numbers", {0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, -3}, {}},
        {"a trailing number", {0, 0, 0, 1, 0, 0, 0, 1, 0, 9}, {0, 1, -4}, {}},
        {"no indices", square(3), {}, {}},
    };
    for (const Case& c : cases) {
        const auto mesh = FBXScene::mesh(geometry({c.vertices}, {c.indices}));
        if (c.triangles.empty()) {
            EXPECT_FALSE(mesh) << c.what;
            continue;
        }
        ASSERT_TRUE(mesh) << c.what;
        EXPECT_EQ(mesh->triangles, c.triangles) << c.what;
        // Positions that no triangle uses are kept, so the indices need no renumbering: the
        // unclosed tail leaves one triangle and still four positions.
        EXPECT_EQ(mesh->positions.size(), c.vertices.size() / 3) << c.what;
    }
}

TEST(FBXSceneTest, NumbersAndIndicesFromScalarLists)
{
    // A text file's lists: numbers one property each, doubles truncated.
    const auto mesh = FBXScene::mesh(geometry({integer(0), integer(0), integer(0), 1.5, 0.0, 0.0, 0.0, 2.0, 0.0},
                                              {0.0, 1.9, -3.0}));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->triangles, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh->positions[1], QVector3D(1.5f, 0, 0));
    // Doubles are cut towards zero, so -2.5 gives -2. A value that fits no integer becomes
    // kNoIndex and keeps its place in the list, while doubles() leaves a text out altogether.
    EXPECT_EQ(FBXScene::ints({std::vector<double>{NAN, -2.5, 1e300}}),
              (std::vector<std::int64_t>{FBXScene::kNoIndex, -2, FBXScene::kNoIndex}));
    EXPECT_EQ(FBXScene::doubles({std::vector<std::int64_t>{3, -1}}), (std::vector<double>{3, -1}));
    EXPECT_EQ(FBXScene::doubles({integer(1), QString("x"), 2.5}), (std::vector<double>{1, 2.5}));
}

TEST(FBXSceneTest, MeshOverTheTriangleLimitIsRefused)
{
    // Two quads make four triangles. A limit of 4 still allows them, with 4 * 3 = 12 indices, and
    // a limit of 3 throws.
    const auto quads = geometry({square(4)}, {std::vector<std::int64_t>{0, 1, 2, -4, 0, 1, 2, -4}});
    EXPECT_EQ(FBXScene::mesh(quads, 4)->triangles.size(), 12u);
    try {
        FBXScene::mesh(quads, 3);
        ADD_FAILURE() << "built";
    } catch (const FBXError& error) {
        EXPECT_EQ(error.kind(), FBXError::Kind::tooLarge);
        EXPECT_EQ(error.message(), "FBX file is too large for the preview (more than 3 triangles)");
    }
}

TEST(FBXSceneTest, DegenerateTrianglesGiveUpNormals)
{
    // Three equal positions, and a fourth vertex on a proper triangle.
    const auto mesh = FBXScene::mesh(geometry({std::vector<double>{1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0, 3, 0, 0, 2, 0, 1}},
                                              {std::vector<std::int64_t>{0, 1, -3, 3, 4, -6}}));
    ASSERT_TRUE(mesh);
    const auto built = meshGeometry(mesh->positions, mesh->triangles);
    // Normals are packed three floats to a vertex. A triangle without area has no direction of its
    // own, so its corners get +Y.
    for (int vertex = 0; vertex < 3; ++vertex)
        expectNear({built->normals[3 * vertex], built->normals[3 * vertex + 1], built->normals[3 * vertex + 2]},
                   {0, 1, 0});
    // The edges (1, 0, 0) and (0, 0, 1) have the cross product (0, -1, 0). It points opposite to
    // the fallback, so the two cannot be confused.
    expectNear({built->normals[9], built->normals[10], built->normals[11]}, {0, -1, 0});
}

} // namespace
} // namespace tarnwick
