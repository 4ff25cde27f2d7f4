#pragma once

#include "actions/diskimages/DiskImage.h"

#include <QList>
#include <QString>
#include <QUrl>

// Making one disk image from files: what the disk image sheet and the
// agent's disk_image step both run, off the main thread.
namespace tarnwick::DiskImage {

// The program that writes disk images (ISO 9660 with Rock Ridge and Joliet).
inline const QString kTool = QStringLiteral("/usr/bin/xorriso");

// What one image is made of: its own copies, taken when it was asked for.
struct Request {
    QList<QUrl> sources; // in order; the order decides the copies
    QString name;        // the volume name and the image's name before ".iso"
    QUrl folder;         // where the image goes
};

// The image's extension, whatever the format: every format this computer
// can write is an ISO.
inline const QString kExtension = QStringLiteral("iso");

// The name a request starts with: the lone source's name less its last
// extension ("backup.tar.gz" gives "backup.tar", a folder "Project X"
// itself), else "Archive".
QString defaultName(const QList<QUrl>& sources);

// Makes "<name>.iso" in the request's folder, or its first free numbered
// name ("Holiday 2.iso"), with `tool` in its mkisofs form (the volume label
// is the name cut to 32 bytes), and returns it. Blocking; any thread.
// - Refused before anything is read or copied: a read-write or sparse
//   format ("Read-write disk images can't be made on this computer."), and
//   a name the disk cannot hold as one entry (holding "/", "." or "..",
//   empty, too long), so nothing lands outside the folder.
// - One source, a file or a folder, is imaged in place. None or several
//   are first copied, each under its own name, into the folder `name` of a
//   private staging folder ("tarnwick-dmg-XXXXXX" in the temporary folder,
//   0700), which is removed by the path it was made with on every way out;
//   two sources of one name fail on the second copy.
// - The image's name is taken exclusively before the tool runs, so nothing
//   already there is written over; when the tool fails, or leaves the file
//   empty, that file is removed, but only while it is still the one made
//   here (device and inode).
// Throws Error with the user's sentence: the tool's trimmed error output,
// or "xorriso failed" when it wrote none; a copy's or the disk's failure.
QUrl make(const Request& request, Format format, const QString& tool = kTool);

} // namespace tarnwick::DiskImage
