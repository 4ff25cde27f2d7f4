#pragma once

#include <QString>
#include <QUrl>

// The installer's two file operations: the digest of a downloaded zip and
// its unpacking into the model's folder. Both block on the disk for as long
// as the file takes: call them from a worker thread, never the main one.
// They keep no state; any thread.
namespace tarnwick::SemanticModel {

// The SHA-256 of the file's content as 64 lower-case hexadecimal digits,
// read in chunks of 4 MiB so memory stays bounded for any size. Only a
// regular file is read (a named pipe never holds the caller). Throws
// PosixError with the file system's reason when it cannot be opened or read.
QString sha256(const QUrl& file);

// Unpacks the zip into `destination`, made first with its missing parents
// (PosixError when that fails). The zip is refused whole, before anything is
// written, when a member's path is absolute or climbs with "..", when a link
// member leads out of the destination, or when a member lies below a link
// member. Every member is then written by descriptor, each folder on its
// way opened without following a link, and never over an entry that is
// there already; a link is resolved through the links written before it
// and refused (removed again) when it leads out of the destination. Any failure after the destination exists is
// Failure::unzip with the zip's file name ("Could not unpack x.zip."); what
// was unpacked before it stays.
void unzip(const QUrl& zip, const QUrl& destination);

} // namespace tarnwick::SemanticModel
