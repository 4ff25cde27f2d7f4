/*
 * Builds the scene graph from a glTF document. loadScene maps the file, splits it and makes the
 * Document; scene() picks the root nodes and node() walks down from them. Each mesh goes through
 * geometries(), which takes vertices and triangles from geometry() and the surface from
 * material(), which gets its textures from image(). Meshes, materials and images are cached by
 * index, so repeated uses share one result. Damaged vertex data ends the load, while an unreadable
 * texture is left out. A builder serves for one scene, because visited nodes stay marked.
 */
#include "media/formats/GLTFScene.h"

#include "media/formats/GLTFLoadError.h"
#include "media/images/ImageConvertPictures.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"

#include <QJsonArray>

#include <fcntl.h>

#include <cerrno>
#include <numeric>

namespace tarnwick::GLTF {
namespace {

// Textures larger than this are read scaled down: a preview needs no more,
// and a hostile file cannot ask for a bitmap of gigabytes.
constexpr int kMostTextureSide = 4096;

// The numbers of a JSON list of exactly `length` numbers; none otherwise.
std::optional<std::vector<double>> numbers(const QJsonValue& value, qsizetype length)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray list = value.toArray();
    // A negative length accepts a list of any size, which is how baseColorFactor is read. One
    // entry that is not a number voids the whole list, so callers never get a partial one.
    if (length >= 0 && list.size() != length)
        return std::nullopt;
    std::vector<double> result;
    result.reserve(size_t(list.size()));
    for (const QJsonValue& entry : list) {
        if (!entry.isDouble())
            return std::nullopt;
        result.push_back(entry.toDouble());
    }
    return result;
}

// `rgb` must hold at least three numbers. glTF colour factors are linear, unlike the sRGB grey of
// defaultMaterial, so the space is stated with the values.
SceneColour linearColor(const std::vector<double>& rgb, float alpha)
{
    return {{float(rgb[0]), float(rgb[1]), float(rgb[2]), alpha}, SceneColour::Space::linear};
}

void applyTransform(SceneNode& node, const QJsonObject& object)
{
    if (const auto matrix = numbers(object.value(QStringLiteral("matrix")), 16)) {
        // Stored column by column; QMatrix4x4 takes its values row by row.
        float values[16];
        for (int at = 0; at < 16; ++at)
            values[at] = float((*matrix)[size_t(at)]);
        // In the file's order the translation sits at positions 12, 13 and 14. Read row by row it
        // lands in the bottom row, and transposed() moves it to the last column.
        node.matrix = QMatrix4x4(values).transposed();
        return;
    }
    if (const auto t = numbers(object.value(QStringLiteral("translation")), 3))
        node.translation = QVector3D(float((*t)[0]), float((*t)[1]), float((*t)[2]));
    // glTF stores a rotation as x, y, z, w, while QQuaternion takes w first: [0, 0, 0, 1] becomes
    // QQuaternion(1, 0, 0, 0), no rotation.
    if (const auto r = numbers(object.value(QStringLiteral("rotation")), 4))
        node.rotation = QQuaternion(float((*r)[3]), float((*r)[0]), float((*r)[1]), float((*r)[2]));
    if (const auto s = numbers(object.value(QStringLiteral("scale")), 3))
        node.scale = QVector3D(float((*s)[0]), float((*s)[1]), float((*s)[2]));
}

// Stands in for a missing or out-of-range material. It is a matt light grey, whereas material()
// fills the gaps of a material that exists with glTF's own defaults, white and fully metallic.
std::shared_ptr<const SceneMaterial> defaultMaterial()
{
    auto material = std::make_shared<SceneMaterial>();
    material->diffuse = {{0.8f, 0.8f, 0.8f, 1}, SceneColour::Space::sRGB};
    material->metalness = 0;
    material->roughness = 1;
    return material;
}

// The name decodeImage tries its first decoder by.
QString imageName(const QJsonObject& image)
{
    // The subtype serves as the extension: "image/png" gives "texture.png".
    const QString type = image.value(QStringLiteral("mimeType")).toString();
    if (type.startsWith(QLatin1String("image/")))
        return QStringLiteral("texture.") + type.mid(6);
    return QStringLiteral("texture");
}

} // namespace

QImage environmentImage()
{
    static const QImage picture = [] {
        QImage image(64, 32, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            // The middle of the row, from the top edge (0) to the bottom (1).
            const double t = (y + 0.5) / image.height();
            // Two straight ramps meet at mid height, 0.95 down to 0.62 and then 0.62 down to 0.22.
            // The top row has t = 0.5 / 32 = 0.0156, grey 0.9397 and level 240; the bottom row has
            // t = 0.9844, grey 0.2325 and level 59.
            const double grey = t < 0.5 ? 0.95 + (0.62 - 0.95) * (t / 0.5) : 0.62 + (0.22 - 0.62) * ((t - 0.5) / 0.5);
            const int level = qRound(grey * 255);
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(row, row + image.width(), qRgb(level, level, level));
        }
        return image;
    }();
    return picture;
}

// Mode 5 is a strip and mode 6 a fan. Indices of another mode come back unchanged; from geometry()
// that is only mode 4, already separate triangles.
std::vector<std::uint32_t> triangulate(std::vector<std::uint32_t> e, int mode)
{
    if (mode != 5 && mode != 6)
        return e;
    std::vector<std::uint32_t> triangles;
    // This also keeps size() - 2 below from wrapping round, as size_t has no negative values.
    if (e.size() < 3)
        return triangles;
    triangles.reserve((e.size() - 2) * 3);
    for (size_t i = 0; i + 2 < e.size(); ++i) {
        // Every second triangle of a strip runs the other way round, so its first two corners are
        // swapped to keep the winding the same. The strip 0 1 2 3 gives 0 1 2 and 2 1 3; as a fan
        // it gives 0 1 2 and 0 2 3.
        if (mode == 6)
            triangles.insert(triangles.end(), {e[0], e[i + 1], e[i + 2]});
        else if (i % 2 == 0)
            triangles.insert(triangles.end(), {e[i], e[i + 1], e[i + 2]});
        else
            triangles.insert(triangles.end(), {e[i + 1], e[i], e[i + 2]});
    }
    return triangles;
}

std::vector<std::uint32_t> validTriangles(std::vector<std::uint32_t> indices, qint64 vertexCount)
{
    // Kept triangles move down over dropped ones, in the list itself.
    size_t kept = 0;
    // A triangle goes as a whole when one corner is out of range, and one or two indices left over
    // at the end go too. With four vertices, 0 1 2 1 2 9 0 2 3 becomes 0 1 2 0 2 3. `kept` never
    // passes `at`, so nothing is overwritten before it is read.
    for (size_t at = 0; at + 2 < indices.size(); at += 3) {
        if (qint64(indices[at]) < vertexCount && qint64(indices[at + 1]) < vertexCount
            && qint64(indices[at + 2]) < vertexCount) {
            indices[kept++] = indices[at];
            indices[kept++] = indices[at + 1];
            indices[kept++] = indices[at + 2];
        }
    }
    indices.resize(kept);
    return indices;
}

// Each list is fetched once, since Document::array builds a new one at every call and the methods
// below look entries up again and again.
SceneBuilder::SceneBuilder(Document& document)
    : document_(document),
      nodes_(document.array(QStringLiteral("nodes"))),
      meshList_(document.array(QStringLiteral("meshes"))),
      materialList_(document.array(QStringLiteral("materials"))),
      textureList_(document.array(QStringLiteral("textures"))),
      imageList_(document.array(QStringLiteral("images")))
{
}

SceneGraph SceneBuilder::scene()
{
    SceneGraph scene;
    std::vector<qint64> roots;
    const QList<QJsonObject> scenes = document_.array(QStringLiteral("scenes"));
    if (!scenes.isEmpty()) {
        const qint64 chosen = integer(document_.json().value(QStringLiteral("scene"))).value_or(0);
        // A negative or missing choice becomes scene 0 and one past the end becomes the last: with
        // two scenes, 7 picks index 1.
        const qint64 index = std::min<qint64>(chosen > 0 ? chosen : 0, scenes.size() - 1);
        for (const QJsonValue& root : scenes[qsizetype(index)].value(QStringLiteral("nodes")).toArray()) {
            if (const auto node = integer(root))
                roots.push_back(*node);
        }
    } else {
        // Without a scene list the roots are the nodes that no node names as a child.
        QSet<qint64> children;
        for (const QJsonObject& node : nodes_) {
            for (const QJsonValue& child : node.value(QStringLiteral("children")).toArray()) {
                if (const auto index = integer(child))
                    children.insert(*index);
            }
        }
        for (qint64 index = 0; index < nodes_.size(); ++index) {
            if (!children.contains(index))
                roots.push_back(index);
        }
    }

    if (!roots.empty()) {
        for (const qint64 root : roots) {
            if (auto built = node(root))
                scene.root.children.push_back(std::move(*built));
        }
    } else if (nodes_.isEmpty()) {
        // Only a file without nodes shows its meshes bare, under one holder node each. When nodes
        // exist but no root was found, the scene stays empty.
        const qint64 meshCount = meshList_.size();
        for (qint64 mesh = 0; mesh < meshCount; ++mesh) {
            SceneNode holder;
            for (auto& geometry : geometries(mesh)) {
                SceneNode child;
                child.geometry = std::move(geometry);
                holder.children.push_back(std::move(child));
            }
            scene.root.children.push_back(std::move(holder));
        }
    }
    scene.environment = environmentImage();
    scene.environmentIntensity = 1.2f;
    return scene;
}

// Builds a node and what lies below it. An index that is out of range or already visited gives
// none, and the caller leaves it out, so a node listed under two parents shows only under the
// first one reached.
std::optional<SceneNode> SceneBuilder::node(qint64 index, int depth)
{
    if (index < 0 || index >= nodes_.size() || visited_.contains(index))
        return std::nullopt;
    // Each level of the tree takes a level of the call stack, so a long chain of nodes has to be
    // stopped before the stack runs out.
    if (depth >= kMostNodeDepth)
        throw LoadError::corrupt(QStringLiteral("node ") + QString::number(index));
    // Marked before the children are walked: a node that names itself or an ancestor as a child is
    // then skipped rather than followed for ever.
    visited_.insert(index);
    const QJsonObject object = nodes_[qsizetype(index)];
    SceneNode built;
    const QJsonValue name = object.value(QStringLiteral("name"));
    if (name.isString())
        built.name = name.toString();
    applyTransform(built, object);
    if (const auto mesh = integer(object.value(QStringLiteral("mesh")))) {
        for (auto& geometry : geometries(*mesh)) {
            SceneNode child;
            child.geometry = std::move(geometry);
            built.children.push_back(std::move(child));
        }
    }
    for (const QJsonValue& child : object.value(QStringLiteral("children")).toArray()) {
        if (const auto childIndex = integer(child)) {
            if (auto childNode = node(*childIndex, depth + 1))
                built.children.push_back(std::move(*childNode));
        }
    }
    return built;
}

// Nodes that use the same mesh share its geometries, so the vertex data is read, and charged to
// the document's allowance, once for that mesh.
std::vector<std::shared_ptr<const SceneGeometry>> SceneBuilder::geometries(qint64 mesh)
{
    if (const auto cached = meshes_.constFind(mesh); cached != meshes_.constEnd())
        return *cached;
    const QList<QJsonObject>& meshes = meshList_;
    if (mesh < 0 || mesh >= meshes.size())
        throw LoadError::corrupt(QStringLiteral("mesh ") + QString::number(mesh));
    std::vector<std::shared_ptr<const SceneGeometry>> list;
    for (const QJsonValue& entry : meshes[qsizetype(mesh)].value(QStringLiteral("primitives")).toArray()) {
        const QJsonObject primitive = entry.toObject();
        // The Document constructor has refused files that require Draco, so here it is optional. A
        // primitive that also has a plain POSITION accessor is read from its uncompressed data;
        // one without it cannot be shown.
        const bool draco = primitive.value(QStringLiteral("extensions"))
                               .toObject()
                               .contains(QStringLiteral("KHR_draco_mesh_compression"));
        if (draco && !primitive.value(QStringLiteral("attributes")).toObject().contains(QStringLiteral("POSITION")))
            throw LoadError::unsupported(QStringLiteral("Draco mesh compression"));
        auto built = geometry(primitive);
        // Null means there is nothing to draw, as with points and lines, no vertices or no valid
        // triangle; the other primitives of the mesh still show.
        if (!built)
            continue;
        const auto materialIndex = integer(primitive.value(QStringLiteral("material")));
        built->material = material(materialIndex);
        list.push_back(std::move(built));
    }
    meshes_.insert(mesh, list);
    return list;
}

std::shared_ptr<SceneGeometry> SceneBuilder::geometry(const QJsonObject& primitive)
{
    const QJsonObject attributes = primitive.value(QStringLiteral("attributes")).toObject();
    const auto position = integer(attributes.value(QStringLiteral("POSITION")));
    if (attributes.isEmpty() || !position)
        return nullptr;
    const qint64 mode = integer(primitive.value(QStringLiteral("mode"))).value_or(4);
    if (mode != 4 && mode != 5 && mode != 6)
        return nullptr;

    Document::Floats positions = document_.floats(*position);
    if (positions.componentCount != 3)
        throw LoadError::corrupt(QStringLiteral("positions"));
    // The position count is the measure for the other attributes. One whose size does not match is
    // dropped, so the arrays of the geometry agree in length, though an accessor that cannot be
    // read still throws.
    const qint64 vertexCount = qint64(positions.values.size() / 3);
    if (vertexCount == 0)
        return nullptr;

    std::vector<std::uint32_t> indices;
    if (primitive.contains(QStringLiteral("indices"))) {
        // An "indices" entry that is not an integer becomes -1, which Document::indices refuses,
        // rather than being treated as if no indices were given.
        indices = document_.indices(integer(primitive.value(QStringLiteral("indices"))).value_or(-1));
    } else {
        // Vertices past 2^32 could not be named by an index anyway.
        indices.resize(size_t(std::min<qint64>(vertexCount, qint64(UINT32_MAX) + 1)));
        std::iota(indices.begin(), indices.end(), 0u);
    }
    // Strips and fans are split before the range check, because taking single indices out of a
    // strip would join the wrong corners. After this line every index is below vertexCount.
    std::vector<std::uint32_t> triangles = validTriangles(triangulate(std::move(indices), int(mode)), vertexCount);
    if (triangles.empty())
        return nullptr;

    auto built = std::make_shared<SceneGeometry>();
    const auto attribute = [&](const char* name) { return integer(attributes.value(QLatin1String(name))); };
    if (const auto normal = attribute("NORMAL")) {
        Document::Floats normals = document_.floats(*normal);
        if (qint64(normals.values.size()) == vertexCount * 3)
            built->normals = std::move(normals.values);
    }
    // Needs the positions and the kept triangles, so both are moved into the geometry only at the
    // end.
    if (built->normals.empty())
        built->normals = smoothNormals(positions.values, triangles);
    if (const auto texcoord = attribute("TEXCOORD_0")) {
        Document::Floats coordinates = document_.floats(*texcoord);
        if (coordinates.componentCount == 2 && qint64(coordinates.values.size()) == vertexCount * 2)
            built->texcoords = std::move(coordinates.values);
    }
    if (const auto colour = attribute("COLOR_0")) {
        const Document::Floats colours = document_.floats(*colour);
        const int components = colours.componentCount;
        if (components >= 3 && qint64(colours.values.size()) == vertexCount * components) {
            built->colours.reserve(size_t(vertexCount) * 4);
            for (qint64 vertex = 0; vertex < vertexCount; ++vertex) {
                const float* at = colours.values.data() + vertex * components;
                built->colours.insert(built->colours.end(), {at[0], at[1], at[2], components == 4 ? at[3] : 1.0f});
            }
        }
    }
    built->positions = std::move(positions.values);
    built->indices = std::move(triangles);
    return built;
}

std::shared_ptr<const SceneMaterial> SceneBuilder::material(std::optional<qint64> index)
{
    const QList<QJsonObject>& materials = materialList_;
    if (!index || *index < 0 || *index >= materials.size())
        return defaultMaterial();
    if (const auto cached = materials_.constFind(*index); cached != materials_.constEnd())
        return *cached;

    const QJsonObject object = materials[qsizetype(*index)];
    auto built = std::make_shared<SceneMaterial>();
    const QJsonValue name = object.value(QStringLiteral("name"));
    if (name.isString())
        built->name = name.toString();
    const QJsonObject pbr = object.value(QStringLiteral("pbrMetallicRoughness")).toObject();
    // Read with any length and tested afterwards: a list with fewer than four numbers gives opaque
    // white, so the code below may use (*factor)[0] to (*factor)[2] freely.
    auto factor = numbers(pbr.value(QStringLiteral("baseColorFactor")), -1);
    if (!factor || factor->size() <= 3)
        factor = std::vector<double>{1, 1, 1, 1};
    const QString alphaMode = object.value(QStringLiteral("alphaMode")).toString(QStringLiteral("OPAQUE"));

    const auto texture = [&](const QJsonObject& holder, const char* key) -> std::optional<QImage> {
        const QJsonValue info = holder.value(QLatin1String(key));
        return info.isObject() ? image(info.toObject()) : std::nullopt;
    };
    if (const auto base = texture(pbr, "baseColorTexture")) {
        built->diffuseTexture = *base;
        // The factor tints the texture. White would change nothing, so multiply then keeps its
        // default.
        if ((*factor)[0] != 1 || (*factor)[1] != 1 || (*factor)[2] != 1)
            built->multiply = linearColor(*factor, 1);
    } else {
        built->diffuse = linearColor(*factor, 1);
    }
    built->metalness = float(pbr.value(QStringLiteral("metallicFactor")).toDouble(1));
    built->roughness = float(pbr.value(QStringLiteral("roughnessFactor")).toDouble(1));
    if (const auto normal = texture(object, "normalTexture"))
        built->normalTexture = *normal;
    if (const auto occlusion = texture(object, "occlusionTexture"))
        built->occlusionTexture = *occlusion;
    // The factor is looked at only when no emissive texture was loaded, and a black one leaves
    // emission unset.
    if (const auto emission = texture(object, "emissiveTexture")) {
        built->emissionTexture = *emission;
    } else if (const auto emissive = numbers(object.value(QStringLiteral("emissiveFactor")), 3)) {
        if ((*emissive)[0] != 0 || (*emissive)[1] != 0 || (*emissive)[2] != 0)
            built->emission = linearColor(*emissive, 1);
    }
    built->doubleSided = object.value(QStringLiteral("doubleSided")).toBool(false);
    // The colours above are made with alpha 1; the factor's own alpha goes here, for BLEND only,
    // so [1, 1, 1, 0.5] sets transparency to 0.5.
    if (alphaMode == QLatin1String("BLEND")) {
        built->alphaMode = SceneMaterial::AlphaMode::blend;
        if (factor->size() == 4 && (*factor)[3] < 1)
            built->transparency = float((*factor)[3]);
    } else if (alphaMode == QLatin1String("MASK")) {
        built->alphaMode = SceneMaterial::AlphaMode::mask;
    }
    built->alphaFromContents = alphaMode != QLatin1String("OPAQUE");
    materials_.insert(*index, built);
    return built;
}

std::optional<QImage> SceneBuilder::image(const QJsonObject& textureInfo)
{
    const QList<QJsonObject>& textures = textureList_;
    const auto textureIndex = integer(textureInfo.value(QStringLiteral("index")));
    if (!textureIndex || *textureIndex < 0 || *textureIndex >= textures.size())
        return std::nullopt;
    const QJsonObject texture = textures[qsizetype(*textureIndex)];
    auto source = integer(texture.value(QStringLiteral("source")));
    if (!source) {
        source = integer(texture.value(QStringLiteral("extensions"))
                             .toObject()
                             .value(QStringLiteral("EXT_texture_webp"))
                             .toObject()
                             .value(QStringLiteral("source")));
    }
    if (!source)
        return std::nullopt;
    // The key is the image, not the texture, so textures with the same source share a picture. The
    // stored value may be none: a picture that failed is not tried again.
    if (const auto cached = images_.constFind(*source); cached != images_.constEnd())
        return *cached;

    std::optional<QImage> decoded;
    const QList<QJsonObject>& images = imageList_;
    if (*source >= 0 && *source < images.size()) {
        const QJsonObject object = images[qsizetype(*source)];
        QByteArray bytes;
        QString name = imageName(object);
        try {
            const QJsonValue uri = object.value(QStringLiteral("uri"));
            if (uri.isString()) {
                bytes = document_.loadBuffer(uri.toString());
                if (!uri.toString().startsWith(QLatin1String("data:")))
                    name = uri.toString();
            } else if (const auto viewIndex = integer(object.value(QStringLiteral("bufferView")))) {
                const Document::View view = document_.view(*viewIndex, 1);
                const qint64 length = view.byteLength.value_or(0);
                qint64 end = 0;
                // A view without a byteLength counts as empty. With offset 100 and length 50 the
                // buffer must hold at least 150 bytes.
                if (view.offset >= 0 && length >= 0 && !__builtin_add_overflow(view.offset, length, &end)
                    && end <= view.buffer.size())
                    bytes = QByteArray::fromRawData(view.buffer.constData() + view.offset, qsizetype(length));
            }
            if (!bytes.isEmpty())
                decoded = ImageConvert::decodeImage(bytes, name, 0, false, kMostTextureSide).image;
        } catch (const Error&) {
            // A texture that cannot be read leaves the surface its colour.
            decoded.reset();
        }
        // A null picture becomes none, so material() needs only one test.
        if (decoded && decoded->isNull())
            decoded.reset();
    }
    images_.insert(*source, decoded);
    return decoded;
}

SceneGraph makeScene(Document& document)
{
    return SceneBuilder(document).scene();
}

SceneGraph loadScene(const QUrl& url)
{
    const QByteArray path = nativePath(url);
    FileDescriptor fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.isOpen())
        throw PosixError(errno, errorReason(errno));
    const auto mapped = mapRegularFile(std::move(fd), kMostFileBytes);
    if (!mapped)
        throw PosixError(errno, errorReason(errno));
    // `mapped` has to stay in scope until the scene is made, because the binary chunk, and with it
    // buffer 0, points into its bytes.
    Container container = parseContainer(mapped->bytes);
    const qsizetype slash = path.lastIndexOf('/');
    // "/a/b.glb" gives "/a", "/b.glb" gives "/" and a bare "b.glb" gives ".", so the document gets
    // a folder it can open rather than an empty name.
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    Document document(std::move(container.json), std::move(container.binary), folder);
    return makeScene(document);
}

} // namespace tarnwick::GLTF
