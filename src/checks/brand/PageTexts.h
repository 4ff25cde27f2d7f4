#pragma once

#include "core/jobs/CancelFlag.h"

#include <QImage>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <limits>

namespace Poppler {
class Document;
}

// The text of a brand book's pages and the fonts it embeds. Blocking
// (pages are drawn and read by text recognition): worker threads only.
namespace tarnwick::BrandImport {

// Pages with fewer user-perceived characters of text than this are read by
// text recognition as well.
inline constexpr qsizetype kShortPageCharacters = 40;
// Pages are drawn for recognition at this resolution, and never with more
// pixels than kMostRecognizedPixels: a larger page (a crafted one of
// 200 × 200 inches) is drawn at the resolution that fits.
inline constexpr double kRecognitionDpi = 110;
inline constexpr double kMostRecognizedPixels = 40'000'000;

// The lines read on a picture, in reading order.
using Recognizer = std::function<QStringList(const QImage&)>;
// Tesseract's lines of the picture that it is sure enough of.
QStringList recognizedLines(const QImage& picture);

// One text per page, in page order: the page's own text, and for a short
// page, while `ocrBudget` pages remain to be tried, a line break and the
// recognised lines joined by line breaks and mended by cleanOCR (a page
// that cannot be drawn keeps its text; its try is spent all the same).
// `stop` is asked before every page; once set, the texts read so far are
// all there is. No more than `mostPages` pages are read.
QStringList pageTexts(const Poppler::Document& document, int ocrBudget, const CancelFlag& stop,
                      const Recognizer& recognize = recognizedLines,
                      int mostPages = std::numeric_limits<int>::max());

// The BaseFont names of each page's own fonts, in page order without
// repeats, subset tags kept; empty for a file that is no PDF.
QStringList baseFonts(const QUrl& pdf);

} // namespace tarnwick::BrandImport
