#pragma once

#include "core/files/ArchiveEntry.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Readers of the listings 7-Zip and The Unarchiver print: 7-Zip's technical
// listing ("l -slt") and lsar's JSON ("-j"). Neither ever fails: what cannot
// be read gives fewer entries or none, a bad date no date and a bad size 0.
// Pure functions; any thread.
namespace tarnwick::ArchiveEngines {

// One member of an lsar listing with the index unar selects it by.
struct IndexedEntry {
    qint64 index = 0;
    Archive::Entry entry;
    bool operator==(const IndexedEntry&) const = default;
};

// The items of 7-Zip's technical listing, in order. Only the blocks after
// the line of ten hyphens are read when there is one; a block that describes
// the archive itself (it has "Type") or has no "Path" is no item. Dates are
// local time. Link members are marked; their target is known only where the
// listing prints it ("Symbolic Link", for tar).
QList<Archive::Entry> parseSevenZipList(const QString& output);
// One block of that listing ("Key = value" lines), or none.
std::optional<Archive::Entry> sevenZipEntry(const QString& block);

// The entries of lsar's JSON listing with their indices, in the order of its
// "lsarContents" array; empty for output that is not such JSON.
QList<IndexedEntry> parseLsarJSON(const QByteArray& output);
// One object of "lsarContents" at `position` in the array, or none. A name's
// trailing "/" are dropped; the index is the position when none is given.
// Symbolic links are marked, with "XADLinkDestination" as their target where
// lsar prints it (not for 7z or ZIP archives).
std::optional<IndexedEntry> lsarEntry(const QJsonObject& object, qint64 position);

// The indices of the entries that `paths` select: an entry whose path is one
// of them or lies below one ("docs" selects "docs/a.txt", not
// "docs2/a.txt"), in the order of `entries`, each once.
QList<qint64> indices(const QList<IndexedEntry>& entries, const QStringList& paths);

} // namespace tarnwick::ArchiveEngines
