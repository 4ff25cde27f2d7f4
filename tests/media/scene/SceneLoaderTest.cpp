/*
 * Writes small model files into a temporary folder, loads them as scenes and checks either what
 * the scene holds or how the load fails. Most tests go through the fixture: one helper writes and
 * loads, and a second wraps it and turns a thrown Error into its sentence, so that one table can
 * list successes and failures together. Tests that need a special file, such as a pipe, a folder
 * or an odd name, create it first and call loadScene themselves. The expected SceneCounts read as
 * meshes, vertices, triangles, markers and cameras.
 */
#include "media/formats/FBXError.h"
#include "media/formats/GLTFLoadError.h"
#include "media/scene/MeshFileScene.h"
#include "media/scene/SceneLoadError.h"
#include "media/scene/SceneLoader.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"

#include "media/formats/FBXFiles.h"
#include "media/formats/GLTFFixture.h"
#include "support/ByteFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace tarnwick {
namespace {

using test::TempFolderTest;
using namespace test::fbx;

class SceneLoaderTest : public TempFolderTest {
protected:
    SceneGraph load(const QString& name, const QByteArray& content)
    {
        return loadScene(fileURL(temp.file(name, content)));
    }

    // The sentence loading fails with; empty when it loads.
    std::string failure(const QString& name, const QByteArray& content)
    {
        // Only exceptions derived from Error become text; another type escapes and fails the
        // calling test.
        try {
            load(name, content);
        } catch (const Error& error) {
            return error.message().toStdString();
        }
        return {};
    }
};

// OBJ indices start at 1. Each face is wound so that its normal points outwards: 1 3 2 gives (0,
// 1, 0) × (1, 0, 0) = (0, 0, -1), away from the fourth vertex.
const QByteArray kTetrahedronOBJ = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                                   "f 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n";

// A binary FBX of one model holding a quad as zlib-packed arrays.
QByteArray binaryQuad()
{
    // The name holds a zero byte, so its length is passed by hand: 2 + 8 = 10 here, 4 + 2 + 5 = 11
    // for the model below. Twelve doubles make four corners of three coordinates. FBX marks the
    // last corner of a polygon by storing its bitwise complement, so -4 stands for index 3 and
    // closes the quad 0 1 2 3.
    const Record geometry{"Geometry",
                          {'L' + little(std::int64_t(100)), text(QByteArray("\0\1Geometry", 10)), text("Mesh")},
                          {{"Vertices", {array('d', 12, elements<double>({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}), true)}},
                           {"PolygonVertexIndex", {array('i', 4, elements<std::int32_t>({0, 1, 2, -4}), true)}}}};
    const Record model{"Model", {'L' + little(std::int64_t(200)), text(QByteArray("Quad\0\1Model", 11)), text("Mesh")}};
    // Ties the geometry to its model by their ids, child first: 100 goes under 200. Both ids must
    // match the records above, or the model has no mesh.
    const Record connections{"Connections",
                             {},
                             {{"C", {text("OO"), 'L' + little(std::int64_t(100)), 'L' + little(std::int64_t(200))}}}};
    return file(7500, {{"Objects", {}, {geometry, model}}, connections});
}

TEST_F(SceneLoaderTest, BinaryFBXWithPackedArraysLoads)
{
    // The upper-case extension also checks that the file type is recognised whatever its case.
    const SceneGraph scene = load("quad.FBX", binaryQuad());
    EXPECT_EQ(sceneCounts(scene), (SceneCounts{1, 4, 2, 0, 0}));
    ASSERT_EQ(scene.root.children.size(), 1u);
    const SceneNode& fbx = scene.root.children[0];
    ASSERT_EQ(fbx.children.size(), 1u);
    // The stored name is "Quad", a zero byte, a one byte, then "Model"; the loaded node carries
    // the two parts swapped and joined by "::".
    EXPECT_EQ(fbx.children[0].name, "Model::Quad");
}

TEST_F(SceneLoaderTest, ModelFilesOfTheMeshReaders)
{
    struct Case {
        QString name;
        QByteArray content;
        SceneCounts counts;
    };
    const Case cases[] = {
        // The faces meet at about 70.5°, beyond the smoothing angle: each
        // keeps its own corners and normals.
        {"tetra.obj", kTetrahedronOBJ, {1, 12, 4, 0, 0}},
        // A flat quad is cut into two triangles over four shared corners.
        {"quad.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n", {1, 4, 2, 0, 0}},
        // Each facet keeps its own corners in STL.
        {"facet.stl",
         "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
         "endsolid t\n",
         {1, 3, 1, 0, 0}},
        {"quad.ply",
         "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
         "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3\n",
         {1, 4, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        const SceneGraph scene = load(c.name, c.content);
        EXPECT_EQ(sceneCounts(scene), c.counts) << c.name.toStdString();
        // Starts false so that a scene without geometry fails too. Each geometry overwrites it,
        // which is enough because every case expects exactly one mesh.
        bool hasNormals = false;
        visitNodes(scene.root, [&](const SceneNode& node, const QMatrix4x4&) {
            if (node.geometry)
                hasNormals = node.geometry->normals.size() == node.geometry->positions.size();
        });
        EXPECT_TRUE(hasNormals) << c.name.toStdString();
    }
}

QByteArray collada(const QByteArray& upAxis)
{
    // One triangle in the XY plane, reached through a chain of ids: scene to s, node to g,
    // triangles to v, v to p, and the accessor to pa. The nine floats are three vertices at stride
    // 3. Only the up axis varies between calls.
    return "<?xml version=\"1.0\"?>\n"
           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
           "<asset><up_axis>" + upAxis + "</up_axis></asset>\n"
           "<library_geometries><geometry id=\"g\"><mesh>\n"
           "<source id=\"p\"><float_array id=\"pa\" count=\"9\">0 0 0 1 0 0 0 1 0</float_array>\n"
           "<technique_common><accessor source=\"#pa\" count=\"3\" stride=\"3\">\n"
           "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/>\n"
           "</accessor></technique_common></source>\n"
           "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>\n"
           "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 2</p></triangles>\n"
           "</mesh></geometry></library_geometries>\n"
           "<library_visual_scenes><visual_scene id=\"s\"><node id=\"n\" name=\"Tri\">\n"
           "<instance_geometry url=\"#g\"/></node></visual_scene></library_visual_scenes>\n"
           "<scene><instance_visual_scene url=\"#s\"/></scene>\n"
           "</COLLADA>\n";
}

TEST_F(SceneLoaderTest, ZUpFilesAreRegroupedUpright)
{
    const SceneGraph zUp = load("z.dae", collada("Z_UP"));
    ASSERT_EQ(zUp.root.children.size(), 1u);
    EXPECT_EQ(zUp.root.children[0].name.toStdString(), kZUpNodeName.toStdString());
    EXPECT_EQ(zUp.root.children[0].rotation, kZUpTurn);
    EXPECT_EQ(sceneCounts(zUp).triangles, 1);

    const SceneGraph yUp = load("y.dae", collada("Y_UP"));
    EXPECT_EQ(sceneCounts(yUp).triangles, 1);
    // Walks the whole tree, since a turning node at any depth would tilt a file that is already
    // upright.
    visitNodes(yUp.root, [](const SceneNode& node, const QMatrix4x4&) { EXPECT_NE(node.name, kZUpNodeName); });
}

TEST_F(SceneLoaderTest, ScenesWithNothingToDrawFail)
{
    // A well-formed glTF whose only node has no mesh, so the failure comes from having nothing to
    // draw and not from parsing.
    GLTF::test::Model empty;
    empty.json["nodes"] = QJsonArray{QJsonObject{{"name", "alone"}}};
    GLTF::test::Model triangle;
    triangle.json["nodes"] = QJsonArray{QJsonObject{{"mesh", triangle.mesh(triangle.triangle())}}};
    struct Case {
        QString name;
        QByteArray content;
        std::string failure;
    };
    // The OBJ has vertices but no face, and its failure uses the FBX wording. The last row is the
    // control: the same fixture with a mesh loads, giving the empty string.
    const Case cases[] = {
        {"points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n", "FBX file has no meshes"},
        {"empty.glb", empty.glb(), "glTF file has no meshes to show"},
        {"triangle.glb", triangle.glb(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure(c.name, c.content), c.failure) << c.name.toStdString();
}

TEST_F(SceneLoaderTest, FailuresOfTheReadersAndOfTheFile)
{
    struct Case {
        QString name;
        QByteArray content;
        std::string failure;
    };
    // The first 100 bytes still include the FBX signature, so reading gets as far as a record
    // whose stated end lies past the data. Plain words fail earlier, at the signature. The Maya
    // file is accepted as input and fails only because a camera is not a mesh.
    const Case cases[] = {
        {"cut.fbx", binaryQuad().left(100), "FBX file is damaged (node bounds)"},
        {"plain.fbx", "just some words", "Not an FBX file"},
        {"scene.usdz", "PK", "USDZ files can't be read in the preview"},
        {"rig.ma", "//Maya ASCII\ncreateNode camera -n \"perspShape\";\n", "FBX file has no meshes"},
        {"scene.scn", "bplist", "SCN files can't be read in the preview"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure(c.name, c.content), c.failure) << c.name.toStdString();
    EXPECT_EQ(failure("broken.dae", "not xml"),
              "This DAE file can't be read in the preview (Unable to read file, malformed XML)");
}

TEST_F(SceneLoaderTest, ReaderThatNeverEndsIsStoppedInTime)
{
    // A header that breaks off keeps the PLY reader going for ever; it runs
    // in the helper, which the time limit ends.
    try {
        // The short limit is passed in to keep the test brief. Returning at all counts as a
        // failure, and only a SceneLoadError is caught.
        MeshFileScene::read("ply\nformat ascii 1.0\nelement vertex 99999\n", "ply", std::chrono::seconds(2));
        ADD_FAILURE() << "read";
    } catch (const SceneLoadError& error) {
        EXPECT_EQ(error.message(), "This PLY file can't be read in the preview (reading took too long)")
            << error.message().toStdString();
    }
}

TEST_F(SceneLoaderTest, OnlyRegularFilesAreRead)
{
    temp.folder("folder.fbx");
    // Opening a pipe to read normally blocks until a writer appears, and none ever does here, so a
    // loader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(nativePath(temp / "pipe.obj").constData(), 0600), 0);
    struct Case {
        QString name;
        int code;
    };
    // Sparse: one byte over the limit costs no disk.
    {
        // The inner block closes the file before the loads below begin.
        QFile large(temp.file("large.fbx"));
        ASSERT_TRUE(large.open(QIODevice::ReadWrite));
        ASSERT_TRUE(large.resize(kMostModelFileBytes + 1));
    }
    // The folder and the pipe exist but are the wrong kind, hence EINVAL; missing.fbx is never
    // created, hence ENOENT.
    for (const Case& c : {Case{"folder.fbx", EINVAL}, Case{"pipe.obj", EINVAL}, Case{"missing.fbx", ENOENT},
                          Case{"large.fbx", EFBIG}}) {
        try {
            loadScene(fileURL(temp / c.name));
            ADD_FAILURE() << c.name.toStdString();
        } catch (const PosixError& error) {
            EXPECT_EQ(error.code(), c.code) << c.name.toStdString();
        }
    }
}

TEST_F(SceneLoaderTest, FilesAModelNamesAreNeverOpened)
{
    // A material library that is a pipe would hold the reader for ever, and
    // one outside the folder would be read; neither is opened.
    ASSERT_EQ(::mkfifo(nativePath(temp / "held.mtl").constData(), 0600), 0);
    // Names the pipe by its full path and by its bare name, so neither way of resolving a library
    // may open it. The material x is therefore never defined, and all four faces must load
    // regardless.
    const SceneGraph scene = load("named.obj", "mtllib " + nativePath(temp / "held.mtl") + "\nmtllib held.mtl\nusemtl x\n"
                                                   + kTetrahedronOBJ);
    EXPECT_EQ(sceneCounts(scene).triangles, 4);
}

TEST_F(SceneLoaderTest, NonUtf8NamesLoad)
{
    const test::ByteFiles files(temp.path());
    // The byte E9 followed by a dot is not valid UTF-8, so the name can't pass through the QString
    // that the fixture's helper takes; the file is written and addressed by its raw bytes instead.
    files.write("caf\xe9.obj", kTetrahedronOBJ);
    EXPECT_EQ(sceneCounts(loadScene(files.at("caf\xe9.obj"))).triangles, 4);
}

} // namespace
} // namespace tarnwick
