#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

// The names the video format checks show: codecs by their display names,
// bit depths, and the picture size a file's name claims. Pure; any thread.
namespace tarnwick::Preflight {

// "H.264" for "h264", "ProRes 422 HQ" for "prores422hq" …; an identifier
// the table does not know, in upper case.
QString codecDisplayName(const QString& identifier);
// The display names joined by " / ".
QString codecList(const QList<QString>& identifiers);
// "8-bit / 10-bit".
QString bitDepthList(const QList<qint64>& depths);

// The width and height a file name holds ("spot_1080x1920_v2.mov" holds
// 1080 × 1920): the last pair of two- to five-digit numbers joined by x, X
// or × (blanks allowed around it) whose numbers both lie in 16…16384, the
// extension left out; none when no pair qualifies.
std::optional<QSize> sizeInName(const QString& fileName);

} // namespace tarnwick::Preflight
