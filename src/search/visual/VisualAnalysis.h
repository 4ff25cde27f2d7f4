#pragma once

#include "media/images/ColourNames.h"
#include "search/visual/VisualAsset.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// The one colour measure of the application, and the file sets the visual
// tools handle. Pure functions; any thread.
namespace tarnwick::VisualAnalysis {

// The lower-cased extensions of pictures, of videos and of the documents
// the visual tools read as pictures.
const QSet<QString>& pictureExtensions();
const QSet<QString>& videoExtensions();
const QSet<QString>& documentExtensions();

// Whether the file's lower-cased extension is in one of the three sets.
bool isSupported(const QUrl& file);

// The file's extension, lower-cased; empty without one.
QString lowerExtension(const QUrl& file);

// The moment an EXIF date text ("2021:07:04 18:30:00") names in this
// machine's time zone, in seconds since 1970; none when it does not match.
std::optional<double> exifDate(const QString& text);

// At most `limit` dominant colours of `picture`, the largest first (a name
// that gathered several entries keeps the place of its first one). The
// picture is squeezed into at most 96 × 96 pixels; pixels with alpha 64 or
// less are not measured. Empty when nothing can be measured.
QList<VisualAsset::Swatch> swatches(const QImage& picture, int limit);

// The plain word of a colour (media/images/ColourNames.h).
using ColourNames::colorName;

// The word for the shape of a width × height picture: "unknown" when a side
// is below 1, else the first of "square", "16:9", "9:16", "4:5", "4:3"
// within 0.03 of the ratio, "wide" above 2.5, "tall" below 0.4, then
// "landscape" or "portrait".
QString aspectName(qint64 width, qint64 height);

} // namespace tarnwick::VisualAnalysis
