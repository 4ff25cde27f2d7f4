/*
 * Writes by hand the byte stream in which a helper describes meshes and nodes, and checks what
 * MeshFileScene::sceneOfStream makes of it. answer() puts the fields in the order the reader takes
 * them, meshes first and then the node tree with each parent before its child. Claims replaces
 * single values, so each damaged answer differs from the good one in one place and must end in a
 * SceneLoadError.
 */
#include "media/scene/MeshFileScene.h"
#include "media/scene/MeshStream.h"
#include "media/scene/SceneLoadError.h"

#include <gtest/gtest.h>


namespace tarnwick {
namespace {

using namespace MeshStream;

// What the answer says where a damaged one lies.
struct Claims {
    // The defaults describe a sound answer: 2 is the last of three vertices, the tree has two
    // nodes, and 0 is the only mesh.
    std::uint32_t lastIndex = 2;
    std::uint32_t nodes = 2;
    std::uint32_t mesh = 0;
    QByteArray tail;
};

// The helper's answer for one triangle mesh on a root node named "root"
// with one child that holds the mesh twice.
QByteArray answer(const Claims& claims = {})
{
    QByteArray out(kMagic, sizeof kMagic);
    put(out, std::uint8_t(0));
    put(out, std::uint32_t(1));
    put(out, std::uint32_t(3));
    put(out, std::uint8_t(normals));
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float up[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    putArray(out, positions, 9);
    putArray(out, up, 9);
    const std::uint32_t indices[] = {0, 1, claims.lastIndex};
    put(out, std::uint32_t(3));
    putArray(out, indices, 3);
    put(out, claims.nodes);
    put(out, std::uint32_t(4));
    out.append("root");
    // No matrix follows for the root, it holds no meshes, and it has one child. The child comes
    // next, with an empty name and a 1 to say that its matrix follows.
    put(out, std::uint8_t(0));
    put(out, std::uint32_t(0));
    put(out, std::uint32_t(1));
    put(out, std::uint32_t(0));
    put(out, std::uint8_t(1));
    // Written row by row, so the 5 at the end of the first row is the move along X.
    const float matrix[] = {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    putArray(out, matrix, 16);
    put(out, std::uint32_t(2));
    const std::uint32_t twice[] = {0, claims.mesh};
    putArray(out, twice, 2);
    put(out, std::uint32_t(0));
    return out + claims.tail;
}

TEST(MeshFileSceneTest, AnswerBecomesNodesWithSharedMeshes)
{
    const SceneGraph scene = MeshFileScene::sceneOfStream(answer(), "obj");
    ASSERT_EQ(scene.root.children.size(), 1u);
    const SceneNode& root = scene.root.children[0];
    EXPECT_EQ(root.name, "root");
    ASSERT_EQ(root.children.size(), 1u);
    const SceneNode& child = root.children[0];
    EXPECT_EQ(child.localTransform().map(QVector3D(0, 0, 0)), QVector3D(5, 0, 0));
    ASSERT_TRUE(child.geometry);
    ASSERT_EQ(child.children.size(), 1u) << "the second mesh is a child node";
    EXPECT_EQ(child.children[0].geometry, child.geometry) << "one mesh, one copy";
    EXPECT_EQ(child.geometry->normals[2], 1.0f);
    // Counts go by use and not by copy: the shared triangle is counted twice, giving 6 vertices
    // and 2 triangles.
    EXPECT_EQ(sceneCounts(scene), (SceneCounts{2, 6, 2, 0, 0}));
}

TEST(MeshFileSceneTest, DamagedAnswersAreRefusedWhereverTheyBreak)
{
    const QByteArray whole = answer();
    // Cuts the answer at each length from 0 to one byte short, so every field is once the place
    // where the data ends.
    for (qsizetype length = 0; length < whole.size(); ++length)
        EXPECT_THROW(MeshFileScene::sceneOfStream(whole.left(length), "obj"), SceneLoadError) << length;

    struct Case {
        const char* what;
        Claims claims;
    };
    // The values stand in the order of Claims: last index, nodes, mesh, tail. The huge node count
    // has to end in the same error as the others, not in a failed allocation.
    const Case cases[] = {
        {"an index past the three vertices", {3, 2, 0, {}}},
        {"four billion nodes", {2, 4000000000u, 0, {}}},
        {"fewer nodes than the tree holds", {2, 1, 0, {}}},
        {"a mesh that is not there", {2, 2, 7, {}}},
        {"bytes after the end", {2, 2, 0, "x"}},
    };
    for (const Case& c : cases)
        EXPECT_THROW(MeshFileScene::sceneOfStream(answer(c.claims), "obj"), SceneLoadError) << c.what;
}

} // namespace
} // namespace tarnwick
