/*
 * Checks how Maya ASCII text becomes a scene graph. Most tests write a few createNode statements,
 * send them through build(), which parses the text and hands the result to MayaScene::build, and
 * then look below the single "maya" node that mayaNode() fetches. Others call
 * MayaScene::orientation and MayaScene::meshArrays directly on values made by hand; for big meshes
 * oneWalk() works out the expected arrays a second way. The last test takes the same cube through
 * a file and loadScene.
 */
#include "media/formats/FBXError.h"
#include "media/formats/MayaAscii.h"
#include "media/scene/MayaSceneBuilder.h"
#include "media/scene/SceneLoader.h"
#include "platform/files/NativePath.h"

#include "support/MayaFaces.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

namespace tarnwick {
namespace {

using test::faces;

// A cube of 8 vertices, 12 edges and six four-sided faces.
const QByteArray kCubeData =
    "\tsetAttr -s 8 \".vt[0:7]\" -0.5 -0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 -0.5 "
    "-0.5 -0.5 -0.5 0.5 -0.5 -0.5;\n"
    "\tsetAttr -s 12 \".ed[0:11]\" 0 1 0 2 3 0 4 5 0 6 7 0 0 2 0 1 3 0 2 4 0 3 5 0 4 6 0 5 7 0 6 0 0 7 1 0;\n"
    "\tsetAttr -s 6 -ch 24 \".fc[0:5]\" -type \"polyFaces\" f 4 0 5 -2 -5 f 4 1 7 -3 -6 f 4 2 9 -4 -8 "
    "f 4 3 11 -1 -10 f 4 -12 -10 -8 -6 f 4 10 4 6 8;\n";

// A setAttr line belongs to the node created last, so the order of the pieces matters: extra
// stands before the mesh is created and sets the transform, while kCubeData follows and fills the
// shape.
QByteArray cube(const QByteArray& transform = "pCube1", const QByteArray& extra = {})
{
    return "createNode transform -n \"" + transform + "\";\n" + extra + "createNode mesh -n \"" + transform
        + "Shape\" -p \"" + transform + "\";\n" + kCubeData;
}

SceneGraph build(const QByteArray& text)
{
    return MayaScene::build(MayaAscii::read(text, QUrl()));
}

// The result refers into the scene passed in, so callers keep that scene in a variable for as long
// as they use the node.
const SceneNode& mayaNode(const SceneGraph& scene)
{
    EXPECT_EQ(scene.root.children.size(), 1u);
    EXPECT_EQ(scene.root.children.at(0).name, "maya");
    return scene.root.children.at(0);
}

TEST(MayaSceneBuilderTest, CubeUnderItsTransform)
{
    const SceneGraph scene = build(cube("pCube1", "\tsetAttr \".t\" 1 2 3;\n"));
    const SceneNode& maya = mayaNode(scene);
    ASSERT_EQ(maya.children.size(), 1u);
    const SceneNode& transform = maya.children[0];
    EXPECT_EQ(transform.name, "pCube1");
    EXPECT_EQ(transform.translation, QVector3D(1, 2, 3));
    ASSERT_EQ(transform.children.size(), 1u);
    // The shape's own name, pCube1Shape, isn't carried into the graph; the name of the transform
    // above it is what stays.
    EXPECT_TRUE(transform.children[0].name.isNull());
    // One mesh with 8 vertices; six quads of two triangles each give the 12. The last two counts
    // are locators and cameras.
    EXPECT_EQ(sceneCounts(scene), (SceneCounts{1, 8, 12, 0, 0}));
}

TEST(MayaSceneBuilderTest, ShapeDrawnFromItsIntermediateSibling)
{
    // The visible bodyShape has no vertices or faces of its own. Its sibling, marked with .io,
    // holds them and must lend them without being drawn itself.
    const SceneGraph scene = build("createNode transform -n \"body\";\n"
                                   "createNode mesh -n \"bodyShape\" -p \"body\";\n"
                                   "createNode mesh -n \"bodyShapeOrig\" -p \"body\";\n\tsetAttr \".io\" yes;\n"
                                   + kCubeData);
    EXPECT_EQ(sceneCounts(scene).triangles, 12);
    EXPECT_EQ(mayaNode(scene).children.at(0).children.size(), 1u) << "drawn once, by the visible shape";
}

TEST(MayaSceneBuilderTest, HiddenAndSharedBranchesAreLeftOut)
{
    // The hidden flag sits two levels above the mesh, so it has to reach through inner to
    // innerShape. Both cubes hold the same data: had the hidden one been kept, the counts below
    // would be 2 meshes and 24 triangles.
    const SceneGraph scene = build("createNode transform -n \"hidden\";\n\tsetAttr \".v\" no;\n"
                                   "createNode transform -n \"inner\" -p \"hidden\";\n"
                                   "createNode mesh -n \"innerShape\" -p \"inner\";\n"
                                   + kCubeData + "createNode transform -s -n \"persp\";\n"
                                   "createNode camera -s -n \"perspShape\" -p \"persp\";\n" + cube("shown"));
    const SceneNode& maya = mayaNode(scene);
    ASSERT_EQ(maya.children.size(), 1u);
    EXPECT_EQ(maya.children[0].name, "shown");
    EXPECT_EQ(sceneCounts(scene), (SceneCounts{1, 8, 12, 0, 0}));
}

TEST(MayaSceneBuilderTest, OnlyDefaultCamerasIsNoGeometry)
{
    // topShape is created without -s, but its parent has the flag. The scene still counts as
    // empty, so a shared transform takes an unshared camera below it along.
    const QByteArray text = "createNode transform -s -n \"persp\";\ncreateNode camera -s -n \"perspShape\" -p \"persp\";\n"
                            "createNode transform -s -n \"top\";\ncreateNode camera -n \"topShape\" -p \"top\";\n";
    try {
        build(text);
        // Reached only when build() returns. An exception of another type isn't caught here and
        // fails the test through the framework.
        ADD_FAILURE() << "built";
    } catch (const FBXError& error) {
        EXPECT_EQ(error.kind(), FBXError::Kind::noGeometry);
    }
}

TEST(MayaSceneBuilderTest, LocatorsAndCamerasGetTheirShapes)
{
    // Two locators count, one under a transform and one without a parent. Of the two cameras only
    // shotShape counts: orphanShape has no transform and is left out.
    const SceneGraph scene = build("createNode transform -n \"locator1\";\n"
                                   "createNode locator -n \"locatorShape1\" -p \"locator1\";\n"
                                   "createNode locator -n \"free\";\n"
                                   "createNode camera -n \"orphanShape\";\n"
                                   "createNode transform -n \"shot\";\n\tsetAttr \".t\" 10 0 0;\n"
                                   "createNode camera -n \"shotShape\" -p \"shot\";\n");
    const SceneNode& maya = mayaNode(scene);
    EXPECT_EQ(sceneCounts(scene), (SceneCounts{0, 0, 0, 2, 1}));
    // The order isn't that of the text: free is created before shot, yet its marker comes third,
    // after both transforms.
    ASSERT_EQ(maya.children.size(), 3u);
    EXPECT_EQ(maya.children[0].children.at(0).name, kMarkerShapeName);
    EXPECT_EQ(maya.children[1].children.at(0).name, kCameraShapeName);
    EXPECT_EQ(maya.children[2].name, kMarkerShapeName) << "a locator without a parent marks the maya node";
    // The cone opens along −Z from the camera.
    const SceneNode& cone = maya.children[1].children[0];
    // The point lies on the shape's own Y axis. With an identity transform its z would stay 0, so
    // a clearly negative z shows that the shape's +Y was turned towards −Z.
    EXPECT_LT(cone.localTransform().map(QVector3D(0, 0.04f, 0)).z(), -0.01f);
}

// Compares the components one by one, so the two sides must agree in sign as well, although q and
// −q describe the same turn.
void expectSameTurn(const QQuaternion& actual, const QQuaternion& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6f);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6f);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-6f);
    EXPECT_NEAR(actual.scalar(), expected.scalar(), 1e-6f);
}

TEST(MayaSceneBuilderTest, RotateOrdersCombineTheAxesInTurn)
{
    for (std::int64_t order = 0; order <= 5; ++order) {
        SCOPED_TRACE(order);
        // With a turn about a single axis there is nothing to reorder, so each of the six orders
        // must give the same plain turn about Y.
        expectSameTurn(MayaScene::orientation({0, 30, 0}, order), QQuaternion::fromAxisAndAngle(0, 1, 0, 30));
    }
    // x then y: +Y about X by 90° goes to +Z, then about Y to +X.
    const QVector3D xyz = MayaScene::orientation({90, 90, 0}, 0).rotatedVector({0, 1, 0});
    const QVector3D zyx = MayaScene::orientation({90, 90, 0}, 5).rotatedVector({0, 1, 0});
    EXPECT_NEAR(xyz.x(), 1, 1e-5f);
    EXPECT_NEAR(zyx.z(), 1, 1e-5f) << "about Y first leaves +Y, then about X onto +Z";
    // An order outside 0 to 5 acts like order 5. The angles are chosen so that orders 0 and 5
    // differ, as the two vectors above show; a fallback to order 0 would be noticed.
    expectSameTurn(MayaScene::orientation({90, 90, 0}, 9), MayaScene::orientation({90, 90, 0}, 5));
}

TEST(MayaSceneBuilderTest, FacesLoseCornersOnMissingEdges)
{
    MayaAscii::Node mesh;
    mesh.vertices = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    // Each edge takes three values: start vertex, end vertex and a third that plays no part in the
    // triangles. These four edges run round the square 0, 1, 2, 3.
    mesh.edges = {0, 1, 0, 1, 2, 0, 2, 3, 0, 3, 0, 0};
    mesh.tweaks[1] = {0, 0, 5};
    // There are only four vertices, so this tweak has no target and must be ignored, while the one
    // for vertex 1 lifts it to z = 5.
    mesh.tweaks[9] = {1, 1, 1};
    // The second face loses one corner and keeps three; the third and the
    // fourth keep two and are dropped.
    mesh.faces = faces({{0, 1, 2, 3}, {0, 1, 99, 2}, {0, 99, 98, 2}, {-4, -3}});
    const auto arrays = MayaScene::meshArrays(mesh);
    ASSERT_TRUE(arrays);
    // The full quad 0, 1, 2, 3 gives the triangles 0 1 2 and 0 2 3. The second face skips edge 99
    // and is left with 0 1 2.
    EXPECT_EQ(arrays->second, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 1, 2}));
    EXPECT_EQ(std::vector<float>(arrays->first.begin() + 3, arrays->first.begin() + 6), (std::vector<float>{1, 0, 5}));
    mesh.faces = faces({{0, 99}});
    // When no face yields a triangle there is no result at all, rather than a pair with an empty
    // index list.
    EXPECT_FALSE(MayaScene::meshArrays(mesh));
}

// The triangles of a mesh as one walk over its faces makes them, the way
// meshArrays states them.
std::pair<std::vector<float>, std::vector<std::uint32_t>> oneWalk(const MayaAscii::Node& mesh)
{
    // Rounds down, so values after the last whole triple are dropped.
    const size_t count = mesh.vertices.size() / 3;
    std::vector<float> positions(mesh.vertices.begin(), mesh.vertices.begin() + std::ptrdiff_t(3 * count));
    for (const auto& [index, offset] : mesh.tweaks) {
        if (index >= 0 && size_t(index) < count) {
            // The sum is made from the source values and cast to float once. Adding to the already
            // rounded position could change the last bit, and the test compares the arrays
            // exactly.
            for (size_t axis = 0; axis < 3; ++axis)
                positions[3 * size_t(index) + axis] = float(mesh.vertices[3 * size_t(index) + axis] + offset[axis]);
        }
    }
    const size_t edgeCount = mesh.edges.size() / 3;
    std::vector<std::uint32_t> triangles;
    for (size_t face = 0; face < mesh.faces.size(); ++face) {
        std::vector<std::int64_t> corners;
        for (const std::int64_t entry : mesh.faces[face]) {
            // Zero has no sign, so a reversed edge is stored as −edge − 1: −1 is edge 0 backwards
            // and −5 is edge 4 backwards.
            const std::int64_t edge = entry >= 0 ? entry : -entry - 1;
            // A face names the edge it walks along, and its corner is the vertex where that edge
            // is entered: the first for a forward edge, the second for a reversed one. The cube's
            // first face, 0 5 −2 −5, thus has the corners 0, 1, 3, 2.
            if (size_t(edge) < edgeCount)
                corners.push_back(mesh.edges[3 * size_t(edge) + (entry >= 0 ? 0 : 1)]);
        }
        // A missing edge costs a face one corner, but a corner that names no vertex costs the
        // whole face.
        const bool within = std::all_of(corners.begin(), corners.end(),
                                        [&](std::int64_t corner) { return corner >= 0 && size_t(corner) < count; });
        // A fan from the first corner: n corners make n − 2 triangles. Writing k + 1 < size
        // instead of k < size − 1 keeps the unsigned arithmetic right for a face without corners.
        for (size_t k = 1; within && k + 1 < corners.size(); ++k)
            triangles.insert(triangles.end(), {std::uint32_t(corners[0]), std::uint32_t(corners[k]), std::uint32_t(corners[k + 1])});
    }
    return {positions, triangles};
}

// A mesh of millions of values is made in blocks side by side; the arrays
// must be the ones a single walk makes, over many blocks of vertices,
// edges and faces, faces of any size, edges that name no vertex and face
// entries that name no edge.
TEST(MayaSceneBuilderTest, ArraysMadeInBlocksAreThoseOfOneWalk)
{
    // The fixed seed gives the same mesh on each run, so a failure can be repeated.
    std::mt19937 random(11);
    MayaAscii::Node mesh;
    const size_t vertices = 90'000;
    // The two extra values make no whole vertex, so they must not show up in the positions.
    for (size_t value = 0; value < 3 * vertices + 2; ++value)
        mesh.vertices.push_back(double(std::int64_t(random() % 2'000'001) - 1'000'000) / 997.0);
    // The indices run from −5 to 90,004, while valid ones end at 89,999, so a tweak can miss on
    // either side.
    for (int tweak = 0; tweak < 50; ++tweak)
        mesh.tweaks[std::int64_t(random() % (vertices + 10)) - 5] = {0.125, -3.3, 1e-3};
    const size_t edges = 200'000;
    for (size_t edge = 0; edge < edges; ++edge) {
        // About one end in 500 names no vertex: it is 90,000 to 90,002, or −3 to −1 when vertices
        // + 3 is taken off. That subtraction is unsigned and wraps, and storing the result as a
        // signed value brings the negative number back.
        for (int side = 0; side < 2; ++side)
            mesh.edges.push_back(random() % 500 == 0 ? std::int64_t(vertices + random() % 3) - (random() % 2 ? 0 : vertices + 3)
                                                     : std::int64_t(random() % vertices));
        mesh.edges.push_back(0);
    }
    for (size_t face = 0; face < 150'000; ++face) {
        // Sizes 0 to 6 include empty faces and faces with too few corners for a triangle.
        const unsigned size = random() % 7;
        for (unsigned entry = 0; entry < size; ++entry) {
            // About one entry in 300 is drawn from twice the range, and half of those name no
            // edge.
            const auto edge = std::int64_t(random() % (random() % 300 == 0 ? 2 * edges : edges));
            mesh.faces.entries.push_back(random() % 2 ? edge : -edge - 1);
        }
        mesh.faces.close();
    }
    const auto arrays = MayaScene::meshArrays(mesh);
    ASSERT_TRUE(arrays);
    const auto expected = oneWalk(mesh);
    // Keeps the comparison from passing on nearly empty arrays. Sizes 0 to 6 give 10/7 triangles a
    // face on average, so 150,000 faces make about 214,000 before the losses.
    EXPECT_GT(expected.second.size(), 3 * 200'000u);
    EXPECT_EQ(arrays->first, expected.first);
    EXPECT_EQ(arrays->second, expected.second);
}

TEST(MayaSceneBuilderTest, LaterTransformOfTheSameLastNameWins)
{
    // Both names end in "same", the part that counts. The first shape asks for "a|same" as its
    // parent and still ends up below the later transform.
    const SceneGraph scene = build(cube("a|same") + cube("same"));
    const SceneNode& maya = mayaNode(scene);
    ASSERT_EQ(maya.children.size(), 1u);
    EXPECT_EQ(maya.children[0].name, "same");
    EXPECT_EQ(sceneCounts(scene).triangles, 24) << "both shapes hang under the one registered transform";
}

TEST(MayaSceneBuilderTest, ParentLoopsStayATree)
{
    // Each transform names the other as its parent. The link that would close the loop is given
    // up: b stands under maya and a stays below b, together with its locator.
    const SceneGraph scene = build("createNode transform -n \"a\" -p \"b\";\ncreateNode transform -n \"b\" -p \"a\";\n"
                                   "createNode locator -n \"l\" -p \"a\";\n");
    const SceneNode& maya = mayaNode(scene);
    ASSERT_EQ(maya.children.size(), 1u);
    EXPECT_EQ(maya.children[0].name, "b");
    EXPECT_EQ(maya.children[0].children.at(0).name, "a");
    EXPECT_EQ(sceneCounts(scene).locators, 1);
}

class MayaSceneLoadTest : public test::TempFolderTest {};

TEST_F(MayaSceneLoadTest, LoadSceneOpensMayaAscii)
{
    const SceneGraph scene = loadScene(fileURL(temp.file("cube.ma", "//Maya ASCII 2024 scene\n" + cube())));
    EXPECT_EQ(sceneCounts(scene).triangles, 12);
}

} // namespace
} // namespace tarnwick
