#pragma once

#include <QImage>
#include <QMatrix4x4>
#include <QQuaternion>
#include <QString>
#include <QVector3D>
#include <QVector4D>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The one in-memory form of a 3-D file: what every model reader builds, the
// 3-D preview draws and the converters write. Plain values of Qt's vector
// types, no drawing and no state of its own, so a scene is built on a worker
// and handed to the main thread whole. Meshes and materials are shared
// (immutable, reference counted), so a mesh used by several nodes is one
// copy of its vertex data.
namespace tarnwick {

// A colour as a model file states it. glTF states linear RGB; the shapes of
// markers and cameras and the plain grey of mesh readers are sRGB greys and
// colours, as the file formats that use them mean them.
struct SceneColour {
    enum class Space { linear, sRGB };

    QVector4D rgba{1, 1, 1, 1};
    Space space = Space::sRGB;

    bool operator==(const SceneColour&) const = default;
};

// How a surface is lit and shown.
struct SceneMaterial {
    enum class Lighting { physicallyBased, constant };
    enum class AlphaMode { opaque, mask, blend };

    QString name;
    Lighting lighting = Lighting::physicallyBased;
    // The surface colour, used where there is no diffuse texture.
    SceneColour diffuse{{0.8f, 0.8f, 0.8f, 1}, SceneColour::Space::sRGB};
    QImage diffuseTexture;
    // A tint multiplied over the diffuse texture.
    std::optional<SceneColour> multiply;
    std::optional<SceneColour> specular;
    float metalness = 0;
    float roughness = 1;
    QImage normalTexture;
    QImage occlusionTexture;
    QImage emissionTexture;
    std::optional<SceneColour> emission;
    AlphaMode alphaMode = AlphaMode::opaque;
    // The surface's opacity, 1 when opaque; below 1 it is alpha blended.
    float transparency = 1;
    // Takes transparency from the alpha of the diffuse contents.
    bool alphaFromContents = false;
    bool doubleSided = false;
    // Drawn as its edges only.
    bool wireframe = false;
};

// The analytic shape a geometry was tessellated from, for the shapes the
// readers add (marker spheres, camera cones); none for a mesh from a file.
struct SceneShape {
    enum class Kind { sphere, cone };

    Kind kind = Kind::sphere;
    float radius = 0;        // the sphere's
    int segmentCount = 0;    // the sphere's
    float topRadius = 0;     // the cone's
    float bottomRadius = 0;  // the cone's
    float height = 0;        // the cone's, centred on its origin along +Y
};

// Triangles with their vertex data: each attribute its own packed array of
// 32-bit floats, one entry per vertex (or empty when the file has none).
struct SceneGeometry {
    std::vector<float> positions;  // x, y, z
    std::vector<float> normals;    // x, y, z
    std::vector<float> texcoords;  // u, v
    std::vector<float> colours;    // r, g, b, a
    std::vector<std::uint32_t> indices;  // three per triangle, each below vertexCount()
    std::shared_ptr<const SceneMaterial> material;
    std::optional<SceneShape> shape;

    qint64 vertexCount() const { return qint64(positions.size() / 3); }
    qint64 triangleCount() const { return qint64(indices.size() / 3); }
    // The box of the positions in the geometry's own space; none without vertices.
    std::optional<std::pair<QVector3D, QVector3D>> localBounds() const;
};

struct SceneNode {
    SceneNode() = default;
    SceneNode(const SceneNode&) = default;
    SceneNode(SceneNode&&) noexcept = default;
    SceneNode& operator=(const SceneNode&) = default;
    SceneNode& operator=(SceneNode&&) noexcept = default;
    // Takes the subtree apart level by level: a file's node chain may be
    // deeper than the thread's stack would allow one frame per level.
    ~SceneNode();

    QString name;  // null when the file names none
    QVector3D translation{0, 0, 0};
    QQuaternion rotation;  // identity
    QVector3D scale{1, 1, 1};
    // When set, the node's whole transform; translation, rotation and scale
    // are then not used.
    std::optional<QMatrix4x4> matrix;
    bool hidden = false;
    std::shared_ptr<const SceneGeometry> geometry;
    std::vector<SceneNode> children;

    // The transform from this node's space to its parent's.
    QMatrix4x4 localTransform() const;
};

struct SceneGraph {
    // Holds no geometry of its own; the file's top-level nodes are its children.
    SceneNode root;
    // The picture the scene's lighting comes from; null for a plain light.
    QImage environment;
    float environmentIntensity = 1;
};

// The figures the preview's info line and the convert tool show.
struct SceneCounts {
    qint64 objects = 0;    // nodes with a geometry that are not marker or camera shapes
    qint64 vertices = 0;   // over those nodes
    qint64 triangles = 0;  // over those nodes
    qint64 locators = 0;   // marker shapes
    qint64 cameras = 0;    // camera shapes

    bool operator==(const SceneCounts&) const = default;
};

struct SceneBounds {
    QVector3D minimum;
    QVector3D maximum;
};

// The names that mark the shapes added to markers and cameras; the counts
// tell them from meshes by these names alone, so every builder uses them.
inline const QString kMarkerShapeName = QStringLiteral("fbx-marker");
inline const QString kCameraShapeName = QStringLiteral("fbx-camera");
// The node that turns a Z-up scene upright.
inline const QString kZUpNodeName = QStringLiteral("z-up");
// −90° about X, the turn that stands a Z-up scene upright.
inline const QQuaternion kZUpTurn(0.70710683f, -0.70710677f, 0, 0);

// Per-vertex normals: every triangle adds its unnormalised face normal
// (b − a) × (c − a) to its three corners, so larger triangles weigh more;
// each sum is normalised, and a zero sum (a vertex no triangle uses) gives
// (0, 1, 0). `positions` is x, y, z per vertex; indices at or past the
// vertex count are skipped. Three floats per vertex.
std::vector<float> smoothNormals(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices);

// The plain material of mesh readers: diffuse grey 0.78, specular grey
// 0.25, double-sided; one shared object.
std::shared_ptr<const SceneMaterial> plainMeshMaterial();

// A mesh of the positions and triangle indices (three per triangle, each
// below the number of positions; a trailing remainder is dropped) with
// smooth normals and the plain material of mesh readers: diffuse grey 0.78,
// specular grey 0.25, double-sided.
std::shared_ptr<const SceneGeometry> meshGeometry(const std::vector<QVector3D>& positions,
                                                  std::vector<std::uint32_t> indices);
// The same of positions given as x, y, z a vertex, taken as they are.
std::shared_ptr<const SceneGeometry> meshGeometry(std::vector<float> positions, std::vector<std::uint32_t> indices);

// Gives each marker node a small sphere child named kMarkerShapeName and
// each camera node a wire-frame cone child named kCameraShapeName whose
// point sits at the camera and whose open end lies along `direction`. The
// size follows the spread of all these nodes' world positions: r =
// max(0.01, 0.006 × the diagonal of their box); sphere radius r, cone top
// radius 4r and height 8r. All markers share one sphere and all cameras one
// cone. The nodes are given by address inside `scene`'s tree, which this
// walks to learn their world positions; a node may lie inside another one
// of the given nodes. Nothing happens when both lists are empty.
void addMarkerAndCameraShapes(SceneGraph& scene, const std::vector<SceneNode*>& markers,
                              const std::vector<SceneNode*>& cameras, QVector3D direction);

// Puts the scene's top-level nodes, in order, under a new node named
// kZUpNodeName turned −90° about X, the one top-level node afterwards.
void applyZUp(SceneGraph& scene);

// Calls `visit` with `top` and every node below it, parents before their
// children and children in order, each with its world transform (the
// transforms from `top` down, `top`'s own included). The walk keeps its own
// stack, so a deep tree cannot exhaust the thread's.
void visitNodes(const SceneNode& top, const std::function<void(const SceneNode&, const QMatrix4x4&)>& visit);

SceneCounts sceneCounts(const SceneGraph& scene);

// The world-space box of every geometry in the scene (each geometry's local
// box, corner by corner, through its node's world transform); none when the
// scene holds no geometry.
std::optional<SceneBounds> sceneBounds(const SceneGraph& scene);

// The rotation that turns `from` onto `to` (both unit length) along the
// shortest arc; opposite vectors turn half a circle about an axis
// perpendicular to both.
QQuaternion rotationBetween(QVector3D from, QVector3D to);

} // namespace tarnwick
