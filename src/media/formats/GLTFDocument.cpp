/*
 * Turns the bytes of a glTF file into checked buffers and plain arrays of floats and indices.
 * parseContainer tells GLB from JSON by the first four bytes; its JSON and binary chunk go to the
 * Document constructor, which refuses unsupported files, opens the folder and then loads the
 * buffers. floats and indices go from accessor to buffer view to buffer, and both test the range
 * and draw on one shared allowance before they allocate. Buffers may point into mapped files or
 * the caller's bytes, so the document keeps its own mappings and the caller must keep the
 * container's bytes alive.
 */
#include "media/formats/GLTFDocument.h"

#include "media/formats/GLTFLoadError.h"
#include "platform/files/NativePath.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QtEndian>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace tarnwick::GLTF {
namespace {

constexpr quint32 kMagic = 0x46546C67;      // "glTF"
constexpr quint32 kJSONChunk = 0x4E4F534A;  // "JSON"
constexpr quint32 kBINChunk = 0x004E4942;   // "BIN\0"
// A file that cannot be mapped is read instead, but only up to this size.
constexpr qint64 kMostReadBytes = qint64(256) << 20;

QString number(qint64 value)
{
    return QString::number(value);
}

LoadError accessorError(qint64 index)
{
    return LoadError::corrupt(QStringLiteral("accessor ") + number(index));
}

// Unknown types count as four bytes, which matches the default case of floats, where they are read
// as float. If the two disagreed, the range check there would cover fewer bytes than readElements
// touches.
int componentSize(qint64 componentType)
{
    switch (componentType) {
    case 5120:
    case 5121:
        return 1;
    case 5122:
    case 5123:
        return 2;
    default:
        return 4;
    }
}

// Whether `count` elements of `elementBytes`, `stride` apart from `start`,
// lie inside a buffer of `size` bytes; false too when the arithmetic would
// overflow.
bool insideBuffer(qint64 start, qint64 count, qint64 stride, qint64 elementBytes, qint64 size)
{
    if (count <= 0)
        return true;
    if (start < 0)
        return false;
    qint64 span = 0;
    qint64 end = 0;
    // The last element needs only its own bytes, not a whole stride. With start 12, count 10,
    // stride 32 and 12-byte elements the end is 12 + 9 × 32 + 12 = 312, so a buffer of 312 bytes
    // passes and one of 311 fails.
    if (__builtin_mul_overflow(count - 1, stride, &span) || __builtin_add_overflow(start, span, &end)
        || __builtin_add_overflow(end, elementBytes, &end))
        return false;
    return end <= size;
}

template <typename T>
float component(const char* at)
{
    return float(qFromLittleEndian<T>(at));
}

template <>
float component<float>(const char* at)
{
    // The bits are read as an integer and copied over, because casting the pointer to float would
    // break the aliasing and alignment rules.
    const quint32 bits = qFromLittleEndian<quint32>(at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <typename T>
float normalised(const char* at)
{
    const float value = component<T>(at);
    // Signed types have one more negative value than positive ones: a qint8 of -128 gives -128 /
    // 127 = -1.008, which is clamped to -1, while 127 gives exactly 1.
    if constexpr (std::is_same_v<T, qint8>)
        return std::max(value / 127.0f, -1.0f);
    else if constexpr (std::is_same_v<T, quint8>)
        return value / 255.0f;
    else if constexpr (std::is_same_v<T, qint16>)
        return std::max(value / 32767.0f, -1.0f);
    else if constexpr (std::is_same_v<T, quint16>)
        return value / 65535.0f;
    else
        return value;
}

// Writes count × components floats to `out`, packed whatever the stride. Nothing is checked here:
// the caller has tested the range with insideBuffer and sized `out`.
template <typename T, bool normalise>
void readElements(const char* start, qint64 stride, qint64 count, int components, float* out)
{
    for (qint64 element = 0; element < count; ++element) {
        const char* at = start + element * stride;
        for (int k = 0; k < components; ++k)
            *out++ = normalise ? normalised<T>(at + k * qint64(sizeof(T))) : component<T>(at + k * qint64(sizeof(T)));
    }
}

template <typename T>
void readElements(const char* start, qint64 stride, qint64 count, int components, bool normalise, float* out)
{
    if (normalise)
        readElements<T, true>(start, stride, count, components, out);
    else
        readElements<T, false>(start, stride, count, components, out);
}

template <typename T>
void readIndices(const char* start, qint64 stride, std::vector<std::uint32_t>& out)
{
    for (size_t at = 0; at < out.size(); ++at)
        out[at] = std::uint32_t(qFromLittleEndian<T>(start + qint64(at) * stride));
}

// None means the bytes are not a JSON object, which a GLB reports as a missing JSON chunk and a
// plain file as not glTF. Text past the limit throws instead, before the parser spends memory on
// it.
std::optional<QJsonObject> parsedObject(const QByteArray& bytes)
{
    if (bytes.size() > kMostJSONBytes)
        throw LoadError::corrupt(QStringLiteral("JSON too large"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Opens `name` inside the folder at `folder` and never outside it: the
// kernel resolves the name beneath the folder's descriptor, so an absolute
// name, ".." that climbs out and a symbolic link that leads out all fail,
// whatever the paths look like.
FileDescriptor openBeneath(int folder, const QByteArray& name)
{
    open_how how{};
    // O_NONBLOCK keeps the open from waiting when the name is a FIFO without a writer;
    // mapRegularFile then turns such a file away. O_NOCTTY keeps a terminal from becoming the
    // controlling one.
    how.flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return FileDescriptor(int(::syscall(SYS_openat2, folder, name.constData(), &how, sizeof how)));
}

} // namespace

const QSet<QString>& extensions()
{
    static const QSet<QString> set{QStringLiteral("gltf"), QStringLiteral("glb")};
    return set;
}

int componentCount(const QString& type)
{
    if (type == QLatin1String("VEC2"))
        return 2;
    if (type == QLatin1String("VEC3"))
        return 3;
    if (type == QLatin1String("VEC4") || type == QLatin1String("MAT2"))
        return 4;
    if (type == QLatin1String("MAT3"))
        return 9;
    if (type == QLatin1String("MAT4"))
        return 16;
    return 1;
}

std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The bound comes before the cast, as converting a double outside the range of qint64 is
    // undefined. 3.0 passes, 3.5 and 1e19 do not.
    if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > 4.6e18)
        return std::nullopt;
    // Above 2^53 the double may have been rounded, so it serves only as the fallback; toInteger
    // returns the whole number the JSON holds.
    return value.toInteger(qint64(number));
}

std::optional<MappedFile> mapRegularFile(FileDescriptor fd, qint64 limit)
{
    struct stat status {};
    // fstat asks about the open descriptor rather than a path, so the file that is checked is the
    // file that gets mapped.
    if (!fd.isOpen() || ::fstat(fd.get(), &status) != 0)
        return std::nullopt;
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return std::nullopt;
    }
    if (status.st_size > limit) {
        errno = EFBIG;
        return std::nullopt;
    }
    MappedFile mapped{std::make_shared<QFile>(), {}};
    const int handle = fd.get();
    if (!mapped.file->open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return std::nullopt;
    // The QFile now closes the descriptor, so fd must let go of it or it would be closed twice.
    // When the open above fails, fd still owns it.
    fd.release();
    const qint64 size = status.st_size;
    // A mapping of zero bytes fails, so an empty file is answered here with empty bytes.
    if (size == 0)
        return mapped;
    if (uchar* bytes = mapped.file->map(0, size)) {
        // The array only points into the mapping, which ends when the last owner of the QFile
        // goes. Bytes copied out of `mapped` therefore need the MappedFile kept beside them, as
        // loadBuffer does with mappings_.
        mapped.bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(size));
        return mapped;
    }
    if (size > kMostReadBytes) {
        errno = EFBIG;
        return std::nullopt;
    }
    mapped.bytes = mapped.file->read(size);
    if (mapped.bytes.size() != size) {
        errno = EIO;
        return std::nullopt;
    }
    return mapped;
}

Container parseContainer(const QByteArray& data)
{
    if (data.size() >= 12 && qFromLittleEndian<quint32>(data.constData()) == kMagic) {
        const quint32 version = qFromLittleEndian<quint32>(data.constData() + 4);
        if (version != 2)
            throw LoadError::unsupported(QStringLiteral("glTF ") + QString::number(version));
        // The walk stops at the smaller of the declared and the real length. Twenty bytes are the
        // 12-byte file header and one 8-byte chunk header.
        const qint64 end = std::min<qint64>(qFromLittleEndian<quint32>(data.constData() + 8), data.size());
        if (end < 20)
            throw LoadError::corrupt(QStringLiteral("no JSON chunk"));
        std::optional<QJsonObject> json;
        Container container;
        qint64 offset = 12;
        // Each round moves on by at least the 8 header bytes, so the loop ends even when lengths
        // are zero. A first chunk of 100 bytes starts at 20 and puts the next chunk header at 120.
        while (offset + 8 <= end) {
            const qint64 length = qFromLittleEndian<quint32>(data.constData() + offset);
            const quint32 type = qFromLittleEndian<quint32>(data.constData() + offset + 4);
            const qint64 start = offset + 8;
            if (start + length > data.size())
                throw LoadError::corrupt(QStringLiteral("chunk length"));
            const QByteArray chunk = QByteArray::fromRawData(data.constData() + start, qsizetype(length));
            if (type == kJSONChunk)
                json = parsedObject(chunk);
            else if (type == kBINChunk && !container.binary)
                container.binary = chunk;
            offset = start + length;
        }
        // Also reached when a JSON chunk was there but did not parse as an object.
        if (!json)
            throw LoadError::corrupt(QStringLiteral("no JSON chunk"));
        container.json = std::move(*json);
        return container;
    }
    const auto json = parsedObject(data);
    // Other JSON objects parse as well, so the "asset" key, which glTF requires, is what tells a
    // glTF document apart.
    if (!json || json->isEmpty() || !json->contains(QStringLiteral("asset")))
        throw LoadError::notGLTF();
    return {*json, std::nullopt};
}

Document::Document(QJsonObject json, std::optional<QByteArray> binary, std::optional<QByteArray> folder)
    : json_(std::move(json))
{
    const QJsonValue version = json_.value(QStringLiteral("asset")).toObject().value(QStringLiteral("version"));
    const QString versionText = version.isString() ? version.toString() : QStringLiteral("2.0");
    if (!versionText.startsWith(QLatin1Char('2')))
        throw LoadError::unsupported(QStringLiteral("glTF ") + versionText);

    const QJsonArray required = json_.value(QStringLiteral("extensionsRequired")).toArray();
    // Two passes give Draco precedence: a file that requires both kinds of compression is reported
    // for Draco, whatever the order of the list.
    for (const QJsonValue& entry : required) {
        if (entry.toString() == QLatin1String("KHR_draco_mesh_compression"))
            throw LoadError::unsupported(QStringLiteral("Draco mesh compression"));
    }
    for (const QJsonValue& entry : required) {
        const QString name = entry.toString();
        if (name.startsWith(QLatin1String("EXT_meshopt")) || name.startsWith(QLatin1String("KHR_meshopt")))
            throw LoadError::unsupported(QStringLiteral("Meshopt compression"));
    }

    if (folder) {
        // Opened before the buffers are loaded, because loadBuffer resolves names against this
        // descriptor. If the folder cannot be opened, folder_ stays null, and a file whose data is
        // all embedded still loads.
        auto descriptor = std::make_shared<FileDescriptor>(
            ::open(folder->constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (descriptor->isOpen())
            folder_ = std::move(descriptor);
    }

    const QList<QJsonObject> buffers = array(QStringLiteral("buffers"));
    for (qsizetype index = 0; index < buffers.size(); ++index) {
        // buffers_ has to keep one entry for each JSON buffer, in order, since view() looks
        // buffers up by index. Only buffer 0 may go without a uri, and then takes the GLB's binary
        // chunk.
        const QJsonValue uri = buffers[index].value(QStringLiteral("uri"));
        if (uri.isString())
            buffers_.push_back(loadBuffer(uri.toString()));
        else if (index == 0 && binary)
            buffers_.push_back(*binary);
        else
            throw LoadError::corrupt(QStringLiteral("buffer ") + number(index) + QStringLiteral(" has no data"));
    }
}

QList<QJsonObject> Document::array(const QString& key) const
{
    QList<QJsonObject> objects;
    const QJsonValue value = json_.value(key);
    if (!value.isArray())
        return objects;
    const QJsonArray list = value.toArray();
    objects.reserve(list.size());
    for (const QJsonValue& entry : list)
        objects.push_back(entry.toObject());
    return objects;
}

void Document::spend(qint64 bytes, const QString& detail)
{
    // Comparing with what is left avoids a sum that could overflow. Nothing is given back, so an
    // accessor read twice is paid for twice; a million VEC3 elements take 12,000,000 of the 2^30
    // bytes.
    if (bytes < 0 || bytes > accessorBytesLeft_)
        throw LoadError::corrupt(detail);
    accessorBytesLeft_ -= bytes;
}

// Checks only the two indices. The offset and byteLength are handed on as the file states them,
// negative values included, so a caller has to test its range against the buffer before reading.
Document::View Document::view(qint64 index, qint64 elementSize) const
{
    const QJsonValue views = json_.value(QStringLiteral("bufferViews"));
    const QJsonArray list = views.toArray();
    if (index < 0 || index >= list.size())
        throw LoadError::corrupt(QStringLiteral("bufferView ") + number(index));
    const QJsonObject object = list.at(qsizetype(index)).toObject();
    const qint64 buffer = integer(object.value(QStringLiteral("buffer"))).value_or(0);
    if (buffer < 0 || buffer >= qint64(buffers_.size()))
        throw LoadError::corrupt(QStringLiteral("buffer ") + number(buffer));
    View view;
    view.buffer = buffers_[size_t(buffer)];
    const auto stride = integer(object.value(QStringLiteral("byteStride")));
    view.stride = stride && *stride >= 1 ? *stride : elementSize;
    view.offset = integer(object.value(QStringLiteral("byteOffset"))).value_or(0);
    view.byteLength = integer(object.value(QStringLiteral("byteLength")));
    return view;
}

Document::Floats Document::floats(qint64 accessor)
{
    const QJsonArray list = json_.value(QStringLiteral("accessors")).toArray();
    if (accessor < 0 || accessor >= list.size())
        throw accessorError(accessor);
    const QJsonObject object = list.at(qsizetype(accessor)).toObject();
    const qint64 count = integer(object.value(QStringLiteral("count"))).value_or(0);
    const QJsonValue type = object.value(QStringLiteral("type"));
    const int components = componentCount(type.isString() ? type.toString() : QStringLiteral("SCALAR"));
    const qint64 componentType = integer(object.value(QStringLiteral("componentType"))).value_or(5126);
    const bool normalise = object.value(QStringLiteral("normalized")).toBool(false);
    qint64 values = 0;
    // The cap of 2^60 values keeps values * sizeof(float) within 2^62, so the products passed to
    // spend cannot overflow.
    if (count < 0 || __builtin_mul_overflow(count, qint64(components), &values) || values > (qint64(1) << 60))
        throw accessorError(accessor);

    Floats result;
    result.componentCount = components;
    const auto viewIndex = integer(object.value(QStringLiteral("bufferView")));
    // An accessor without a buffer view stands for zeros, as glTF defines. It has no range to
    // check, so spend is what keeps a huge count from being allocated.
    if (!viewIndex) {
        spend(values * qint64(sizeof(float)), QStringLiteral("accessor ") + number(accessor));
        result.values.assign(size_t(values), 0.0f);
        return result;
    }
    const int size = componentSize(componentType);
    const View source = view(*viewIndex, qint64(components) * size);
    qint64 start = 0;
    // The two offsets add up: a view at 100 and an accessor at 24 put the first element at byte
    // 124. Both come from the file, so even their sum is guarded.
    if (__builtin_add_overflow(source.offset, integer(object.value(QStringLiteral("byteOffset"))).value_or(0), &start)
        || !insideBuffer(start, count, source.stride, qint64(components) * size, source.buffer.size()))
        throw LoadError::corrupt(QStringLiteral("accessor ") + number(accessor) + QStringLiteral(" is out of its buffer"));
    // Placed after the range check, so a wrong range leaves the allowance untouched, and before
    // resize, so a huge count fails here.
    spend(values * qint64(sizeof(float)), QStringLiteral("accessor ") + number(accessor));
    result.values.resize(size_t(values));
    // insideBuffer accepts an empty accessor with any offset, so no pointer may be formed from
    // `start` in that case.
    if (count == 0)
        return result;
    const char* at = source.buffer.constData() + start;
    float* out = result.values.data();
    switch (componentType) {
    case 5120:
        readElements<qint8>(at, source.stride, count, components, normalise, out);
        break;
    case 5121:
        readElements<quint8>(at, source.stride, count, components, normalise, out);
        break;
    case 5122:
        readElements<qint16>(at, source.stride, count, components, normalise, out);
        break;
    case 5123:
        readElements<quint16>(at, source.stride, count, components, normalise, out);
        break;
    case 5125:
        readElements<quint32, false>(at, source.stride, count, components, out);
        break;
    default:
        readElements<float, false>(at, source.stride, count, components, out);
        break;
    }
    return result;
}

// Widens the values to 32 bits. Nothing here knows the vertex count, so they may point past the
// vertices; SceneBuilder::geometry passes them through validTriangles.
std::vector<std::uint32_t> Document::indices(qint64 accessor)
{
    const QJsonArray list = json_.value(QStringLiteral("accessors")).toArray();
    if (accessor < 0 || accessor >= list.size())
        throw accessorError(accessor);
    const QJsonObject object = list.at(qsizetype(accessor)).toObject();
    const qint64 count = integer(object.value(QStringLiteral("count"))).value_or(0);
    const qint64 componentType = integer(object.value(QStringLiteral("componentType"))).value_or(5125);
    if (count < 0 || count > (qint64(1) << 60))
        throw accessorError(accessor);

    const auto viewIndex = integer(object.value(QStringLiteral("bufferView")));
    if (!viewIndex) {
        spend(count * qint64(sizeof(std::uint32_t)), QStringLiteral("accessor ") + number(accessor));
        return std::vector<std::uint32_t>(size_t(count), 0);
    }
    // Types other than 5121 and 5123 are read as four bytes. The range check uses readSize, the
    // bytes readIndices touches, while componentSize only sets the default stride.
    const int readSize = componentType == 5121 ? 1 : componentType == 5123 ? 2 : 4;
    const View source = view(*viewIndex, componentSize(componentType));
    qint64 start = 0;
    if (__builtin_add_overflow(source.offset, integer(object.value(QStringLiteral("byteOffset"))).value_or(0), &start)
        || !insideBuffer(start, count, source.stride, readSize, source.buffer.size()))
        throw LoadError::corrupt(QStringLiteral("indices ") + number(accessor) + QStringLiteral(" are out of their buffer"));
    spend(count * qint64(sizeof(std::uint32_t)), QStringLiteral("accessor ") + number(accessor));
    std::vector<std::uint32_t> result(static_cast<size_t>(count));
    if (count == 0)
        return result;
    const char* at = source.buffer.constData() + start;
    if (readSize == 1)
        readIndices<quint8>(at, source.stride, result);
    else if (readSize == 2)
        readIndices<quint16>(at, source.stride, result);
    else
        readIndices<quint32>(at, source.stride, result);
    return result;
}

QByteArray Document::loadBuffer(const QString& uri) const
{
    if (uri.startsWith(QLatin1String("data:"))) {
        const qsizetype comma = uri.indexOf(QLatin1Char(','));
        if (comma < 0 || !uri.left(comma).contains(QLatin1String(";base64")))
            throw LoadError::corrupt(QStringLiteral("embedded data"));
        // Four characters of base64 carry three bytes: the size is known
        // before a byte is decoded.
        const qsizetype encoded = uri.size() - comma - 1;
        if (qint64(encoded) / 4 * 3 > kMostEmbeddedBytes)
            throw LoadError::corrupt(QStringLiteral("embedded data"));
        // With the abort option a stray character is an error; by default Qt would skip it and
        // return shifted bytes.
        auto decoded = QByteArray::fromBase64Encoding(QStringView(uri).mid(comma + 1).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw LoadError::corrupt(QStringLiteral("embedded data"));
        return std::move(decoded.decoded);
    }
    // Decoded before the tests below, so they see the name that will be opened: "a%20b.bin"
    // becomes "a b.bin" and "%2e%2e/" becomes "../".
    const QByteArray name = QByteArray::fromPercentEncoding(uri.toUtf8());
    const QString shown = displayText(name);
    // A NUL would cut the name short once it is passed on as a C string. A "../" is refused even
    // where it would stay inside the folder.
    if (!folder_ || name.isEmpty() || name.contains('\0') || name.contains("../"))
        throw LoadError::missingFile(shown);
    auto mapped = mapRegularFile(openBeneath(folder_->get(), name), kMostFileBytes);
    if (!mapped)
        throw LoadError::missingFile(shown);
    // The bytes may point into the mapping, so the document holds on to it for its whole life.
    // Each external file adds an entry, textures read through this method included.
    mappings_.push_back(*mapped);
    return mapped->bytes;
}

} // namespace tarnwick::GLTF
