#pragma once

#include "media/formats/GLTFLoadError.h"
#include "media/formats/GLTFScene.h"
#include "platform/files/NativePath.h"

#include "support/TempFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

// glTF files written byte by byte by the tests: a JSON document and one
// binary buffer that accessors are appended to.
namespace tarnwick::GLTF::test {

struct Model {
    QJsonObject json{{"asset", QJsonObject{{"version", "2.0"}}}};
    QByteArray bin;

    // Appends raw bytes as a new buffer view (4-byte aligned); its index.
    int view(const QByteArray& bytes, std::optional<int> stride = {})
    {
        while (bin.size() % 4)
            bin.append('\0');
        QJsonObject object{{"buffer", 0}, {"byteOffset", int(bin.size())}, {"byteLength", int(bytes.size())}};
        if (stride)
            object["byteStride"] = *stride;
        bin.append(bytes);
        return append("bufferViews", object);
    }

    int append(const QString& key, const QJsonObject& object)
    {
        QJsonArray list = json.value(key).toArray();
        list.append(object);
        json[key] = list;
        return int(list.size()) - 1;
    }

    // A float accessor of `components` per element over a new view.
    int floats(const std::vector<float>& values, const QString& type)
    {
        QByteArray bytes(qsizetype(values.size() * 4), '\0');
        std::memcpy(bytes.data(), values.data(), size_t(bytes.size()));
        const int count = int(values.size()) / componentCount(type);
        return append("accessors", QJsonObject{{"bufferView", view(bytes)}, {"componentType", 5126},
                                               {"count", count}, {"type", type}});
    }

    int indices(const std::vector<std::uint32_t>& values)
    {
        QByteArray bytes(qsizetype(values.size() * 4), '\0');
        std::memcpy(bytes.data(), values.data(), size_t(bytes.size()));
        return append("accessors", QJsonObject{{"bufferView", view(bytes)}, {"componentType", 5125},
                                               {"count", int(values.size())}, {"type", "SCALAR"}});
    }

    // A mesh of one primitive; its index.
    int mesh(const QJsonObject& primitive)
    {
        return append("meshes", QJsonObject{{"primitives", QJsonArray{primitive}}});
    }

    // One triangle (0,0,0) (1,0,0) (0,1,0) as a primitive's attributes.
    QJsonObject triangle()
    {
        return {{"attributes", QJsonObject{{"POSITION", floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3")}}}};
    }

    // The model as GLB bytes: buffer 0 is the BIN chunk.
    QByteArray glb()
    {
        QJsonObject document = json;
        if (!bin.isEmpty() && !document.contains("buffers"))
            document["buffers"] = QJsonArray{QJsonObject{{"byteLength", int(bin.size())}}};
        return glbOf(QJsonDocument(document).toJson(QJsonDocument::Compact), {bin});
    }

    static QByteArray chunk(quint32 type, QByteArray data, char pad)
    {
        while (data.size() % 4)
            data.append(pad);
        QByteArray header(8, '\0');
        qToLittleEndian<quint32>(quint32(data.size()), header.data());
        qToLittleEndian<quint32>(type, header.data() + 4);
        return header + data;
    }

    // A GLB container of a JSON text and binary chunks, its header saying
    // `version` and the real length unless `declaredLength` is given.
    static QByteArray glbOf(const QByteArray& jsonText, const std::vector<QByteArray>& bins, quint32 version = 2,
                            std::optional<quint32> declaredLength = {})
    {
        QByteArray body = chunk(0x4E4F534A, jsonText, ' ');
        for (const QByteArray& data : bins) {
            if (!data.isEmpty())
                body += chunk(0x004E4942, data, '\0');
        }
        QByteArray header(12, '\0');
        qToLittleEndian<quint32>(0x46546C67, header.data());
        qToLittleEndian<quint32>(version, header.data() + 4);
        qToLittleEndian<quint32>(declaredLength.value_or(quint32(12 + body.size())), header.data() + 8);
        return header + body;
    }
};

inline QByteArray floatBytes(const std::vector<float>& values)
{
    QByteArray bytes(qsizetype(values.size() * 4), '\0');
    std::memcpy(bytes.data(), values.data(), size_t(bytes.size()));
    return bytes;
}

// The scene of bytes written to `name` in `folder`.
inline SceneGraph loadBytes(const tarnwick::test::TempFolder& folder, const QByteArray& bytes,
                            const QString& name = QStringLiteral("model.glb"))
{
    return loadScene(fileURL(folder.file(name, bytes)));
}

// The sentence loading the bytes fails with; empty when it loads.
inline QString failure(const tarnwick::test::TempFolder& folder, const QByteArray& bytes,
                       const QString& name = QStringLiteral("model.glb"))
{
    try {
        loadBytes(folder, bytes, name);
    } catch (const LoadError& error) {
        return error.message();
    }
    return {};
}

// The geometries of the scene in depth-first order.
inline std::vector<const SceneGeometry*> geometriesOf(const SceneGraph& scene)
{
    std::vector<const SceneGeometry*> found;
    std::function<void(const SceneNode&)> visit = [&](const SceneNode& node) {
        if (node.geometry)
            found.push_back(node.geometry.get());
        for (const SceneNode& child : node.children)
            visit(child);
    };
    visit(scene.root);
    return found;
}

} // namespace tarnwick::GLTF::test
