/*
 * Runs the recogniser on a picture, drops the lines with too few letters and scales the remaining
 * pixel boxes to fractions of the picture.
 */
#include "checks/safezone/TextBoxes.h"

namespace tarnwick::TextBoxes {
namespace {

constexpr qsizetype kLeastLetters = 2;

qsizetype letters(const QString& text)
{
    qsizetype count = 0;
    // Going by code points and not UTF-16 units makes a letter stored as a surrogate pair count
    // once.
    for (auto point : text.toUcs4())
        count += QChar::isLetter(point) ? 1 : 0;
    return count;
}

} // namespace

QList<QRectF> recognizedTextBoxes(const QImage& picture)
{
    return keptBoxes(TextRecognition::recognizeLines(picture), picture.size());
}

QList<QRectF> keptBoxes(const QList<TextRecognition::Line>& lines, QSize size)
{
    QList<QRectF> boxes;
    // Returning early here avoids a division by zero below.
    if (size.width() < 1 || size.height() < 1)
        return boxes;
    const double width = size.width();
    const double height = size.height();
    for (const TextRecognition::Line& line : lines) {
        if (letters(line.text) < kLeastLetters)
            continue;
        const QRect& box = line.box;
        // In a picture 1920 wide, a left of 192 and a width of 960 become 0.1 and 0.5.
        boxes.append(QRectF(box.left() / width, box.top() / height, box.width() / width, box.height() / height));
    }
    return boxes;
}

} // namespace tarnwick::TextBoxes
