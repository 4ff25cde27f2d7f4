#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Multi-size icon files written from one picture: every size a PNG entry,
// the picture scaled down only where it is larger than the size and centred
// on a transparent square (the odd pixel of a margin goes right and
// bottom), never enlarged. Synchronous; any thread.
namespace tarnwick::ImageConvert {

// The sizes an ICO of the picture holds, largest first: the smallest of 16,
// 24, 32, 48, 64, 72, 128 and 256 that holds the picture's longer side (at
// most 256), then the smaller ones of 256, 128, 64, 48, 32 and 16.
QList<int> icoSizes(const QImage& image);

// The sizes an ICNS of the picture holds: those of 512, 256, 128, 32 and 16
// not above its longer side; only 16 for a picture of 16 or less.
QList<int> icnsSizes(const QImage& image);

// One icon of `size`: the picture on a transparent size × size square.
QImage iconCanvas(const QImage& image, int size);

// The ICO and ICNS files; `name` is the output file's name. A canvas or
// entry that cannot be made throws ConvertError `encodeFailed`(name).
QByteArray icoData(const QImage& image, const QString& name);
QByteArray icnsData(const QImage& image, const QString& name);

} // namespace tarnwick::ImageConvert
