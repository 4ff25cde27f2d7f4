#pragma once

#include "media/formats/GLTFDocument.h"
#include "media/scene/SceneGraph.h"

#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A glTF document built into a scene: named nodes with their transforms,
// triangle meshes with normals, first texture coordinates and vertex
// colours, physically based materials with their textures, and the soft
// grey lighting picture. Animation, skins, morph targets, cameras, lights,
// samplers and texture transforms are not read. Synchronous; any thread.
namespace tarnwick::GLTF {

// Reads the glTF or GLB file and builds its scene. Throws PosixError when
// the file cannot be read, LoadError for everything the file holds wrong.
SceneGraph loadScene(const QUrl& url);

// The scene of a document. Throws LoadError.
SceneGraph makeScene(Document& document);

// The lighting picture of every glTF scene, made once: 64 × 32 opaque greys
// from 0.95 at the top through 0.62 in the middle to 0.22 at the bottom.
QImage environmentImage();

// The index list as triangles: mode 4 as it is, 5 a strip (every other
// triangle's first two swapped, so all keep one winding), 6 a fan.
std::vector<std::uint32_t> triangulate(std::vector<std::uint32_t> indices, int mode);

// Whole triangles whose three indices are below `vertexCount`; a trailing
// remainder of one or two indices is dropped, degenerate triangles kept.
std::vector<std::uint32_t> validTriangles(std::vector<std::uint32_t> indices, qint64 vertexCount);

// Node chains deeper than this are refused as damage rather than followed.
inline constexpr int kMostNodeDepth = 1000;

// One scene build: the node, mesh, material and image caches that make a
// shared mesh, material or picture one object, and the visited nodes that
// make every node built once and end cycles.
class SceneBuilder {
public:
    explicit SceneBuilder(Document& document);

    SceneGraph scene();
    std::optional<SceneNode> node(qint64 index, int depth = 0);
    std::vector<std::shared_ptr<const SceneGeometry>> geometries(qint64 mesh);
    std::shared_ptr<SceneGeometry> geometry(const QJsonObject& primitive);
    std::shared_ptr<const SceneMaterial> material(std::optional<qint64> index);
    // A texture's picture; none when it cannot be found or decoded.
    std::optional<QImage> image(const QJsonObject& textureInfo);

private:
    Document& document_;
    // The document's lists, taken once: a file of many meshes or materials
    // would otherwise copy its list for every reference.
    QList<QJsonObject> nodes_;
    QList<QJsonObject> meshList_;
    QList<QJsonObject> materialList_;
    QList<QJsonObject> textureList_;
    QList<QJsonObject> imageList_;
    QSet<qint64> visited_;
    QHash<qint64, std::vector<std::shared_ptr<const SceneGeometry>>> meshes_;
    QHash<qint64, std::shared_ptr<const SceneMaterial>> materials_;
    QHash<qint64, std::optional<QImage>> images_;
};

} // namespace tarnwick::GLTF
