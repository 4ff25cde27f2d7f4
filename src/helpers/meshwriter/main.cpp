// The mesh writing helper: triangle meshes read from standard input in the
// form of MeshStream.h (already placed in world space, all under one root
// node) and written to standard output by one of assimp's exporters. It runs
// outside the application like the reading helper, under the caller's time
// and memory limits. Arguments: the exporter's id ("objnomtl", "stlb",
// "plyb"). Exit status 0 with the file; 1 with the reason on standard error.
#include "media/scene/MeshStream.h"

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/mesh.h>
#include <assimp/scene.h>

#include <QByteArray>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace tarnwick;

namespace {

QByteArray standardInput()
{
    QByteArray content;
    char buffer[1 << 16];
    ssize_t got;
    while ((got = ::read(STDIN_FILENO, buffer, sizeof buffer)) > 0)
        content.append(buffer, got);
    return content;
}

struct Damaged {};

// A cursor that refuses to read past the end of the input.
class Stream {
public:
    explicit Stream(const QByteArray& bytes) : bytes_(bytes) {}

    template <typename T>
    T number()
    {
        T value;
        std::memcpy(&value, take(sizeof(T)), sizeof(T));
        return value;
    }

    // `count` values, checked against the bytes left before anything is
    // made, and copied out: the stream packs them with no regard to alignment.
    template <typename T>
    std::vector<T> values(std::uint64_t count)
    {
        if (count > std::uint64_t(bytes_.size() - at_) / sizeof(T))
            throw Damaged{};
        std::vector<T> read(count);
        if (count > 0)
            std::memcpy(read.data(), take(count * sizeof(T)), count * sizeof(T));
        return read;
    }

    void skip(std::uint64_t count) { take(count); }

    bool atEnd() const { return at_ == bytes_.size(); }

private:
    const char* take(std::uint64_t count)
    {
        if (count > std::uint64_t(bytes_.size() - at_))
            throw Damaged{};
        const char* start = bytes_.constData() + at_;
        at_ += qsizetype(count);
        return start;
    }

    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

aiVector3D* vectors(const std::vector<float>& values, std::uint32_t count, int width)
{
    auto* made = new aiVector3D[count];
    for (std::uint32_t at = 0; at < count; ++at) {
        const float* value = values.data() + std::size_t(at) * width;
        made[at] = aiVector3D(value[0], value[1], width == 3 ? value[2] : 0);
    }
    return made;
}

aiMesh* readMesh(Stream& stream)
{
    auto mesh = std::make_unique<aiMesh>();
    const auto vertices = stream.number<std::uint32_t>();
    const auto attributes = stream.number<std::uint8_t>();
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mMaterialIndex = 0;
    mesh->mNumVertices = vertices;
    mesh->mVertices = vectors(stream.values<float>(std::uint64_t(vertices) * 3), vertices, 3);
    if (attributes & MeshStream::normals)
        mesh->mNormals = vectors(stream.values<float>(std::uint64_t(vertices) * 3), vertices, 3);
    if (attributes & MeshStream::texcoords) {
        mesh->mTextureCoords[0] = vectors(stream.values<float>(std::uint64_t(vertices) * 2), vertices, 2);
        mesh->mNumUVComponents[0] = 2;
    }
    if (attributes & MeshStream::colours)
        stream.skip(std::uint64_t(vertices) * 4 * sizeof(float));  // not written by these formats
    const auto indexCount = stream.number<std::uint32_t>();
    const std::vector<std::uint32_t> indices = stream.values<std::uint32_t>(indexCount);
    if (indexCount % 3)
        throw Damaged{};
    mesh->mNumFaces = indexCount / 3;
    mesh->mFaces = new aiFace[mesh->mNumFaces];
    for (std::uint32_t face = 0; face < mesh->mNumFaces; ++face) {
        aiFace& made = mesh->mFaces[face];
        made.mNumIndices = 3;
        made.mIndices = new unsigned[3];
        for (int corner = 0; corner < 3; ++corner) {
            const std::uint32_t index = indices[face * 3 + corner];
            if (index >= vertices)
                throw Damaged{};
            made.mIndices[corner] = index;
        }
    }
    return mesh.release();
}

// The scene of the stream: its meshes under one root node. Only the flat
// form the application writes for export is taken.
std::unique_ptr<aiScene> readScene(const QByteArray& input)
{
    Stream stream(input);
    const std::vector<char> magic = stream.values<char>(sizeof MeshStream::kMagic);
    if (std::memcmp(magic.data(), MeshStream::kMagic, sizeof MeshStream::kMagic))
        throw Damaged{};
    stream.number<std::uint8_t>();  // the flat form is upright already
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = new aiNode("root");
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial*[1]{new aiMaterial};
    const aiColor4D grey(0.78f, 0.78f, 0.78f, 1);
    scene->mMaterials[0]->AddProperty(&grey, 1, AI_MATKEY_COLOR_DIFFUSE);
    const auto meshCount = stream.number<std::uint32_t>();
    std::vector<aiMesh*> meshes;
    try {
        for (std::uint32_t at = 0; at < meshCount; ++at)
            meshes.push_back(readMesh(stream));
    } catch (...) {
        for (aiMesh* mesh : meshes)
            delete mesh;
        throw;
    }
    scene->mNumMeshes = unsigned(meshes.size());
    scene->mMeshes = new aiMesh*[meshes.size()];
    std::copy(meshes.begin(), meshes.end(), scene->mMeshes);
    if (stream.number<std::uint32_t>() != 1)
        throw Damaged{};
    stream.skip(stream.number<std::uint32_t>());  // the root's name
    if (stream.number<std::uint8_t>())
        throw Damaged{};
    const auto rootMeshes = stream.number<std::uint32_t>();
    const std::vector<std::uint32_t> own = stream.values<std::uint32_t>(rootMeshes);
    if (stream.number<std::uint32_t>() != 0 || !stream.atEnd())
        throw Damaged{};
    scene->mRootNode->mNumMeshes = rootMeshes;
    scene->mRootNode->mMeshes = new unsigned[rootMeshes];
    for (std::uint32_t at = 0; at < rootMeshes; ++at) {
        if (own[at] >= scene->mNumMeshes)
            throw Damaged{};
        scene->mRootNode->mMeshes[at] = own[at];
    }
    return scene;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: tarnwick-meshwriter EXPORTER < meshes\n", stderr);
        return 2;
    }
    std::unique_ptr<aiScene> scene;
    try {
        scene = readScene(standardInput());
    } catch (const Damaged&) {
        std::fputs("the meshes handed over are damaged", stderr);
        return 1;
    }
    Assimp::Exporter exporter;
    const aiExportDataBlob* blob = exporter.ExportToBlob(scene.get(), argv[1]);
    if (!blob) {
        std::fputs(exporter.GetErrorString(), stderr);
        return 1;
    }
    // Only the first blob is the model; the others would be side files.
    return std::fwrite(blob->data, 1, blob->size, stdout) == blob->size && std::fflush(stdout) == 0 ? 0 : 1;
}
