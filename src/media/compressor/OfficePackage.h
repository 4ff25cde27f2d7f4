#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace tarnwick::Compressor {

// Unpacks the zip package at the native path `package` into the empty
// private folder `folder` and answers its files' paths relative to it, in
// the package's order. Only regular files and folders are made: a member
// that is a link or anything else, an absolute name, a name with a ".."
// part or one given twice refuses the whole package, and so does unpacking
// more than 1 GiB or 100 times the package's size. `isCancelled` is asked
// before every member and during long ones. Throws CompressError with
// `name`: `failed` with why, or `cancelled`. Blocking; not on the main
// thread.
QList<QByteArray> unpackPackage(const QByteArray& package, const QByteArray& folder, const QString& name,
                                const std::function<bool()>& isCancelled);

// Packs `files` (paths relative to `folder`, in that order) as a zip
// package at the native path `output`, deflated at the strongest level.
// Throws CompressError with `name`: `failed` or `cancelled` (asked before
// every file); a package left half written is removed. Blocking; not on
// the main thread.
void packPackage(const QByteArray& folder, const QList<QByteArray>& files, const QByteArray& output,
                 const QString& name, const std::function<bool()>& isCancelled);

} // namespace tarnwick::Compressor
