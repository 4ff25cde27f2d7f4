#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSet>
#include <QString>

#include <optional>

// The picture some files carry of their own content, read without the
// program that made them: the thumbnail a Blender file stores, the JPEG in a
// Cinema 4D file, the preview of an EPS file. Nothing here reports: every
// failure is no picture. The files are hostile input: only a prefix of a
// scene file is read, packed data unpacks into a bounded buffer, and every
// size and offset is checked against the bytes before anything is taken or
// allocated. Pure functions; any thread.
namespace tarnwick::EmbeddedPreview {

// Blender and Cinema 4D files are read up to this many bytes.
inline constexpr qint64 kSceneReadLimit = qint64(8) * 1024 * 1024;
// A gzip-packed Blender file unpacks into at most this many bytes.
inline constexpr qint64 kUnpackLimit = qint64(16) * 1024 * 1024;
// EPS files are read whole up to this size.
inline constexpr qint64 kEPSReadLimit = qint64(256) * 1024 * 1024;
// The largest side of a Blender thumbnail.
inline constexpr int kLargestThumbnail = 1024;

// "blend", "c4d", "eps", "epsf", "epsi".
const QSet<QString>& extensions();

// The picture in the file at the native path, chosen by its extension in
// any case; none for other extensions.
std::optional<QImage> image(const QByteArray& nativePath);

// The thumbnail ("TEST" block) of a Blender file's bytes, upright; gzip-
// packed bytes are unpacked first, Zstandard-packed ones give none.
std::optional<QImage> blendThumbnail(QByteArrayView bytes);
// The first JPEG picture in a Cinema 4D file's bytes.
std::optional<QImage> cinema4DPicture(QByteArrayView bytes);
// The stored preview of an EPS file's whole bytes.
std::optional<QImage> epsPicture(QByteArrayView bytes);
// The raw DEFLATE stream after a gzip header, unpacked up to `limit` bytes
// (what was decoded before a cut stream counts); none when nothing came.
std::optional<QByteArray> gunzip(QByteArrayView bytes, qint64 limit = kUnpackLimit);

} // namespace tarnwick::EmbeddedPreview
