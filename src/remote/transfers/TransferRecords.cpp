/*
 * Builds progress records and turns an offer into JSON and back. Writing takes the entries as they
 * are, while reading checks each one and yields either the complete offer or none.
 */
#include "remote/transfers/TransferRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace tarnwick::DirectTransfer {

Progress progress(const QString& file, int index, int count, qint64 done, qint64 total, double speed)
{
    Progress result{file, index, count, done, total, speed, std::nullopt};
    // With 400 of 1000 bytes done at 200 bytes per second, eta is 600 / 200 = 3 seconds. The limit
    // also keeps a speed of zero out of the division.
    if (speed > 1)
        result.eta = double(total - done) / speed;
    return result;
}

qint64 totalBytes(const QList<qint64>& counts)
{
    qint64 total = 0;
    // The builtin reports the overflow instead of leaving it undefined as a plain signed addition
    // would; the wrapped total is never returned.
    for (qint64 count : counts)
        if (__builtin_add_overflow(total, count, &total))
            return std::numeric_limits<qint64>::max();
    return total;
}

QByteArray offerJson(const Offer& offer)
{
    QJsonArray files;
    for (const FileEntry& entry : offer.files)
        files.append(QJsonObject{{"path", entry.path}, {"size", entry.size}, {"mtime", entry.mtime}});
    return QJsonDocument(QJsonObject{{"files", files}}).toJson(QJsonDocument::Compact);
}

namespace {

std::optional<FileEntry> entryFrom(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue path = object.value("path");
    const QJsonValue size = object.value("size");
    const QJsonValue mtime = object.value("mtime");
    if (!value.isObject() || !path.isString() || !size.isDouble() || !mtime.isDouble())
        return std::nullopt;
    // A size must be a whole number; JSON numbers arrive as doubles.
    const double sizeNumber = size.toDouble();
    // 12.5 becomes 12 and then 12.0, which differs, so the entry is refused; 12.0 passes.
    if (sizeNumber != double(qint64(sizeNumber)))
        return std::nullopt;
    // toInteger() avoids going through the double, which cannot hold every whole number above
    // 2^53.
    return FileEntry{path.toString(), size.toInteger(), mtime.toDouble()};
}

} // namespace

std::optional<Offer> offerFromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue files = document.object().value("files");
    if (!files.isArray())
        return std::nullopt;
    Offer offer;
    // An empty array passes and gives an offer without files, which is not the same as none.
    for (const QJsonValue& value : files.toArray()) {
        std::optional<FileEntry> entry = entryFrom(value);
        if (!entry)
            return std::nullopt;
        offer.files.append(*entry);
    }
    return offer;
}

} // namespace tarnwick::DirectTransfer
