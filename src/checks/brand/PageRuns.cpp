/*
 * Turns one range of a page's characters into a text run with its frame as fractions of the page,
 * or adds nothing if the range holds no usable text. The range is clamped, trimmed of white space,
 * then joined into one string and one bounding box.
 */
#include "checks/brand/PageRuns.h"

#include <QChar>

namespace tarnwick::BrandCheck {

void collectRun(const RunAttributes& attributes, const PageText& page, QList<TextRun>& runs)
{
    const qsizetype count = std::min(page.characters.size(), page.boxes.size());
    // The end is inclusive. For " Hi " at 0 to 3, trimming leaves 1 to 2; a range of spaces alone,
    // or an empty page, ends with first above last.
    qsizetype first = std::max(attributes.start, 0);
    qsizetype last = std::min<qsizetype>(attributes.end, count - 1);
    while (first <= last && QChar::isSpace(page.characters[first]))
        ++first;
    while (last >= first && QChar::isSpace(page.characters[last]))
        --last;
    if (first > last || attributes.font.isEmpty() || page.width <= 0 || page.height <= 0)
        return;
    QString text;
    bool letter = false;
    QRectF bounds;
    for (qsizetype index = first; index <= last; ++index) {
        const char32_t character = page.characters[index];
        letter = letter || QChar::isLetter(character);
        text.append(QString::fromUcs4(&character, 1));
        // Line breaks inside a run carry no box of their own.
        if (!page.boxes[index].isEmpty())
            bounds = bounds.united(page.boxes[index]);
    }
    // A run without a letter, such as "12 %", is dropped.
    if (!letter || !(bounds.width() > 0 && bounds.height() > 0))
        return;
    runs.append(TextRun{text, attributes.font, attributes.size, attributes.color,
                        QRectF(bounds.x() / page.width, bounds.y() / page.height, bounds.width() / page.width,
                               bounds.height() / page.height)});
}

} // namespace tarnwick::BrandCheck
