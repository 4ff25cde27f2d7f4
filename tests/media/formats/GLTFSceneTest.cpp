/*
 * Builds small models in memory, writes them out as GLB files and checks the scene graph that
 * loading gives. The tests go from primitives, normals and colours to nodes and scenes, then to
 * materials and textures, and end with files that cannot be opened. A node's mesh does not sit on
 * the node itself: its primitives appear as child nodes that carry the geometry, which
 * geometriesOf gathers in depth-first order. Broken references to meshes or accessors end the
 * load, while a picture that cannot be used or a normal list of the wrong length is replaced.
 */
#include "media/formats/GLTFScene.h"

#include "GLTFFixture.h"
#include "media/webp/WebPEncoder.h"
#include "platform/PosixError.h"

#include <QBuffer>
#include <QImage>

#include <sys/stat.h>

#include <cerrno>

namespace tarnwick::GLTF::test {
namespace {

using tarnwick::test::TempFolderTest;

class GLTFSceneTest : public TempFolderTest {};

// Normals are stored flat, three floats per vertex, so vertex 2 starts at 6. The index is not
// checked; the caller keeps it below the vertex count.
QVector3D normalAt(const SceneGeometry& geometry, int vertex)
{
    return {geometry.normals[3 * vertex], geometry.normals[3 * vertex + 1], geometry.normals[3 * vertex + 2]};
}

TEST_F(GLTFSceneTest, TriangleWithAndWithoutNormals)
{
    Model model;
    QJsonObject plain = model.triangle();
    QJsonObject given = model.triangle();
    // toObject gives a copy, so the attributes have to be put back into the primitive after the
    // change.
    QJsonObject attributes = given["attributes"].toObject();
    // These differ from the triangle's own normal, (0, 0, 1), so a loader that recomputed normals
    // it was given would be caught.
    attributes["NORMAL"] = model.floats({1, 0, 0, 1, 0, 0, 1, 0, 0}, "VEC3");
    given["attributes"] = attributes;
    model.append("nodes", {{"name", "plain"}, {"mesh", model.mesh(plain)}, {"translation", QJsonArray{1, 2, 3}}});
    model.append("nodes", {{"name", "given"}, {"mesh", model.mesh(given)}});
    const SceneGraph scene = loadBytes(temp, model.glb());

    ASSERT_EQ(scene.root.children.size(), 2u);
    const SceneNode& first = scene.root.children[0];
    EXPECT_EQ(first.name, "plain");
    EXPECT_EQ(first.translation, QVector3D(1, 2, 3));
    ASSERT_EQ(first.children.size(), 1u);
    // The geometry is on a child of the named node. With no indices in the file it gets 0, 1, 2,
    // and its normal is the cross product of the edges (1, 0, 0) and (0, 1, 0), which is (0, 0,
    // 1).
    const SceneGeometry& computed = *first.children[0].geometry;
    EXPECT_EQ(computed.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(normalAt(computed, 0), QVector3D(0, 0, 1));
    EXPECT_TRUE(computed.texcoords.empty());
    EXPECT_TRUE(computed.colours.empty());
    EXPECT_EQ(computed.material->diffuse.rgba, QVector4D(0.8f, 0.8f, 0.8f, 1)) << "the default material";
    EXPECT_EQ(normalAt(*scene.root.children[1].children.at(0).geometry, 2), QVector3D(1, 0, 0));
    EXPECT_EQ(sceneCounts(scene), (SceneCounts{2, 6, 2, 0, 0}));
    EXPECT_EQ(scene.environment.size(), QSize(64, 32));
    EXPECT_FLOAT_EQ(scene.environmentIntensity, 1.2f);
}

TEST_F(GLTFSceneTest, PrimitivesTriangulatedAndCheckedAgainstTheVertices)
{
    struct Case {
        const char* what;
        int mode;
        std::vector<std::uint32_t> indices;
        std::vector<std::uint32_t> triangles;  // empty: the primitive gives nothing
    };
    // In a strip every second triangle has its first two corners swapped to keep the winding: 1,
    // 2, 3 becomes 2, 1, 3. The fan has index 0 as a corner of both triangles. With seven indices
    // the last one is left over and dropped. Four vertices allow indices 0 to 3, so the triangle
    // 0, 1, 4 goes as a whole and the next one stays.
    const std::vector<Case> cases{
        {"strip", 5, {0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {"fan", 6, {0, 1, 2, 3}, {0, 1, 2, 0, 2, 3}},
        {"seven indices", 4, {0, 1, 2, 1, 2, 3, 0}, {0, 1, 2, 1, 2, 3}},
        {"index equal to the vertex count", 4, {0, 1, 4, 1, 2, 3}, {1, 2, 3}},
        {"degenerate kept", 4, {1, 1, 1}, {1, 1, 1}},
        {"short strip", 5, {0, 1}, {}},
        {"lines", 1, {0, 1, 2, 3}, {}},
        {"points", 0, {0, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        Model model;
        QJsonObject primitive{{"attributes", QJsonObject{{"POSITION", model.floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, "VEC3")}}},
                              {"indices", model.indices(c.indices)},
                              {"mode", c.mode}};
        model.append("nodes", {{"mesh", model.mesh(primitive)}});
        const SceneGraph scene = loadBytes(temp, model.glb());
        const auto geometries = geometriesOf(scene);
        if (c.triangles.empty()) {
            EXPECT_TRUE(geometries.empty()) << c.what;
            // The node itself stays, without a child for the primitive.
            EXPECT_EQ(scene.root.children.at(0).children.size(), 0u) << c.what;
        } else {
            ASSERT_EQ(geometries.size(), 1u) << c.what;
            EXPECT_EQ(geometries[0]->indices, c.triangles) << c.what;
        }
    }
}

TEST_F(GLTFSceneTest, ShortNormalsAreRecomputedAndUnusedVerticesPointUp)
{
    // Two normals for four vertices: the whole list is ignored, or vertex 0 would keep (1, 0, 0).
    // Vertex 3 belongs to no triangle, so there is no face to take a normal from and it gets (0,
    // 1, 0).
    Model model;
    QJsonObject attributes{{"POSITION", model.floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5}, "VEC3")},
                           {"NORMAL", model.floats({1, 0, 0, 1, 0, 0}, "VEC3")}};
    model.append("nodes", {{"mesh", model.mesh({{"attributes", attributes}, {"indices", model.indices({0, 1, 2})}})}});
    const SceneGraph scene = loadBytes(temp, model.glb());
    const auto geometries = geometriesOf(scene);
    ASSERT_EQ(geometries.size(), 1u);
    EXPECT_EQ(normalAt(*geometries[0], 0), QVector3D(0, 0, 1));
    EXPECT_EQ(normalAt(*geometries[0], 3), QVector3D(0, 1, 0));
}

TEST_F(GLTFSceneTest, OriginVerticesColoursAndTexcoords)
{
    Model model;
    // No buffer view, so all three positions are zero. The triangle has no area and its cross
    // product no direction, which is why the normal below is the fallback (0, 1, 0).
    const int origin = model.append("accessors", {{"count", 3}, {"type", "VEC3"}});
    const int colours = model.append(
        "accessors", {{"bufferView", model.view(QByteArray("\xFF\x00\x00\xFF\x00\xFF\x00\x80\x00\x00\xFF\x00", 12))},
                      {"componentType", 5121}, {"normalized", true}, {"count", 3}, {"type", "VEC4"}});
    const int rgb = model.floats({1, 0, 0, 0, 1, 0, 0, 0, 1}, "VEC3");
    const int uv = model.floats({0, 0, 1, 0, 0, 1}, "VEC2");
    // Four pairs for three vertices. The list is dropped, not cut to length, and the load goes on.
    const int uvWrong = model.floats({0, 0, 1, 0, 0, 1, 1, 1}, "VEC2");
    model.append("nodes", {{"mesh", model.mesh({{"attributes", QJsonObject{{"POSITION", origin}, {"COLOR_0", colours}, {"TEXCOORD_0", uv}}}})}});
    model.append("nodes", {{"mesh", model.mesh({{"attributes", QJsonObject{{"POSITION", origin}, {"COLOR_0", rgb}, {"TEXCOORD_0", uvWrong}}}})}});
    const SceneGraph scene = loadBytes(temp, model.glb());
    const auto geometries = geometriesOf(scene);
    ASSERT_EQ(geometries.size(), 2u);
    EXPECT_EQ(geometries[0]->positions, std::vector<float>(9, 0));
    EXPECT_EQ(normalAt(*geometries[0], 0), QVector3D(0, 1, 0)) << "a zero-area triangle";
    EXPECT_EQ(geometries[0]->colours, (std::vector<float>{1, 0, 0, 1, 0, 1, 0, 0x80 / 255.0f, 0, 0, 1, 0}));
    EXPECT_EQ(geometries[0]->texcoords, (std::vector<float>{0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(geometries[1]->colours, (std::vector<float>{1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1})) << "RGB gets alpha 1";
    EXPECT_TRUE(geometries[1]->texcoords.empty()) << "a count that does not match is left out";
}

TEST_F(GLTFSceneTest, PositionsAndMeshesThatCannotBeRight)
{
    struct Case {
        const char* what;
        std::function<void(Model&)> build;
        QString sentence;
    };
    // A string for indices is refused as accessor -1 and not taken as a primitive without indices.
    // Draco data that is not listed as required ends the load only when the primitive has no
    // positions beside it: the first Draco case also names a NORMAL accessor that does not exist,
    // and the Draco sentence still comes out. With positions the model loads.
    const std::vector<Case> cases{
        {"positions of two components",
         [](Model& m) { m.append("nodes", {{"mesh", m.mesh({{"attributes", QJsonObject{{"POSITION", m.floats({0, 0, 1, 0, 0, 1}, "VEC2")}}}})}}); },
         "glTF file is damaged (positions)"},
        {"node with a mesh that is not there", [](Model& m) { m.append("nodes", {{"mesh", 3}}); },
         "glTF file is damaged (mesh 3)"},
        {"indices that are not an integer",
         [](Model& m) {
             QJsonObject p = m.triangle();
             p["indices"] = "0";
             m.append("nodes", {{"mesh", m.mesh(p)}});
         },
         "glTF file is damaged (accessor -1)"},
        {"Draco without positions",
         [](Model& m) {
             m.append("nodes", {{"mesh", m.mesh({{"attributes", QJsonObject{{"NORMAL", 0}}},
                                                 {"extensions", QJsonObject{{"KHR_draco_mesh_compression", QJsonObject{}}}}})}});
         },
         "Draco mesh compression is not supported in the preview"},
        {"Draco with positions",
         [](Model& m) {
             QJsonObject p = m.triangle();
             p["extensions"] = QJsonObject{{"KHR_draco_mesh_compression", QJsonObject{{"bufferView", 0}}}};
             m.append("nodes", {{"mesh", m.mesh(p)}});
         },
         {}},
    };
    for (const Case& c : cases) {
        Model model;
        c.build(model);
        EXPECT_EQ(failure(temp, model.glb()), c.sentence) << c.what;
    }
}

TEST_F(GLTFSceneTest, NodesAreBuiltOnceAndDeepChainsRefused)
{
    Model model;
    const int mesh = model.mesh(model.triangle());
    // 0 lists itself; 1 and 2 both list 3; 3 lists 1 back (a cycle).
    model.append("nodes", {{"name", "self"}, {"mesh", mesh}, {"children", QJsonArray{0}}});
    model.append("nodes", {{"name", "a"}, {"children", QJsonArray{3}}});
    model.append("nodes", {{"name", "b"}, {"children", QJsonArray{3, 99}}});
    model.append("nodes", {{"name", "shared"}, {"mesh", mesh}, {"children", QJsonArray{1}}});
    // Roots are built in this order. Node 1 takes node 3, whose link back to 1 is skipped as
    // already built; node 2 then finds 3 taken and 99 missing, and stays empty without an error.
    model.json["scenes"] = QJsonArray{QJsonObject{{"nodes", QJsonArray{0, 1, 2}}}};
    const SceneGraph scene = loadBytes(temp, model.glb());
    ASSERT_EQ(scene.root.children.size(), 3u);
    EXPECT_EQ(scene.root.children[0].children.size(), 1u) << "the mesh child only, not itself again";
    ASSERT_EQ(scene.root.children[1].children.size(), 1u);
    EXPECT_EQ(scene.root.children[1].children[0].name, "shared");
    EXPECT_TRUE(scene.root.children[2].children.empty()) << "the shared node sits under its first parent";
    const auto geometries = geometriesOf(scene);
    ASSERT_EQ(geometries.size(), 2u);
    EXPECT_EQ(geometries[0], geometries[1]) << "a mesh used twice is one geometry";

    Model deep;
    // Node n lists only n + 1, so with node 0 as the root the number of a node is its depth. The
    // load stops at depth 1000, long before the mesh at the end of the chain.
    const int chain = 1500;
    QJsonArray nodes;
    for (int at = 0; at < chain; ++at)
        nodes.append(at + 1 < chain ? QJsonObject{{"children", QJsonArray{at + 1}}} : QJsonObject{{"mesh", 0}});
    deep.mesh(deep.triangle());
    deep.json["nodes"] = nodes;
    EXPECT_EQ(failure(temp, deep.glb()), "glTF file is damaged (node 1000)");
}

TEST_F(GLTFSceneTest, RootsOfScenesNodesAndBareMeshes)
{
    struct Case {
        const char* what;
        // Empty means that the document has no scene key at all, which is a case apart from an
        // index out of range.
        std::optional<QJsonValue> sceneIndex;
        bool scenes;  // two scenes, else an empty "scenes" list
        bool nodes;
        std::vector<QString> roots;  // names of the top-level nodes
    };
    // An index out of range is moved to the nearest scene, so 5 gives the last and -1 the first.
    // In the fourth case the node named child is not a root because first lists it. Without nodes
    // each of the two meshes gets an unnamed node of its own.
    const std::vector<Case> cases{
        {"scene 5 of two shows the second", 5, true, true, {"second"}},
        {"scene -1 shows the first", -1, true, true, {"first"}},
        {"no scene shows the first", std::nullopt, true, true, {"first"}},
        {"empty scenes show every parentless node", std::nullopt, false, true, {"first", "second"}},
        {"meshes without nodes show every mesh", std::nullopt, false, false, {QString(), QString()}},
    };
    for (const Case& c : cases) {
        Model model;
        const int mesh = model.mesh(model.triangle());
        model.mesh(model.triangle());
        if (c.nodes) {
            model.append("nodes", {{"name", "first"}, {"mesh", mesh}, {"children", QJsonArray{2}}});
            model.append("nodes", {{"name", "second"}, {"mesh", mesh}});
            model.append("nodes", {{"name", "child"}});
        }
        model.json["scenes"] = c.scenes ? QJsonArray{QJsonObject{{"nodes", QJsonArray{0}}}, QJsonObject{{"nodes", QJsonArray{1}}}}
                                        : QJsonArray{};
        if (c.sceneIndex)
            model.json["scene"] = *c.sceneIndex;
        const SceneGraph scene = loadBytes(temp, model.glb());
        std::vector<QString> names;
        for (const SceneNode& node : scene.root.children) {
            names.push_back(node.name);
            EXPECT_FALSE(node.children.empty()) << c.what;
        }
        EXPECT_EQ(names, c.roots) << c.what;
    }
}

TEST_F(GLTFSceneTest, BlendAndOpaqueMaterials)
{
    Model model;
    // Used by the BLEND and the OPAQUE material, so it shows what each mode makes of the alpha
    // 0.5: a transparency of 0.5 for the one and 1 for the other, with a diffuse alpha of 1 in
    // both.
    const QJsonObject red{{"baseColorFactor", QJsonArray{1, 0, 0, 0.5}}, {"metallicFactor", 0.25}};
    model.append("materials", {{"name", "glass"}, {"alphaMode", "BLEND"}, {"pbrMetallicRoughness", red}, {"doubleSided", true}});
    model.append("materials", {{"alphaMode", "OPAQUE"}, {"pbrMetallicRoughness", red}, {"emissiveFactor", QJsonArray{0, 1, 0}}});
    model.append("materials", {{"alphaMode", "MASK"}});
    // There are three materials, so 7 is out of range. The geometries come back in the order the
    // nodes are appended, which makes geometries[3] the one with material 7.
    for (int material : {0, 1, 2, 7}) {
        QJsonObject p = model.triangle();
        p["material"] = material;
        model.append("nodes", {{"mesh", model.mesh(p)}});
    }
    const SceneGraph scene = loadBytes(temp, model.glb());
    const auto geometries = geometriesOf(scene);
    ASSERT_EQ(geometries.size(), 4u);
    const SceneMaterial& glass = *geometries[0]->material;
    EXPECT_EQ(glass.name, "glass");
    EXPECT_EQ(glass.diffuse, (SceneColour{{1, 0, 0, 1}, SceneColour::Space::linear})) << "alpha never tints";
    // Despite the name, 1 is the value of an opaque material, so the alpha is carried over as it
    // is.
    EXPECT_FLOAT_EQ(glass.transparency, 0.5f);
    EXPECT_EQ(glass.alphaMode, SceneMaterial::AlphaMode::blend);
    EXPECT_TRUE(glass.alphaFromContents);
    EXPECT_TRUE(glass.doubleSided);
    EXPECT_FLOAT_EQ(glass.metalness, 0.25f);
    EXPECT_FLOAT_EQ(glass.roughness, 1);

    const SceneMaterial& opaque = *geometries[1]->material;
    EXPECT_EQ(opaque.diffuse.rgba, QVector4D(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(opaque.transparency, 1);
    EXPECT_FALSE(opaque.alphaFromContents);
    ASSERT_TRUE(opaque.emission);
    EXPECT_EQ(opaque.emission->rgba, QVector4D(0, 1, 0, 1));

    const SceneMaterial& mask = *geometries[2]->material;
    EXPECT_EQ(mask.alphaMode, SceneMaterial::AlphaMode::mask);
    EXPECT_TRUE(mask.alphaFromContents);
    EXPECT_FLOAT_EQ(mask.transparency, 1);
    // A material without a colour factor is white and fully metallic; the default that replaces a
    // material out of range is grey with metalness 0.
    EXPECT_EQ(mask.diffuse.rgba, QVector4D(1, 1, 1, 1)) << "no factor is white";
    EXPECT_FLOAT_EQ(mask.metalness, 1);

    EXPECT_EQ(geometries[3]->material->diffuse.rgba, QVector4D(0.8f, 0.8f, 0.8f, 1)) << "out of range: default";
    EXPECT_FLOAT_EQ(geometries[3]->material->metalness, 0);
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(GLTFSceneTest, TexturesFromViewsFilesAndWebPSourcesWithFallback)
{
    QImage green(4, 2, QImage::Format_RGB32);
    green.fill(qRgb(0, 255, 0));
    // Six pixels for 3 x 2. The green picture is 4 x 2, so a mix-up of the two would show in the
    // size.
    const std::vector<quint32> bluePixels(6, 0xFF0000FF);
    const QByteArray webp = WebPEncoder::encodeLossy(3, 2, bluePixels, 1.0);
    temp.file("green.png", pngOf(green));

    Model model;
    model.append("images", {{"bufferView", model.view(webp)}, {"mimeType", "image/webp"}});
    model.append("images", {{"uri", "green.png"}});
    model.append("images", {{"bufferView", model.view("not a picture at all")}, {"mimeType", "image/png"}});
    // Points out of the model's folder. For a buffer this would end the load; a picture is only
    // left out.
    model.append("images", {{"uri", "../outside.png"}});
    // No plain source, only the one in the extension, so this texture shows only if the extension
    // is read.
    model.append("textures", {{"extensions", QJsonObject{{"EXT_texture_webp", QJsonObject{{"source", 0}}}}}});
    model.append("textures", {{"source", 1}});
    model.append("textures", {{"source", 2}});
    model.append("textures", {{"source", 3}});
    const QJsonArray tint{0.5, 1, 1, 1};
    // Texture, material and node share one number, so geometries 2 and 3 below are the undecodable
    // picture and the one outside the folder.
    for (int texture = 0; texture < 4; ++texture) {
        model.append("materials", {{"pbrMetallicRoughness", QJsonObject{{"baseColorTexture", QJsonObject{{"index", texture}}},
                                                                        {"baseColorFactor", tint}}}});
        QJsonObject p = model.triangle();
        p["material"] = texture;
        model.append("nodes", {{"mesh", model.mesh(p)}});
    }
    const SceneGraph scene = loadBytes(temp, model.glb());
    const auto geometries = geometriesOf(scene);
    ASSERT_EQ(geometries.size(), 4u);

    const SceneMaterial& fromWebP = *geometries[0]->material;
    ASSERT_EQ(fromWebP.diffuseTexture.size(), QSize(3, 2));
    // The picture went through lossy compression, so its blue is only close to pure; the PNG below
    // is lossless and compared exactly.
    EXPECT_LT(qRed(fromWebP.diffuseTexture.pixel(1, 1)), 16);
    EXPECT_GT(qBlue(fromWebP.diffuseTexture.pixel(1, 1)), 240);
    ASSERT_TRUE(fromWebP.multiply) << "a factor that is not white tints the texture";
    EXPECT_EQ(fromWebP.multiply->rgba, QVector4D(0.5f, 1, 1, 1));

    EXPECT_EQ(geometries[1]->material->diffuseTexture.pixel(0, 0), qRgb(0, 255, 0));

    for (int fallback : {2, 3}) {
        // With no picture to tint, the factor becomes the diffuse colour itself and multiply stays
        // unset.
        const SceneMaterial& material = *geometries[size_t(fallback)]->material;
        EXPECT_TRUE(material.diffuseTexture.isNull()) << fallback;
        EXPECT_EQ(material.diffuse.rgba, QVector4D(0.5f, 1, 1, 1)) << fallback;
        EXPECT_FALSE(material.multiply) << fallback;
    }
}

TEST(GLTFSceneHelpers, EnvironmentIsAGreyGradientFromLightToDark)
{
    const QImage image = environmentImage();
    ASSERT_EQ(image.size(), QSize(64, 32));
    EXPECT_FALSE(image.hasAlphaChannel());
    const int top = qGray(image.pixel(0, 0));
    // Row 16 of 32 is just past the middle. The greys expected are about 242, 158 and 56 from top
    // to bottom.
    const int middle = qGray(image.pixel(10, 16));
    const int bottom = qGray(image.pixel(63, 31));
    EXPECT_NEAR(top, 0.95 * 255, 6);
    EXPECT_NEAR(middle, 0.62 * 255, 6);
    EXPECT_NEAR(bottom, 0.22 * 255, 8);
    EXPECT_EQ(image.pixel(0, 5), image.pixel(63, 5)) << "one grey per row";
}

} // namespace
} // namespace tarnwick::GLTF::test

namespace tarnwick::GLTF::test {
namespace {

// What the file itself is decides before a byte is read: a named pipe
// would wait for a writer for ever.
TEST_F(GLTFSceneTest, FilesThatCannotBeReadAreFileErrors)
{
    const QString pipe = temp / "pipe.glb";
    // The names end in .glb, so the kind of file is what decides. A loader that opened the pipe
    // for reading would block and hang the run instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    temp.folder("folder.glb");
    struct Case {
        QString path;
        int code;
    };
    // A missing file keeps the system's own ENOENT, while a folder and a pipe are both reported as
    // EINVAL. The type matters too: an exception that is not a PosixError would not be caught here
    // and would fail the test.
    for (const Case& c : {Case{temp / "none.glb", ENOENT}, Case{temp / "folder.glb", EINVAL}, Case{pipe, EINVAL}}) {
        try {
            loadScene(fileURL(c.path));
            ADD_FAILURE() << c.path.toStdString() << " loaded";
        } catch (const PosixError& error) {
            EXPECT_EQ(error.code(), c.code) << c.path.toStdString();
        }
    }
}

} // namespace
} // namespace tarnwick::GLTF::test
