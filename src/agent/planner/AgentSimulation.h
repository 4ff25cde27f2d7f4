#pragma once

#include "platform/files/FileSystem.h"
#include "platform/files/FolderPlaces.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick::Agent {

// What the steps of a plan previewed so far would have done to the folders:
// the items they create and the items they take away, and the folder open at
// this point of the plan. Later steps ask it before the disk, so a folder an
// earlier step makes is a valid destination and a trashed file no target.
//
// Contract: a plain value, copied freely; only the three recording
// operations change it. It never writes to the disk; it reads entries with
// lstat (existence: a dangling link exists) and stat (the folder test: a
// link to a folder is a folder), or takes what the caller read of them the
// same way (lookAt, FolderPlaces). Items are keyed by `pathKey`, so two names
// that differ only in letter case stay apart on a volume that tells case
// apart. A URL whose path ends in "/" is a folder. Nothing fails.
struct Simulation {
    std::optional<QUrl> here;       // the open folder; none without one
    QHash<QString, QUrl> created;   // key → the URL as the step planned it
    QSet<QString> gone;             // keys of items taken away

    // The key of a URL in `created` and `gone` (and in reserved-name sets).
    static QString key(const QUrl& url);
    // Whether the key, or any folder above it, was taken away.
    bool isGone(const QString& key) const;

    // A created record wins over a removal; otherwise the disk decides.
    bool exists(const QUrl& url) const;
    // The same for a URL whose key the caller has made already: a key asks
    // the volume, which a preview of thousands of items does once per item.
    bool exists(const QUrl& url, const QString& itemKey) const;
    // An existing item that is a folder on disk, or, when not on disk, that
    // was planned as one.
    bool isFolder(const QUrl& url) const;
    bool isFolder(const QUrl& url, const QString& itemKey) const;
    // The same two answers for an item the caller has keyed and looked at
    // already (whether an entry is on disk; lookAt), so that a preview reads
    // each entry once.
    bool exists(const QString& itemKey, bool onDisk) const;
    // The existence answer for an entry the caller found on disk (a listing
    // read it): the disk is not asked again, and no key is made while
    // nothing is planned or removed.
    bool existsAsListed(const QUrl& url) const;
    bool isFolder(const QString& itemKey, const EntryLook& look) const;
    bool isFile(const QUrl& url) const { return exists(url) && !isFolder(url); }

    void noteCreated(const QUrl& url);
    void noteCreated(const QUrl& url, const QString& itemKey);
    void addCreated(const QList<QUrl>& urls);
    // Takes the item, and what lies below it, away; items recorded below it
    // stay recorded.
    void noteGone(const QUrl& url);
    void noteGone(const QString& itemKey);

    // The planned items directly in `folder` (or anywhere below it with
    // `deep`), in path order (sortByPath).
    QList<QUrl> createdItems(const QUrl& folder, bool deep) const;

    // The items of `listing` that exist here and are not folders, in its
    // order: what a folder holds as the plan leaves it. `listing` is the
    // agent's recursive listing of the folder on disk, so items only
    // planned are not added; the listing is the caller's, as the folder
    // listings of the agent's tool services belong with those services.
    QList<QUrl> listFiles(const QList<QUrl>& listing) const;

    // The first of "name 2.ext", "name 3.ext" … beside `url` that does not
    // exist here and whose key is not reserved; never `url` itself. A folder
    // keeps the dots of its name ("Photos.old 2"). `foundKey`, when given,
    // receives the key of the name found.
    QUrl freeName(const QUrl& url, bool isDirectory, const QSet<QString>& avoiding = {},
                  QString* foundKey = nullptr) const;
    // The same for the entry `name` of the folder of `places`, which tells
    // whether each name tried is taken on disk and its key.
    QUrl freeName(const FolderPlaces& places, const QString& name, bool isDirectory,
                  const QSet<QString>& avoiding, QString* foundKey) const;
};

// The path of the entry the disk is asked about: the URL's bytes without a
// trailing "/", which names no other entry (the folder flag) and would make
// lstat follow a link to a folder.
QByteArray entryPath(const QUrl& url);

// `url` marked as a folder (its path ends in "/") or not.
QUrl withDirectoryFlag(const QUrl& url, bool isDirectory);
// Whether the URL was made as a folder.
bool hasDirectoryFlag(const QUrl& url);

} // namespace tarnwick::Agent
