#pragma once

#include "checks/brand/BrandGuide.h"
#include "checks/brand/PageTexts.h"
#include "media/documents/color/DocumentColor.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// A guide made from a brand-book PDF without any model: its colours (from
// the text's primary and secondary sections, else its best palette page,
// else the CMYK the PDF paints with, else its first pages' pictures), the
// families it embeds when it speaks of typography, and a few legal lines.
// Blocking (text recognition, drawing pages): worker threads only.
namespace tarnwick::BrandImport {

// One dominant colour of a picture: the hex, its share of the picture
// (0–1) and a plain colour word.
struct PictureColour {
    QString hex;
    double share = 0;
    QString name;
};
// The picture's main colours, largest share first, at most `limit`. The
// views hand in the visual analysis' swatches, which live above this
// engine.
using PictureColours = std::function<QList<PictureColour>(const QImage& picture, int limit)>;

// The words that open a primary or a secondary colour section, matched in
// lower-cased text (Russian entries are stems).
const QStringList& primaryHeadings();
const QStringList& secondaryHeadings();

// Where each word stands in the lower-cased text, every occurrence (one
// word's occurrences never overlapping), ascending, in UTF-16 units.
QList<qsizetype> headingOffsets(const QStringList& words, const QString& lowered);

// The colours of the primary sections (a section carries over to the next
// page until another heading), each hex once; without a primary heading,
// the page of most colours that names no secondary heading; else every
// page's colours, each hex once.
QList<BrandGuide::Color> primaryColors(const QStringList& pages);
// The colours of the secondary sections whose hex is neither listed nor
// among `primary`.
QList<BrandGuide::Color> secondaryColors(const QStringList& pages, const QList<BrandGuide::Color>& primary);
// The CMYK values the document paints most, at most `limit`: four inks,
// not neutral, above 15 in sum; named by nothing, with their hex.
QList<BrandGuide::Color> documentColors(const DocumentColor& color, int limit);

// Pages of a book whose text is read; a longer book is read for these.
inline constexpr int kImportedPages = 40;
// The longest name a guide takes from a file or a book.
inline constexpr qsizetype kLongestName = 120;

// A new guide (fresh id, named by the file without its extension, its
// source name the file's) from the book at `pdf`; none when it is no
// regular file that opens as a PDF. Nothing is saved.
std::optional<BrandGuide> guide(const QUrl& pdf, const PictureColours& pictureColours,
                                const Recognizer& recognize = recognizedLines);

} // namespace tarnwick::BrandImport
