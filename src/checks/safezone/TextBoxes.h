#pragma once

#include "media/documents/TextRecognition.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>

// Where a picture carries lines of text, for the checks that judge where
// text sits (the safe-zone scan's titles, the brand check's layout): the
// recogniser's lines that hold at least two letters, so a frame counter or
// a lone mark is no title. Boxes are fractions of the picture, origin
// top-left, y growing downward. Blocking (recognition); any thread but the
// main one, several at once.
namespace tarnwick::TextBoxes {

// The boxes of the picture's lines that hold two letters or more, in the
// recogniser's order; empty when recognition fails or finds nothing.
QList<QRectF> recognizedTextBoxes(const QImage& picture);

// The boxes of those `lines` of a picture of `size` pixels that hold two
// letters or more (only letters counted), in fractions of the picture.
QList<QRectF> keptBoxes(const QList<TextRecognition::Line>& lines, QSize size);

} // namespace tarnwick::TextBoxes
