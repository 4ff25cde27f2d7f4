#pragma once

#include "agent/planner/AgentGrouping.h"
#include "core/files/FileKind.h"
#include "remote/cloud/CloudPlaceholders.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

// The folder an `organize` step puts one file in, and the words that name
// its groupings. The file facts are read the cheap way: dates from the
// file's status and EXIF, pixel sizes from the file's head or a video's
// track; a file whose content is only in the cloud is never read.
// Blocking functions read the disk; any thread.
namespace tarnwick::Agent {

// The word that names the grouping in a sentence ("file size"), localised.
QString groupingTitle(Grouping grouping);

// The group of files of one kind ("Images", "Disk Images", "Other").
QString kindGroupTitle(FileKind kind);

// The name of the file's group: its extension ("JPG", "No extension"), kind,
// year, month or date of `groupingDate`, pixel size ("1920×1080"),
// orientation ("Landscape", "Portrait", "Square" within 2%) or size bucket
// ("Under 1 MB" … "Over 1 GB"; none when nothing is at the path). None
// where the fact cannot be read, and always for document type and content,
// which are decided elsewhere. Blocking.
std::optional<QString> groupName(const QUrl& file, Grouping grouping,
                                 const CloudSync::CloudPlaceholders& placeholders);
// The same for a caller that holds the file's name (its lastPathComponent)
// already: thousands of files are named without taking each URL apart again.
std::optional<QString> groupName(const QUrl& file, const QString& name, Grouping grouping,
                                 const CloudSync::CloudPlaceholders& placeholders);

// When a picture was taken (its EXIF original date, in local time), else
// the file's creation date, else its modification date, else now. Blocking.
QDateTime groupingDate(const QUrl& file, const CloudSync::CloudPlaceholders& placeholders);

// The upright size in pixels of a picture (EXIF orientations 5 to 8 swap
// it) or of a video's first track as it is shown; none for other files,
// unreadable ones and those only in the cloud. Blocking.
std::optional<QSizeF> pixelSize(const QUrl& file, const CloudSync::CloudPlaceholders& placeholders);

} // namespace tarnwick::Agent
