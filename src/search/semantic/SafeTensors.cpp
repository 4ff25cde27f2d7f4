/*
 * Maps a safetensors file, checks its header once and hands out its tensors as 32-bit floats. The
 * constructor turns the JSON header into a table of byte ranges counted from the first data byte.
 * floats() and row() look a name up there, compare the shape with what the caller expects and let
 * widen() convert straight from the mapping. Because the ranges were checked against the data size
 * at construction, the readers only have to check shapes and row numbers.
 */
#include "search/semantic/SafeTensors.h"

#include "platform/PosixError.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "search/semantic/SemanticModel.h"

#include <QFloat16>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// A header is a table of names and numbers; the real models' are a few
// hundred kilobytes. Anything far larger is no model and is not parsed.
constexpr qint64 kHeaderLimit = 64 * 1024 * 1024;

qint64 elementBytes(SafeTensors::DType dtype)
{
    return dtype == SafeTensors::DType::F32 ? 4 : 2;
}

std::optional<qint64> whole(const QJsonValue& value)
{
    const qint64 read = value.toInteger(-1);
    // A fraction such as 1.5 makes toInteger() return its default, -1, so the sign test turns it
    // away together with real negatives.
    if (!value.isDouble() || read < 0 || read != value.toInteger(-2))
        return std::nullopt;
    return read;
}

QString shapeText(std::span<const qint64> shape)
{
    QStringList dims;
    for (const qint64 dim : shape)
        dims.append(QString::number(dim));
    return u'[' + dims.join(u", "_s) + u']';
}

} // namespace

SafeTensors::SafeTensors(const QUrl& file)
    : fileName_(file.fileName())
    , file_(std::make_unique<QFile>())
{
    if (!openForReading(*file_, nativePath(file))) {
        // errno is saved first, since building the message may change it.
        const int error = errno;
        throw PosixError(error, localized(u"The model file “%1” couldn't be opened: %2."_s)
                                    .arg(fileName_, errorReason(error)));
    }
    const qint64 size = file_->size();
    if (size < 8)
        refuse(u"the file is shorter than its header length"_s);
    // The mapping belongs to file_, so data_ is valid only as long as that object lives.
    const uchar* mapped = file_->map(0, size);
    if (!mapped)
        refuse(u"the file cannot be mapped"_s);
    const quint64 headerBytes = qFromLittleEndian<quint64>(mapped);
    // The size is at least 8 here, so the subtraction cannot go negative: a file of 100 bytes
    // allows a header of at most 92. The comparison is unsigned, so a huge length is refused
    // before it is cast to a signed type.
    if (headerBytes > quint64(size - 8) || headerBytes > quint64(kHeaderLimit))
        refuse(u"the header length %1 lies past the end of the file"_s.arg(headerBytes));
    data_ = mapped + 8 + headerBytes;
    dataBytes_ = size - 8 - qint64(headerBytes);

    QJsonParseError parsing;
    const QJsonDocument header = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char*>(mapped + 8), qsizetype(headerBytes)), &parsing);
    if (!header.isObject())
        refuse(u"the header is no JSON object"_s);
    const QJsonObject entries = header.object();
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        // This entry describes no tensor and must be taken out before the element type is looked
        // at. A value that is no object reads as an empty table.
        if (entry.key() == u"__metadata__") {
            const QJsonObject table = entry.value().toObject();
            for (auto item = table.begin(); item != table.end(); ++item) {
                if (!item.value().isString())
                    refuse(u"the metadata “%1” is no text"_s.arg(item.key()));
                metadata_.insert(item.key(), item.value().toString());
            }
            continue;
        }
        const QJsonObject description = entry.value().toObject();
        // A missing or non-text type reads as an empty string and ends in the refusal below.
        const QString dtypeName = description[u"dtype"].toString();
        Tensor tensor;
        if (dtypeName == u"F32")
            tensor.dtype = DType::F32;
        else if (dtypeName == u"F16")
            tensor.dtype = DType::F16;
        else if (dtypeName == u"BF16")
            tensor.dtype = DType::BF16;
        else
            refuse(u"the tensor %1 has the element type “%2”"_s.arg(entry.key(), dtypeName));
        // Every step of the product stays below the data's size, so a huge
        // declared shape can neither overflow nor pass the range check.
        qint64 elements = 1;
        // A missing or empty shape leaves the count at 1, a single value.
        for (const QJsonValue& dimValue : description[u"shape"].toArray()) {
            const std::optional<qint64> dim = whole(dimValue);
            if (!dim)
                refuse(u"the tensor %1 has a dimension that is no size"_s.arg(entry.key()));
            tensor.shape.push_back(*dim);
            // With 1000 data bytes and the shape [50, 30], 50 passes, then 50 > 1000 / 30 = 33
            // refuses before the multiplication. A zero dimension skips the division and makes the
            // count 0.
            if (*dim != 0 && elements > dataBytes_ / *dim)
                refuse(u"the tensor %1 is larger than the file"_s.arg(entry.key()));
            elements *= *dim;
        }
        const QJsonArray offsets = description[u"data_offsets"].toArray();
        const std::optional<qint64> begin = offsets.size() == 2 ? whole(offsets[0]) : std::nullopt;
        const std::optional<qint64> end = offsets.size() == 2 ? whole(offsets[1]) : std::nullopt;
        if (!begin || !end || *begin > *end || *end > dataBytes_)
            refuse(u"the tensor %1 lies past the end of the file"_s.arg(entry.key()));
        // The division comes first so that the byte product stays within the data size. An F16
        // tensor of shape [2, 3] must have a range of exactly 12 bytes.
        if (elements > (dataBytes_ / elementBytes(tensor.dtype)) || *end - *begin != elements * elementBytes(tensor.dtype))
            refuse(u"the tensor %1 does not hold its shape %2"_s.arg(entry.key(), shapeText(tensor.shape)));
        tensor.begin = *begin;
        tensor.elements = elements;
        tensors_.insert(entry.key(), std::move(tensor));
    }
}

SafeTensors::~SafeTensors() = default;

// The name is set in the constructor's initializer list, so the constructor can call this from its
// first check on.
void SafeTensors::refuse(const QString& reason) const
{
    throw SemanticModel::Failure::badShape(fileName_, reason);
}

// The reference stays valid for the life of the object, as the table is not changed after
// construction.
const SafeTensors::Tensor& SafeTensors::tensor(const QString& name) const
{
    const auto found = tensors_.constFind(name);
    if (found == tensors_.constEnd())
        refuse(u"the tensor %1 is missing"_s.arg(name));
    return *found;
}

std::vector<float> SafeTensors::floats(const QString& name, std::span<const qint64> shape) const
{
    const Tensor& found = tensor(name);
    // The number of dimensions must agree too: [6] does not pass for [2, 3].
    if (!std::equal(shape.begin(), shape.end(), found.shape.begin(), found.shape.end()))
        refuse(u"the tensor %1 has the shape %2, not %3"_s.arg(name, shapeText(found.shape), shapeText(shape)));
    std::vector<float> values(size_t(found.elements));
    widen(found, 0, found.elements, values.data());
    return values;
}

void SafeTensors::row(const QString& name, qint64 index, std::span<float> out) const
{
    const Tensor& found = tensor(name);
    // widen() writes a full row without checking, so `out` must have exactly the row's length.
    if (found.shape.size() != 2 || found.shape[1] != qint64(out.size()) || index < 0 || index >= found.shape[0])
        refuse(u"the tensor %1 has no row %2 of %3 values"_s.arg(name).arg(index).arg(out.size()));
    // Row 2 of a [10, 768] tensor starts at element 1536.
    widen(found, index * found.shape[1], found.shape[1], out.data());
}

// `first` and `count` are in elements, not bytes, and nothing is checked here: the callers keep
// them inside the tensor and `out` long enough.
void SafeTensors::widen(const Tensor& tensor, qint64 first, qint64 count, float* out) const
{
    // The ranges need not be aligned, so every element is copied out of the
    // mapping before it is looked at.
    const uchar* source = data_ + tensor.begin + first * elementBytes(tensor.dtype);
    switch (tensor.dtype) {
    case DType::F32:
        std::memcpy(out, source, size_t(count) * 4);
        return;
    case DType::F16: {
        constexpr qint64 kChunk = 4096;
        qfloat16 halves[kChunk];
        // The halves pass through a fixed stack buffer, so a large tensor needs no second
        // allocation: 10000 elements go in chunks of 4096, 4096 and 1808.
        for (qint64 done = 0; done < count; done += kChunk) {
            const qint64 n = std::min(kChunk, count - done);
            std::memcpy(halves, source + done * 2, size_t(n) * 2);
            qFloatFromFloat16(out + done, halves, n);
        }
        return;
    }
    case DType::BF16:
        for (qint64 i = 0; i < count; ++i) {
            // A BF16 value is the upper half of a 32-bit float, so a shift widens it without loss:
            // 0x3F80 becomes 0x3F800000, which is 1.0.
            const quint32 bits = quint32(qFromLittleEndian<quint16>(source + i * 2)) << 16;
            std::memcpy(out + i, &bits, 4);
        }
        return;
    }
}

} // namespace tarnwick
