#pragma once

#include "core/files/ArchiveEntry.h"
#include "core/files/FoldedName.h"
#include "core/files/NameSortKey.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileResources.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

namespace tarnwick {

class FileItemReader;

// The earliest representable date (0001-01-01 00:00 UTC): marks a date that
// could not be read.
const QDateTime& distantPast();

// The summary of a collapsed numbered image sequence.
struct SequenceSummary {
    qint64 frameCount = 0;
    qint64 missing = 0;

    bool operator==(const SequenceSummary&) const = default;
};

// One entry of a folder listing, read once from the file system and then
// passed around by value. Its identity is its URL; equality covers every field.
// Items never change once shared, so they may cross threads freely.
struct FileItem {
    QUrl url;
    QString name;
    bool isDirectory = false; // for a symbolic link: whether it leads to a folder
    bool isPackage = false;   // for a symbolic link: of what it leads to
    bool isSymlink = false;
    bool isHidden = false;
    bool isApplication = false;
    qint64 size = 0;
    QDateTime dateModified = distantPast(); // distantPast() when unreadable
    QDateTime dateCreated = distantPast();  // distantPast() when unreadable
    std::optional<QDateTime> dateAdded;
    QString kind;             // localised kind text; "Folder" / "Document" when unknown
    QString ext;              // lower case, empty when none
    QStringList tags;
    int tagSortRank = 5;
    QString comment;
    bool isImage = false;
    bool isVideo = false;
    bool isDocument = false;  // a PDF or a slide presentation
    bool isParentLink = false;
    std::optional<SequenceSummary> sequence;
    // The name's collation key, made by the listing workers as they read
    // the item; equal in every item, so equality and hashing ignore it.
    NameSortKey nameKey;
    // The name folded for the filter field, made beside the key.
    FoldedName foldedName;

    FileItem() = default;

    // Reads the item at a local file URL. Never fails: a value that cannot be
    // read takes its fallback (an item that is gone keeps its name, size 0,
    // both dates distantPast(), kind "Document" or "Folder").
    explicit FileItem(const QUrl& url);

    // A member of an archive, or a remote entry described as one, without
    // touching the disk. `size`, when given (even 0), replaces the entry's.
    // `types` answers the extension's type: one object for a listing's
    // members spares asking the slow database for each.
    FileItem(const Archive::Entry& entry, const QUrl& url, std::optional<qint64> size,
             bool isSymlink, ContentTypes& types);
    // The same with the kind text of a file's type from `kindOf`, given the
    // values of its type (the fallback kind when the type has no text).
    FileItem(const Archive::Entry& entry, const QUrl& url, std::optional<qint64> size,
             bool isSymlink, ContentTypes& types,
             const std::function<QString(const FileResources::Values&)>& kindOf);

    // One item per URL, in the order given. Lists of kParallelListing or more
    // are read by the calling thread with up to kMostListingWorkers - 1
    // helper threads, in chunks of kListingChunk; shorter lists are read on
    // the calling thread.
    static QList<FileItem> items(const QList<QUrl>& urls);
    // The items of the entries `names` of the folder at `folder` (clean path
    // text), in their order: equal to the items of their URLs, read the same
    // way in parallel, without a URL to take apart for each.
    static QList<FileItem> itemsIn(const QString& folder, const DirectoryNames& names);
    // `count` items made by `make(reader, index)` without the disk (an
    // archive's members), in parallel as a folder's items are read; `make`
    // runs on several threads at once, each worker with its own reader.
    static QList<FileItem> made(qsizetype count, const std::function<FileItem(FileItemReader&, qsizetype)>& make);

    static constexpr qsizetype kParallelListing = 500;
    static constexpr int kMostListingWorkers = 8;
    static constexpr qsizetype kListingChunk = 256;

    // How many workers read `count` URLs on a machine with that many active
    // processors: 1 (the calling thread) below kParallelListing.
    static int listingWorkerCount(qsizetype count, int activeProcessors);

    // The localised kind text for an item's values, read once per content
    // type (and link and alias variant) for the life of the process; none when
    // the type has no description.
    static std::optional<QString> kindText(const FileResources::Values& values);
    // The key kindText keeps the values' text under.
    static QString kindTextKey(const FileResources::Values& values);
    // What the Kind column shows when the content type has no description:
    // "Folder" or "Document", localised.
    static QString fallbackKind(bool isDirectory);
    // Forgets every kind text, so the next listing reads them anew.
    static void clearKindTextCache();
    // The keys the kind-text cache holds now: the content type ("?" for none),
    // then "|link" for a symbolic link and "|alias" for an alias file.
    static QStringList kindTextCacheKeys();

    // 0 when the tags hold "Red", else 1 for "Blue", 2 "Orange", 3 "Gray"
    // (exact names); 4 for other tags only; 5 for no tags.
    static int tagRank(const QStringList& tags);

    const QUrl& id() const { return url; }

    // Sort keys.
    QDateTime dateAddedOrPast() const { return dateAdded.value_or(distantPast()); }
    QString path() const;       // the URL's path
    QString folderPath() const; // the URL's path without its last component
    QString tagText() const;    // the tags joined by ", "

    bool operator==(const FileItem&) const = default;
};

size_t qHash(const SequenceSummary& summary, size_t seed = 0);
size_t qHash(const FileItem& item, size_t seed = 0);

} // namespace tarnwick
