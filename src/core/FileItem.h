#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnwick {

// The summary of a collapsed numbered image sequence.
struct SequenceSummary {
    int frameCount = 0;
    int missing = 0;

    bool operator==(const SequenceSummary&) const = default;
};

// One entry of a folder listing, read once from the file system and then
// passed around by value. Its identity is its URL.
struct FileItem {
    QUrl url;
    QString name;
    bool isDirectory = false;
    bool isPackage = false;
    bool isSymlink = false;
    bool isHidden = false;
    bool isApplication = false;
    qint64 size = 0;
    QDateTime dateModified;   // distantPast() when unreadable
    QDateTime dateCreated;    // distantPast() when unreadable
    std::optional<QDateTime> dateAdded;
    QString kind;             // localised kind text, or "Folder" / "Document"
    QString ext;              // lower case, empty when none
    QStringList tags;
    int tagSortRank = 5;
    QString comment;
    bool isImage = false;
    bool isVideo = false;
    bool isDocument = false;
    bool isParentLink = false;
    std::optional<SequenceSummary> sequence;

    bool operator==(const FileItem&) const = default;

    const QUrl& id() const { return url; }
};

// The earliest representable date: marks a date that could not be read.
const QDateTime& distantPast();

} // namespace tarnwick
