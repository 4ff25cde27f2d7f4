/*
 * Checks how FBX text becomes a scene graph: which models and geometries turn into nodes, where
 * they hang, and which helper shapes they receive. The small helpers write the text from the
 * inside out, with translation() and properties() going into model() or geometry(), and those into
 * file() along with the links. build() parses and converts the result, and fbxNode() returns the
 * one node under the root that the tests start from. Links refer to objects by id, and the order
 * of objects and links in the text decides ties and the order of children.
 */
#include "media/formats/FBXError.h"
#include "media/formats/FBXReader.h"
#include "media/formats/FBXScene.h"
#include "media/scene/FBXSceneBuilder.h"

#include <gtest/gtest.h>

#include <utility>

namespace tarnwick {
namespace {

// FBX text of the parts a test needs.
QByteArray translation(float x, float y, float z)
{
    // An entry has four text fields before its values, so the three numbers come fifth to seventh.
    // The line break at the end lets several entries be joined inside one properties() block.
    return "\t\tP: \"Lcl Translation\", \"Lcl Translation\", \"\", \"A\"," + QByteArray::number(x) + ","
        + QByteArray::number(y) + "," + QByteArray::number(z) + "\n";
}

QByteArray properties(const QByteArray& entries)
{
    return "\tProperties70:  {\n" + entries + "\t}\n";
}

// A negative index closes a polygon and stands for its bitwise complement: -3 is corner 2, so
// 0,1,-3 is one triangle over the three points.
const QByteArray kTriangle = "\tVertices: *9 {\n\t\ta: 0,0,0,1,0,0,0,1,0\n\t}\n"
                             "\tPolygonVertexIndex: *3 {\n\t\ta: 0,1,-3\n\t}\n";

// The name is written with its "Model::" prefix, which the scene keeps, so the tests expect it in
// node names.
QByteArray model(int id, const QByteArray& name, const QByteArray& kind, const QByteArray& body = {})
{
    return "Model: " + QByteArray::number(id) + ", \"Model::" + name + "\", \"" + kind + "\" {\n" + body + "}\n";
}

// Without a body the geometry is the triangle; an explicit empty body gives a geometry with
// nothing to draw.
QByteArray geometry(int id, const QByteArray& body = kTriangle)
{
    return "Geometry: " + QByteArray::number(id) + ", \"Geometry::\", \"Mesh\" {\n" + body + "}\n";
}

// Each link is a pair of child id and parent id, written in the order given. The settings block is
// left out altogether when it is empty, which stands for a document that says nothing about its
// axes.
QByteArray file(const QByteArray& objects, const std::vector<std::pair<int, int>>& links = {},
                const QByteArray& settings = {})
{
    QByteArray text = "Objects:  {\n" + objects + "}\nConnections:  {\n";
    for (const auto& [child, parent] : links)
        text += "\tC: \"OO\"," + QByteArray::number(child) + "," + QByteArray::number(parent) + "\n";
    text += "}\n";
    if (!settings.isEmpty())
        text += "GlobalSettings:  {\n" + properties(settings) + "}\n";
    return text;
}

SceneGraph build(const QByteArray& text)
{
    return buildFBXScene(FBXReader::parse(text));
}

// The result points into the given scene, so the scene must be kept in a variable for as long as
// the node is used.
const SceneNode& fbxNode(const SceneGraph& scene)
{
    EXPECT_EQ(scene.root.children.size(), 1u);
    EXPECT_EQ(scene.root.children.at(0).name, "fbx");
    return scene.root.children.at(0);
}

// The node's children by name, shapes and unnamed geometry nodes included.
std::vector<QString> names(const SceneNode& node)
{
    std::vector<QString> found;
    for (const SceneNode& child : node.children)
        found.push_back(child.name);
    return found;
}

TEST(FBXSceneBuilderTest, CameraAloneLoadsWithItsCone)
{
    const SceneGraph scene = build(file(model(1, "Cam", "Camera", properties(translation(5, 0, 0)))));
    // The camera shows up in the last count alone; its cone adds no object.
    EXPECT_EQ(sceneCounts(scene), (SceneCounts{0, 0, 0, 0, 1}));
    const SceneNode& camera = fbxNode(scene).children.at(0);
    EXPECT_EQ(camera.name, "Model::Cam");
    EXPECT_EQ(camera.translation, QVector3D(5, 0, 0));
    ASSERT_EQ(camera.children.size(), 1u);
    const SceneNode& cone = camera.children[0];
    EXPECT_EQ(cone.name, kCameraShapeName);
    // The cone's measures are multiples of r: with r at 0.01 the wide end has a radius of 4r =
    // 0.04 and the height is 8r = 0.08.
    EXPECT_FLOAT_EQ(cone.geometry->shape->topRadius, 0.04f) << "r is 0.01 with nothing to spread over";
    EXPECT_FLOAT_EQ(cone.geometry->shape->height, 0.08f);
    // The cone opens along +X from the camera.
    const QVector3D open = cone.localTransform().map(QVector3D(0, 0.04f, 0));
    // The middle of the wide end lies half the height up the cone's own Y axis, at 0.04. Landing
    // at x = 0.08 puts it a full cone height in front of the camera.
    EXPECT_NEAR(open.x(), 0.08f, 1e-6f);
    EXPECT_NEAR(open.y(), 0, 1e-6f);
}

TEST(FBXSceneBuilderTest, NullsAndMarkersGetSpheresOnlyWithoutGeometry)
{
    const SceneGraph scene = build(file(model(1, "WithMesh", "Null") + model(2, "Bare", "Null")
                                            + model(3, "Mark", "Marker") + model(4, "Old", "Null", kTriangle)
                                            + geometry(10),
                                        {{10, 1}}));
    const SceneNode& fbx = fbxNode(scene);
    EXPECT_EQ(names(fbx), (std::vector<QString>{"Model::WithMesh", "Model::Bare", "Model::Mark", "Model::Old"}));
    // The linked geometry sits on the model's own node, so there is neither a child nor a sphere.
    EXPECT_TRUE(fbx.children[0].children.empty());
    EXPECT_EQ(names(fbx.children[1]), std::vector<QString>{kMarkerShapeName});
    EXPECT_EQ(names(fbx.children[2]), std::vector<QString>{kMarkerShapeName});
    EXPECT_TRUE(fbx.children[3].children.empty()) << "an older file's own mesh counts as geometry";
    // The two triangles account for the first three numbers, 2 objects, 6 points and 2 triangles,
    // and the two bare models for the fourth. The spheres are not counted as objects.
    EXPECT_EQ(sceneCounts(scene), (SceneCounts{2, 6, 2, 2, 0}));
    EXPECT_FLOAT_EQ(fbx.children[1].children[0].geometry->shape->radius, 0.01f);
}

TEST(FBXSceneBuilderTest, UpAxisTwoTurnsTheFbxNode)
{
    struct Case {
        QByteArray settings;
        QQuaternion turn;
    };
    const QByteArray up = "\t\tP: \"UpAxis\", \"int\", \"Integer\", \"\",";
    // The value 2 means that Z points up and brings the turn. Both the value 1 and a missing
    // setting leave the node unturned.
    const Case cases[] = {
        {up + "2\n", kZUpTurn},
        {up + "1\n", QQuaternion()},
        {{}, QQuaternion()},
    };
    for (const Case& c : cases) {
        const SceneGraph scene = build(file(model(1, "M", "Mesh", kTriangle), {}, c.settings));
        EXPECT_EQ(fbxNode(scene).rotation, c.turn) << c.settings.toStdString();
    }
}

TEST(FBXSceneBuilderTest, GeometryGoesToTheFirstOfTwoModels)
{
    const SceneGraph scene =
        build(file(model(1, "A", "Mesh") + model(2, "B", "Mesh") + geometry(10), {{10, 1}, {10, 2}}));
    const SceneNode& fbx = fbxNode(scene);
    // The geometry is linked twice, and its first link decides. The second neither copies it to B
    // nor makes it stand as an unlinked node.
    ASSERT_EQ(fbx.children.size(), 2u) << "no node of its own besides";
    EXPECT_TRUE(fbx.children[0].geometry);
    EXPECT_FALSE(fbx.children[1].geometry);
    EXPECT_EQ(sceneCounts(scene).objects, 1);
}

TEST(FBXSceneBuilderTest, SecondGeometryBecomesAChildNode)
{
    // An older model's own mesh takes the node itself, so even its first linked geometry moves to
    // a child. The newer model has no mesh inside, so geometry 11 takes the node and 12 the child.
    const SceneGraph scene = build(file(model(1, "Old", "Mesh", kTriangle) + model(2, "New", "Mesh")
                                            + geometry(10) + geometry(11) + geometry(12),
                                        {{10, 1}, {11, 2}, {12, 2}}));
    const SceneNode& fbx = fbxNode(scene);
    ASSERT_EQ(fbx.children.size(), 2u);
    for (const SceneNode& each : fbx.children) {
        EXPECT_TRUE(each.geometry) << each.name.toStdString();
        ASSERT_EQ(each.children.size(), 1u) << each.name.toStdString();
        // A null name tells such added geometry nodes from those of models.
        EXPECT_TRUE(each.children[0].name.isNull());
        EXPECT_TRUE(each.children[0].geometry);
    }
    // Two for each model: the mesh inside model 1 and geometry 10, then geometries 11 and 12.
    EXPECT_EQ(sceneCounts(scene).objects, 4);
}

TEST(FBXSceneBuilderTest, ModelsNestUnderTheirFirstParentInLinkOrder)
{
    // Child is linked to P and then to Q, and stays with P. Q is left with neither geometry nor
    // children, which is why it ends up with a marker sphere.
    const SceneGraph scene = build(file(model(1, "Child", "Mesh", kTriangle) + model(2, "P", "Null")
                                            + model(3, "Q", "Null") + geometry(10) + geometry(11),
                                        {{1, 2}, {1, 3}, {10, 2}, {11, 2}}));
    const SceneNode& fbx = fbxNode(scene);
    EXPECT_EQ(names(fbx), (std::vector<QString>{"Model::P", "Model::Q"}));
    // The model first, then the second geometry; the first is P's own.
    const SceneNode& p = fbx.children[0];
    EXPECT_TRUE(p.geometry);
    ASSERT_EQ(p.children.size(), 2u);
    EXPECT_EQ(p.children[0].name, "Model::Child");
    EXPECT_TRUE(p.children[1].name.isNull());
    EXPECT_EQ(names(fbx.children[1]), std::vector<QString>{kMarkerShapeName});
}

TEST(FBXSceneBuilderTest, CyclicLinksAreIgnoredAndEveryModelLoadsOnce)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> links;
        // The chain from the "fbx" node down, one model a level; the
        // other models at the top in file order.
        std::vector<QString> top;
        std::vector<QString> chain;
    };
    // A link that would close a loop is dropped when its turn comes. With 1 under 2 accepted, 2
    // under 1 is refused and B stays at the top. In the last case B still has no parent after that
    // refusal, so the later link to 3 is taken and gives C, B, A.
    const Case cases[] = {
        {"A under B under A", {{1, 2}, {2, 1}}, {"Model::B", "Model::C"}, {"Model::B", "Model::A"}},
        {"a model under itself", {{1, 1}}, {"Model::A", "Model::B", "Model::C"}, {"Model::A"}},
        {"a loop of three", {{1, 2}, {2, 3}, {3, 1}}, {"Model::C"}, {"Model::C", "Model::B", "Model::A"}},
        {"a refused link leaves the child free", {{1, 2}, {2, 1}, {2, 3}}, {"Model::C"},
         {"Model::C", "Model::B", "Model::A"}},
    };
    for (const Case& c : cases) {
        const SceneGraph scene = build(file(model(1, "A", "Mesh", kTriangle) + model(2, "B", "Mesh", kTriangle)
                                                + model(3, "C", "Mesh", kTriangle),
                                            c.links));
        const SceneNode& fbx = fbxNode(scene);
        EXPECT_EQ(names(fbx), c.top) << c.what;
        std::vector<QString> chain;
        // Walks down from the first top node by way of children whose names start with "Model::".
        // In these cases a node has at most one such child, and where there is none, next stays
        // null and ends the walk.
        for (const SceneNode* at = &fbx.children.at(0); at;) {
            chain.push_back(at->name);
            const SceneNode* next = nullptr;
            for (const SceneNode& child : at->children)
                next = child.name.startsWith(QLatin1String("Model::")) ? &child : next;
            at = next;
        }
        EXPECT_EQ(chain, c.chain) << c.what;
        // Three objects mean that no model was lost in a loop or built twice.
        EXPECT_EQ(sceneCounts(scene).objects, 3) << c.what;
    }
}

TEST(FBXSceneBuilderTest, TransformsAndNamesOfModels)
{
    const QByteArray entries = translation(1, 2, 3) + "\t\tP: \"Lcl Rotation\", \"Lcl Rotation\", \"\", \"A\",0,0,90\n"
        + "\t\tP: \"PreRotation\", \"Vector3D\", \"Vector\", \"\",90,0,0\n"
        + "\t\tP: \"Lcl Scaling\", \"Lcl Scaling\", \"\", \"A\",2,2,2\n";
    const SceneGraph scene = build(file(model(1, "T", "Mesh", properties(entries) + kTriangle)
                                        + "Model: 2, 7, \"Mesh\" {\n" + kTriangle + "}\n"));
    const SceneNode& fbx = fbxNode(scene);
    ASSERT_EQ(fbx.children.size(), 2u);
    const SceneNode& node = fbx.children[0];
    EXPECT_EQ(node.translation, QVector3D(1, 2, 3));
    EXPECT_EQ(node.scale, QVector3D(2, 2, 2));
    // A quaternion product applies its right factor first, so a point is turned 90 degrees about Z
    // by the local rotation and then 90 about X by the pre-rotation. The order in which the
    // properties are written does not matter.
    EXPECT_EQ(node.rotation, FBXScene::rotation({90, 0, 0}) * FBXScene::rotation({0, 0, 90}));
    EXPECT_TRUE(fbx.children[1].name.isNull()) << "a second property that is no text names nothing";
}

TEST(FBXSceneBuilderTest, LaterObjectOfAnIdReplacesTheEarlier)
{
    // Both models have id 1. The triangle of the first goes with it, so the scene counts no
    // objects, just the one Null that replaced it.
    const SceneGraph scene = build(file(model(1, "First", "Mesh", kTriangle) + model(1, "Second", "Null")));
    EXPECT_EQ(names(fbxNode(scene)), std::vector<QString>{"Model::Second"});
    EXPECT_EQ(sceneCounts(scene), (SceneCounts{0, 0, 0, 1, 0}));
}

TEST(FBXSceneBuilderTest, UnlinkedGeometryStandsUnderTheFbxNode)
{
    // Geometry 11 has a single point and no polygons, so it yields no node; geometry 10 has no
    // link and is still shown.
    const SceneGraph scene = build(file(geometry(10) + geometry(11, "\tVertices: 0,0,0\n")));
    const SceneNode& fbx = fbxNode(scene);
    ASSERT_EQ(fbx.children.size(), 1u);
    EXPECT_EQ(fbx.children[0].geometry->triangleCount(), 1);
}

TEST(FBXSceneBuilderTest, NothingToDrawIsNoGeometry)
{
    // The second text has a mesh model and a geometry, but neither holds any polygons, so it must
    // fail like the empty one. A lone camera, in contrast, is enough to load.
    for (const QByteArray& text : {file({}), file(model(1, "Plain", "Mesh") + geometry(10, {}))}) {
        try {
            build(text);
            ADD_FAILURE() << text.toStdString();
        } catch (const FBXError& error) {
            EXPECT_EQ(error.kind(), FBXError::Kind::noGeometry);
        }
    }
}

} // namespace
} // namespace tarnwick
