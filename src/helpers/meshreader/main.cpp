// The mesh reading helper: an OBJ, STL, PLY or COLLADA model read from
// standard input with assimp and written to standard output in the form of
// MeshStream.h. It runs outside the application because the reader can
// loop for ever or take all memory on a damaged file; the caller's time
// and memory limits end it instead. Arguments: the lower-case extension.
// Exit status 0 with the scene; 1 with the reader's words on standard error.
#include "media/scene/MeshStream.h"

#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <assimp/Importer.hpp>
#include <assimp/MemoryIOWrapper.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <QByteArray>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

using namespace tarnwick;

namespace {

// Refuses every file: the model comes from memory, and what it names
// (material libraries, textures, any path at all) is never opened, so a
// hostile file reads nothing else and waits on no pipe or device.
class NoFiles : public Assimp::IOSystem {
public:
    bool Exists(const char*) const override { return false; }
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char*, const char*) override { return nullptr; }
    void Close(Assimp::IOStream* stream) override { delete stream; }
};

QByteArray standardInput()
{
    QByteArray content;
    char buffer[1 << 16];
    ssize_t got;
    while ((got = ::read(STDIN_FILENO, buffer, sizeof buffer)) > 0)
        content.append(buffer, got);
    return content;
}

// Whether a COLLADA document's asset says Z is up. The reader is told to
// leave the axis alone, so that the application turns the scene the way it
// turns every Z-up one; assimp reports the axis nowhere else.
bool colladaZUp(const QByteArray& content)
{
    QXmlStreamReader xml(content);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("COLLADA"))
        return false;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("asset"))
        return false;  // the asset comes first or not at all
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("up_axis"))
            return xml.readElementText().trimmed() == QLatin1String("Z_UP");
        xml.skipCurrentElement();
    }
    return false;
}

void putMesh(QByteArray& out, const aiMesh& mesh)
{
    const std::uint32_t count = mesh.mVertices ? mesh.mNumVertices : 0;
    std::uint8_t attributes = 0;
    if (mesh.mNormals && count)
        attributes |= MeshStream::normals;
    if (mesh.mTextureCoords[0] && count)
        attributes |= MeshStream::texcoords;
    if (mesh.mColors[0] && count)
        attributes |= MeshStream::colours;
    MeshStream::put(out, count);
    MeshStream::put(out, attributes);
    for (std::uint32_t at = 0; at < count; ++at)
        MeshStream::putArray(out, &mesh.mVertices[at].x, 3);
    if (attributes & MeshStream::normals) {
        for (std::uint32_t at = 0; at < count; ++at)
            MeshStream::putArray(out, &mesh.mNormals[at].x, 3);
    }
    if (attributes & MeshStream::texcoords) {
        for (std::uint32_t at = 0; at < count; ++at)
            MeshStream::putArray(out, &mesh.mTextureCoords[0][at].x, 2);
    }
    if (attributes & MeshStream::colours) {
        for (std::uint32_t at = 0; at < count; ++at)
            MeshStream::putArray(out, &mesh.mColors[0][at].r, 4);
    }
    // Lines and points left beside the triangles are not drawn.
    std::vector<std::uint32_t> indices;
    const std::uint32_t faces = mesh.mFaces ? mesh.mNumFaces : 0;
    indices.reserve(std::size_t(faces) * 3);
    for (std::uint32_t at = 0; at < faces; ++at) {
        const aiFace& face = mesh.mFaces[at];
        if (face.mNumIndices == 3)
            indices.insert(indices.end(), face.mIndices, face.mIndices + 3);
    }
    MeshStream::put(out, std::uint32_t(indices.size()));
    MeshStream::putArray(out, indices.data(), indices.size());
}

void putNodes(QByteArray& out, const aiNode& root)
{
    // Counted first: the count stands before the nodes.
    std::uint32_t count = 0;
    std::vector<const aiNode*> pending{&root};
    while (!pending.empty()) {
        const aiNode* node = pending.back();
        pending.pop_back();
        ++count;
        pending.insert(pending.end(), node->mChildren, node->mChildren + node->mNumChildren);
    }
    MeshStream::put(out, count);
    pending = {&root};
    while (!pending.empty()) {
        const aiNode* node = pending.back();
        pending.pop_back();
        QByteArray name(node->mName.C_Str(), qsizetype(node->mName.length));
        // Some readers name the root after the file, which here is memory.
        if (name.startsWith(AI_MEMORYIO_MAGIC_FILENAME))
            name.clear();
        MeshStream::put(out, std::uint32_t(name.size()));
        out.append(name);
        const bool hasMatrix = !node->mTransformation.IsIdentity();
        MeshStream::put(out, std::uint8_t(hasMatrix));
        if (hasMatrix)
            MeshStream::putArray(out, &node->mTransformation.a1, 16);
        MeshStream::put(out, std::uint32_t(node->mNumMeshes));
        MeshStream::putArray(out, node->mMeshes, node->mNumMeshes);
        MeshStream::put(out, std::uint32_t(node->mNumChildren));
        // Reversed onto the stack, so they come out in order.
        for (unsigned at = node->mNumChildren; at-- > 0;)
            pending.push_back(node->mChildren[at]);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: tarnwick-meshreader EXTENSION < model\n", stderr);
        return 2;
    }
    const std::string extension = argv[1];
    const QByteArray content = standardInput();

    Assimp::Importer importer;
    importer.SetIOHandler(new NoFiles);
    // Faces that meet at more than acos 0.6 (about 53°) keep a hard edge.
    importer.SetPropertyFloat(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, float(std::acos(0.6) * 180 / M_PI));
    importer.SetPropertyBool(AI_CONFIG_IMPORT_COLLADA_IGNORE_UP_DIRECTION, true);
    const aiScene* scene = importer.ReadFileFromMemory(
        content.constData(), size_t(content.size()),
        aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals, extension.c_str());
    if (!scene || !scene->mRootNode) {
        std::fputs(importer.GetErrorString(), stderr);
        return 1;
    }

    QByteArray out(MeshStream::kMagic, sizeof MeshStream::kMagic);
    MeshStream::put(out, std::uint8_t(extension == "dae" && colladaZUp(content)));
    MeshStream::put(out, std::uint32_t(scene->mMeshes ? scene->mNumMeshes : 0));
    for (unsigned at = 0; scene->mMeshes && at < scene->mNumMeshes; ++at)
        putMesh(out, *scene->mMeshes[at]);
    putNodes(out, *scene->mRootNode);
    return std::fwrite(out.constData(), 1, size_t(out.size()), stdout) == size_t(out.size()) && std::fflush(stdout) == 0
        ? 0
        : 1;
}
