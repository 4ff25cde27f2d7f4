#pragma once

#include "media/compress/CompressSheetModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Where the "Reduce File Size" tool says its copies go, shared by its deck
// and its sheet: the destination pill's segments, the folder line, the
// first output's name and the line on transparent pictures. Pure reads of
// the sheet's state. Main thread.
namespace tarnwick::CompressSheet {

// The pill's titles, as written: "Same folder", "Other pane", "Replace".
QStringList destinationTitles();
// The segment of a destination; -1 for a chosen folder, which has none.
int destinationIndex(Destination destination);
// The destination of segment `index` (0 to 2).
Destination destinationAt(int index);

// A picture the tool keeps lossless unless it may become a JPEG: png, tif,
// tiff and bmp, whatever their case.
bool isLosslessPicture(const QUrl& file);
// Whether pictures are reduced by compression now: always under Lock
// resolution.
bool compressesPictures(const CompressSheetModel& sheet);
// The extension the copy of `file` gets: "jpg" for a lossless picture that
// may become a JPEG, "mp4" for a video, else the file's own as written.
QString outputExtension(const CompressSheetModel& sheet, const QUrl& file);

// "photo (compressed).jpg and 1 more", "photo.jpg" when the copy replaces
// it; empty without files.
QString outputNameLine(const CompressSheetModel& sheet);
// "JPEG if opaque · PNG if transparent" by the group's first lossless
// picture, while pictures may become JPEGs; none otherwise.
std::optional<QString> transparencyLine(const CompressSheetModel& sheet);
// The folder the copies go to: "Trip /", the replace sentence, or a chosen
// folder as prettyPath shows it ("~ / Desktop / Small /"). `home` is the
// home folder's path.
QString destinationLabel(const CompressSheetModel& sheet, const QString& home);

} // namespace tarnwick::CompressSheet
