#pragma once

#include "search/visual/VisualSwatch.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>

// The one colour measure of the application, and the file sets the visual
// tools handle. Pure functions; any thread.
namespace tarnwick::VisualAnalysis {

// The lower-cased extensions of pictures, of videos and of the documents
// the visual tools read as pictures.
const QSet<QString>& pictureExtensions();
const QSet<QString>& videoExtensions();
const QSet<QString>& documentExtensions();

// At most `limit` dominant colours of `picture`, the largest first (a name
// that gathered several entries keeps the place of its first one). The
// picture is squeezed into at most 96 × 96 pixels; pixels with alpha 64 or
// less are not measured. Empty when nothing can be measured.
QList<VisualAsset::Swatch> swatches(const QImage& picture, int limit);

// The name of a gamma-encoded sRGB colour, components 0 to 1: "black",
// "white", "silver", "gray", "red", "pink", "brown", "orange", "yellow",
// "green", "teal", "blue", "purple" or "magenta".
QString colorName(double red, double green, double blue);

} // namespace tarnwick::VisualAnalysis
