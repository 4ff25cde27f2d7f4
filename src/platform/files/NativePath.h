#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>

// How a path travels between the bytes the system takes, file URLs and text.
// File names are bytes, not always UTF-8 ("caf\xe9.txt" from an old disk or
// an archive), and Qt's own conversions (QFile::encodeName, toLocalFile,
// fromLocalFile) replace what is not UTF-8, so they lead to no file.
//
// Contract:
// - A native path is the bytes a system call takes.
// - A file URL carries those bytes losslessly. For a path that is valid
//   UTF-8 it is the URL QUrl::fromLocalFile makes; other bytes stay
//   percent-encoded in the URL.
// - Path text is a QString that holds a native path losslessly, so paths
//   kept as text (joined, split, journaled) still reach their file: valid
//   UTF-8 is decoded, and each byte that is not is kept as the lone
//   surrogate U+DC00 + byte. It is text to compute with, not to show: show
//   display text.
// - Nothing touches the disk; everything may run on any thread.
namespace tarnwick {

// The bytes of a local file URL's path; empty for a URL of another kind.
QByteArray nativePath(const QUrl& url);
// The bytes path text stands for.
QByteArray nativePath(const QString& pathText);

// The path text of native path bytes.
QString pathText(QByteArrayView path);
// The path text of a local file URL's path; empty for a URL of another kind.
QString localPath(const QUrl& url);

// The file URL of native path bytes.
QUrl fileURL(const QByteArray& path);
// The file URL of path text.
QUrl fileURL(const QString& pathText);
// The file URL of a path whose bytes and path text the caller holds both
// of: the same URL, made without converting one into the other (a listing
// makes one for every entry).
QUrl fileURL(const QByteArray& path, const QString& pathText);

// A name's or path's bytes as text to show: bytes that are not valid UTF-8
// appear as U+FFFD.
QString displayText(QByteArrayView bytes);
// The same for bytes whose path text the caller holds: that very text when
// every byte was UTF-8, decoded a second time only when one was not.
QString displayText(QByteArrayView bytes, const QString& pathText);

} // namespace tarnwick
