#pragma once

#include "remote/transfers/TransferRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the sending side offers: the chosen files and folders as a flat,
// ordered list of files, each with the path it travels under and where it
// lies; and, for the receiving side, the check of a received path.
namespace tarnwick::DirectTransfer {

struct OfferItem {
    FileEntry entry;
    QByteArray location; // native path of the file to read
};

// The chosen native paths in the order given. A chosen file is listed under
// its own name; a chosen folder is walked to any depth (hidden files and
// packages included, ".DS_Store" files left out) and its files listed as
// its name, "/" and their path inside it. A chosen link is followed; links
// inside a folder never are, so nothing outside the selection slips in.
// What cannot be read is left out; nothing is sorted or de-duplicated.
// Names are bytes: paths are path text (NativePath.h).
QList<OfferItem> offerEntries(const QList<QByteArray>& chosen);

// The path when it is safe to write below a destination: not empty, no
// leading "/", no NUL, no empty, "." or ".." component, and no component
// longer than 255 bytes. None otherwise.
std::optional<QString> safeRelativePath(const QString& path);

} // namespace tarnwick::DirectTransfer
