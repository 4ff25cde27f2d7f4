#include "media/scene/MeshFileScene.h"

#include "media/scene/SceneLoadError.h"

#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <QHash>

#include <cmath>
#include <cstring>

namespace tarnwick::MeshFileScene {

namespace {

// Refuses every file: the model's own content comes from memory, and what
// it names (material libraries, textures, any path at all) is not opened,
// so a hostile file reads nothing else and waits on no pipe or device.
class NoFiles : public Assimp::IOSystem {
public:
    bool Exists(const char*) const override { return false; }
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char*, const char*) override { return nullptr; }
    void Close(Assimp::IOStream* stream) override { delete stream; }
};

std::shared_ptr<const SceneGeometry> geometry(const aiMesh& mesh)
{
    auto made = std::make_shared<SceneGeometry>();
    const unsigned count = mesh.mNumVertices;
    made->positions.reserve(size_t(count) * 3);
    for (unsigned at = 0; at < count; ++at)
        made->positions.insert(made->positions.end(), {mesh.mVertices[at].x, mesh.mVertices[at].y, mesh.mVertices[at].z});
    if (mesh.mNormals) {
        made->normals.reserve(size_t(count) * 3);
        for (unsigned at = 0; at < count; ++at)
            made->normals.insert(made->normals.end(), {mesh.mNormals[at].x, mesh.mNormals[at].y, mesh.mNormals[at].z});
    }
    if (mesh.mTextureCoords[0]) {
        made->texcoords.reserve(size_t(count) * 2);
        for (unsigned at = 0; at < count; ++at)
            made->texcoords.insert(made->texcoords.end(), {mesh.mTextureCoords[0][at].x, mesh.mTextureCoords[0][at].y});
    }
    if (mesh.mColors[0]) {
        made->colours.reserve(size_t(count) * 4);
        for (unsigned at = 0; at < count; ++at) {
            const aiColor4D& colour = mesh.mColors[0][at];
            made->colours.insert(made->colours.end(), {colour.r, colour.g, colour.b, colour.a});
        }
    }
    // Lines and points left beside the triangles are not drawn.
    made->indices.reserve(size_t(mesh.mNumFaces) * 3);
    for (unsigned at = 0; at < mesh.mNumFaces; ++at) {
        const aiFace& face = mesh.mFaces[at];
        if (face.mNumIndices != 3 || face.mIndices[0] >= count || face.mIndices[1] >= count || face.mIndices[2] >= count)
            continue;
        made->indices.insert(made->indices.end(), {face.mIndices[0], face.mIndices[1], face.mIndices[2]});
    }
    made->material = plainMeshMaterial();
    return made;
}

QMatrix4x4 matrix(const aiMatrix4x4& transform)
{
    // Both keep their numbers row by row.
    return QMatrix4x4(&transform.a1);
}

SceneGraph sceneOf(const aiScene& file)
{
    std::vector<std::shared_ptr<const SceneGeometry>> meshes(file.mNumMeshes);
    const auto meshAt = [&](unsigned index) {
        if (!meshes[index])
            meshes[index] = geometry(*file.mMeshes[index]);
        return meshes[index];
    };
    SceneGraph scene;
    // Each file node is built into the place its parent made for it.
    std::vector<std::pair<const aiNode*, SceneNode*>> pending{{file.mRootNode, nullptr}};
    scene.root.children.reserve(1);
    while (!pending.empty()) {
        const auto [from, into] = pending.back();
        pending.pop_back();
        SceneNode* node = into;
        if (!node) {
            scene.root.children.emplace_back();
            node = &scene.root.children.back();
        }
        node->name = QString::fromUtf8(from->mName.C_Str(), qsizetype(from->mName.length));
        if (!from->mTransformation.IsIdentity())
            node->matrix = matrix(from->mTransformation);
        unsigned extra = 0;
        for (unsigned at = 0; at < from->mNumMeshes; ++at) {
            if (from->mMeshes[at] >= file.mNumMeshes)
                continue;
            if (!node->geometry) {
                node->geometry = meshAt(from->mMeshes[at]);
            } else {
                ++extra;
            }
        }
        // Room for every child first: the places handed out must not move.
        node->children.resize(size_t(extra) + from->mNumChildren);
        size_t place = 0;
        bool first = true;
        for (unsigned at = 0; at < from->mNumMeshes; ++at) {
            if (from->mMeshes[at] >= file.mNumMeshes)
                continue;
            if (std::exchange(first, false))
                continue;
            node->children[place++].geometry = meshAt(from->mMeshes[at]);
        }
        for (unsigned at = 0; at < from->mNumChildren; ++at)
            pending.emplace_back(from->mChildren[at], &node->children[place++]);
    }
    return scene;
}

bool zUp(const aiScene& file)
{
    int axis = 1;
    return file.mMetaData && file.mMetaData->Get("UpAxis", axis) && axis == 2;
}

} // namespace

bool reads(const QString& extension)
{
    return extension == QLatin1String("obj") || extension == QLatin1String("stl") || extension == QLatin1String("ply")
        || extension == QLatin1String("dae");
}

SceneGraph read(QByteArrayView content, const QString& extension)
{
    Assimp::Importer importer;
    importer.SetIOHandler(new NoFiles);
    // Faces that meet at more than acos 0.6 keep a hard edge.
    importer.SetPropertyFloat(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, float(std::acos(0.6) * 180 / M_PI));
    // The file's own up axis is turned by the "z-up" node, as for every reader.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_COLLADA_IGNORE_UP_DIRECTION, true);
    const QByteArray hint = extension.toLatin1();
    const aiScene* file = importer.ReadFileFromMemory(
        content.data(), size_t(content.size()),
        aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals
            | aiProcess_ValidateDataStructure,
        hint.constData());
    if (!file || !file->mRootNode)
        throw SceneLoadError::unreadableFile(extension, QString::fromUtf8(importer.GetErrorString()));
    SceneGraph scene = sceneOf(*file);
    if (zUp(*file))
        applyZUp(scene);
    return scene;
}

} // namespace tarnwick::MeshFileScene
