/*
 * Keeps the list of work copies in memory and mirrors it to a JSON file. The constructor loads the
 * list; each change builds a new list, passes it to `setCopies`, which announces it if it differs,
 * and then saves. A record is identified by its `local` path. `keepFile_` links loading to saving:
 * while it is set, the file holds something that could not be taken over, and nothing is written.
 */
#include "remote/workcopies/WorkCopyStore.h"

#include "core/files/ResolvedPath.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "platform/store/JsonFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <algorithm>

namespace tarnwick {
namespace {

Q_LOGGING_CATEGORY(lcWorkCopies, "tarnwick.workcopies")

const QString kAside = QStringLiteral(".bad-");

} // namespace

WorkCopyStore::WorkCopyStore(QString file, QObject* parent) : QObject(parent), file_(std::move(file))
{
    load();
}

QString WorkCopyStore::defaultFile()
{
    return AppFolders::dataFile(QStringLiteral("workcopies.json"));
}

void WorkCopyStore::load()
{
    const JsonFile file(file_, kAside);
    const JsonFile::Loaded loaded = file.load();
    keepFile_ = loaded.leftInPlace;
    if (loaded.document.isNull())
        return;
    QList<WorkCopy> copies;
    bool whole = loaded.document.isArray();
    // One bad record rejects the whole list, since saving only the good ones would drop the others
    // from the file. A document that is no array gives no values here, and `whole` is already
    // false.
    for (const QJsonValue& value : loaded.document.array()) {
        std::optional<WorkCopy> copy = value.isObject() ? WorkCopy::fromJson(value.toObject()) : std::nullopt;
        if (!copy) {
            whole = false;
            break;
        }
        copies.append(std::move(*copy));
    }
    if (whole) {
        copies_ = std::move(copies);
        return;
    }
    // JSON, but not a list of work copies: kept for the user under its own
    // name, so the next save does not write over it.
    const std::optional<QString> aside = file.setAside();
    // If the file could not be moved aside, it still holds the user's data, so `save` must leave
    // it alone.
    keepFile_ = !aside;
    qCWarning(lcWorkCopies) << file_ << "holds no list of work copies;"
                            << (aside ? QStringLiteral("kept as ") + *aside : QStringLiteral("left in place"));
}

std::optional<WorkCopy> WorkCopyStore::copy(const QUrl& containing) const
{
    return copyHolding(resolvedPath(containing));
}

// The added slash keeps "/x/Work 2" from passing for something inside "/x/Work". A `local` of "/"
// already ends in one and is used as it is.
std::optional<WorkCopy> WorkCopyStore::copyHolding(const QString& path) const
{
    for (const WorkCopy& copy : copies_)
        if (path == copy.local || path.startsWith(copy.local == u'/' ? copy.local : copy.local + u'/'))
            return copy;
    return std::nullopt;
}

// Compares standardized paths with links unresolved, the form in which `make` stores `cloud`.
std::optional<WorkCopy> WorkCopyStore::copyOf(const QUrl& cloud) const
{
    const QString path = standardizedPath(cloud);
    for (const WorkCopy& copy : copies_)
        if (copy.cloud == path)
            return copy;
    return std::nullopt;
}

// A record with the same `local` is replaced, and the new one goes to the end of the list.
void WorkCopyStore::add(const WorkCopy& copy)
{
    QList<WorkCopy> copies = copies_;
    copies.removeIf([&](const WorkCopy& kept) { return kept.local == copy.local; });
    copies.append(copy);
    setCopies(std::move(copies));
    save();
}

// Keeps the record's place in the list. A copy no longer stored is ignored, so a late update does
// not bring back a removed one.
void WorkCopyStore::update(const WorkCopy& copy)
{
    const auto found = std::find_if(copies_.cbegin(), copies_.cend(),
                                    [&](const WorkCopy& kept) { return kept.local == copy.local; });
    if (found == copies_.cend())
        return;
    QList<WorkCopy> copies = copies_;
    copies[found - copies_.cbegin()] = copy;
    setCopies(std::move(copies));
    save();
}

void WorkCopyStore::remove(const WorkCopy& copy)
{
    QList<WorkCopy> copies = copies_;
    copies.removeIf([&](const WorkCopy& kept) { return kept.local == copy.local; });
    setCopies(std::move(copies));
    save();
}

// Writes `copies_`, so it has to follow `setCopies`. A failed write is only logged, and the list
// in memory stays as changed.
void WorkCopyStore::save()
{
    if (keepFile_) {
        qCWarning(lcWorkCopies) << "not writing" << file_ << "over what it holds";
        return;
    }
    QJsonArray array;
    for (const WorkCopy& copy : copies_)
        array.append(copy.toJson());
    try {
        JsonFile(file_, kAside).save(QJsonDocument(array), QJsonDocument::Compact);
    } catch (const JsonFile::WriteError& error) {
        qCWarning(lcWorkCopies) << "cannot write" << file_ << ":" << error.message();
    }
}

// The list is replaced before the signal, so listeners already see the new one, though the file is
// written only afterwards.
void WorkCopyStore::setCopies(QList<WorkCopy> copies)
{
    if (copies == copies_)
        return;
    copies_ = std::move(copies);
    Q_EMIT copiesChanged();
}

} // namespace tarnwick
