#pragma once

#include "platform/files/FileDescriptor.h"

#include <QByteArray>
#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The data layer of a glTF 2.0 file, JSON (".gltf", buffers in files beside
// it or in data URIs) or binary (".glb"): the container split, the version
// and required extensions checked, every buffer loaded, and typed reads of
// buffer views and accessors. glTF files come from anywhere, so every
// offset, stride, count and index is checked against the bytes it points
// into before anything is read or allocated; every failure is a
// LoadError. Synchronous; one document per load, any thread.
namespace tarnwick::GLTF {

// The lower-case extensions of glTF files: "gltf" and "glb".
const QSet<QString>& extensions();

// Components per element of an accessor type: VEC2 2, VEC3 3, VEC4 4, MAT2 4,
// MAT3 9, MAT4 16; SCALAR and anything else 1.
int componentCount(const QString& type);

// A file's bytes mapped into memory (read when it cannot be mapped); `bytes`
// stays valid while the value, or a copy of it, lives.
struct MappedFile {
    std::shared_ptr<QFile> file;
    QByteArray bytes;
};

// The regular file open at `fd` (taken over), mapped. None, with errno set,
// when it is not a regular file (EINVAL), is larger than `limit` bytes
// (EFBIG) or cannot be read; nothing is read before these checks.
std::optional<MappedFile> mapRegularFile(FileDescriptor fd, qint64 limit);

// The largest file a model or one of its buffers may be; larger ones are
// refused before a byte is read.
inline constexpr qint64 kMostFileBytes = qint64(4) << 30;
// The largest data URI, decoded.
inline constexpr qint64 kMostEmbeddedBytes = qint64(256) << 20;
// The largest JSON text, a file's or a GLB chunk's: parsed, it takes a few
// times its size.
inline constexpr qint64 kMostJSONBytes = qint64(256) << 20;
// The floats and indices one load may hold in all.
inline constexpr qint64 kMostAccessorBytes = qint64(1) << 30;

struct Container {
    QJsonObject json;
    // The first BIN chunk of a GLB: a part of the file's bytes, not a copy.
    std::optional<QByteArray> binary;
};

// Splits a GLB container into its JSON and first binary chunk, or reads the
// bytes as a JSON glTF document. Throws `unsupported`("glTF N") for a GLB
// version other than 2, `corrupt`("no JSON chunk") or ("chunk length"),
// `corrupt`("JSON too large") for JSON text past kMostJSONBytes, and
// `notGLTF` for bytes that are neither. The binary chunk points into `data`,
// which must outlive the container: bytes that would go at once are refused.
Container parseContainer(const QByteArray& data);
Container parseContainer(QByteArray&& data) = delete;

class Document {
public:
    // Checks the version and required extensions, then loads every buffer.
    // `folder` is the native path of the folder that holds the file;
    // external files are read only from inside it. Without one every
    // external file counts as missing.
    Document(QJsonObject json, std::optional<QByteArray> binary, std::optional<QByteArray> folder);

    const QJsonObject& json() const { return json_; }
    const std::vector<QByteArray>& buffers() const { return buffers_; }

    // The objects of the top-level list `key`; empty when it is missing or
    // not a list (entries that are not objects count as empty objects, so
    // indices keep their meaning).
    QList<QJsonObject> array(const QString& key) const;

    struct Floats {
        std::vector<float> values;  // count × componentCount
        int componentCount = 1;
    };
    // An accessor's elements as floats, normalised integers scaled.
    Floats floats(qint64 accessor);
    // An index accessor's values.
    std::vector<std::uint32_t> indices(qint64 accessor);

    struct View {
        QByteArray buffer;
        qint64 offset = 0;
        qint64 stride = 0;
        std::optional<qint64> byteLength;
    };
    // A buffer view's buffer, byte offset and stride (its byteStride when at
    // least 1, else `elementSize`).
    View view(qint64 index, qint64 elementSize) const;

    // The bytes a uri names: a base64 data URI, or a file inside the folder.
    QByteArray loadBuffer(const QString& uri) const;

private:
    // Takes `bytes` out of what the load may still hold; throws
    // `corrupt`(detail) when that would pass kMostAccessorBytes.
    void spend(qint64 bytes, const QString& detail);

    QJsonObject json_;
    std::vector<QByteArray> buffers_;
    std::shared_ptr<FileDescriptor> folder_;
    // The files the buffers are mapped from, kept while the document lives.
    mutable std::vector<MappedFile> mappings_;
    qint64 accessorBytesLeft_ = kMostAccessorBytes;
};

// A JSON number that is exactly an integer (within ±2^62), else none.
std::optional<qint64> integer(const QJsonValue& value);

} // namespace tarnwick::GLTF
