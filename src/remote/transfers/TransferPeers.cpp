/*
 * Keeps the confirmed peers in a JSON file and holds no list in memory, so each query reads the
 * file anew. The reading side tells an empty list from a file that holds no usable one. Both
 * changing operations pass that difference on with the new list, and it decides whether the old
 * file must be moved out of the way before the whole list is written.
 */
#include "remote/transfers/TransferPeers.h"

#include "platform/store/AppFolders.h"
#include "platform/store/JsonFile.h"
#include "remote/transfers/TransferLog.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace tarnwick::DirectTransfer {

namespace {

const QString kAside = QStringLiteral(".bad-");

// One element that fails here makes read() give up the whole list, so a later write cannot
// silently drop just the damaged entry.
std::optional<TransferPeers::Saved> savedFrom(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue name = object.value(u"name");
    const QJsonValue id = object.value(u"id");
    const QJsonValue added = object.value(u"added");
    // toObject() gives an empty object for any other kind of value, so the lookups above do no
    // harm before this test.
    if (!value.isObject() || !name.isString() || !id.isString() || !added.isDouble())
        return std::nullopt;
    // Without the abort option, characters outside Base64 would be skipped and a damaged id would
    // decode to different bytes.
    const QByteArray::FromBase64Result bytes =
        QByteArray::fromBase64Encoding(id.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return std::nullopt;
    return TransferPeers::Saved{name.toString(), *bytes, added.toDouble()};
}

} // namespace

QString TransferPeers::defaultPath()
{
    return AppFolders::dataFile(QStringLiteral("transfer-peers.json"));
}

std::optional<QList<TransferPeers::Saved>> TransferPeers::read() const
{
    const JsonFile file(path_, kAside);
    const JsonFile::Loaded loaded = file.load();
    if (loaded.document.isNull()) {
        // Missing, or not JSON and set aside already: nothing to keep.
        if (loaded.leftInPlace)
            return std::nullopt;
        return QList<Saved>{};
    }
    if (!loaded.document.isArray())
        return std::nullopt;
    QList<Saved> peers;
    for (const QJsonValue& value : loaded.document.array()) {
        std::optional<Saved> saved = savedFrom(value);
        if (!saved)
            return std::nullopt;
        peers.append(std::move(*saved));
    }
    return peers;
}

QList<TransferPeers::Saved> TransferPeers::load() const
{
    return read().value_or(QList<Saved>{});
}

bool TransferPeers::contains(QByteArrayView id) const
{
    const QList<Saved> peers = load();
    return std::any_of(peers.begin(), peers.end(), [&](const Saved& saved) { return saved.id == id; });
}

void TransferPeers::remember(const QString& name, const QByteArray& id, double added) const
{
    const std::optional<QList<Saved>> before = read();
    QList<Saved> peers;
    // A known id moves to the end with its new name and time: remembering B in the list A, B, C
    // gives A, C, B.
    for (const Saved& saved : before.value_or(QList<Saved>{}))
        if (saved.id != id)
            peers.append(saved);
    peers.append({name, id, added});
    replace(before, peers);
}

void TransferPeers::forget(QByteArrayView id) const
{
    const std::optional<QList<Saved>> before = read();
    QList<Saved> peers = before.value_or(QList<Saved>{});
    // The file is written again even when no entry had this id.
    peers.removeIf([&](const Saved& saved) { return saved.id == id; });
    replace(before, peers);
}

void TransferPeers::replace(const std::optional<QList<Saved>>& before, const QList<Saved>& peers) const
{
    // The tests run in this order so that a file is set aside only when it is there and gave no
    // list. A file that gave one, even an empty one, is simply overwritten.
    if (!before && QFileInfo::exists(path_) && !JsonFile(path_, kAside).setAside()) {
        transferLog(QStringLiteral("peers: %1 holds no list and cannot be set aside; it is left as it is")
                        .arg(path_));
        return;
    }
    save(peers);
}

void TransferPeers::save(const QList<Saved>& peers) const
{
    QJsonArray array;
    for (const Saved& saved : peers)
        array.append(QJsonObject{{QStringLiteral("name"), saved.name},
                                 {QStringLiteral("id"), QString::fromLatin1(saved.id.toBase64())},
                                 {QStringLiteral("added"), saved.added}});
    // The error ends here in the log, so callers go on as if the write had succeeded.
    try {
        JsonFile(path_, kAside).save(QJsonDocument(array), QJsonDocument::Compact);
    } catch (const JsonFile::WriteError& error) {
        transferLog(QStringLiteral("peers: ") + error.message());
    }
}

} // namespace tarnwick::DirectTransfer
