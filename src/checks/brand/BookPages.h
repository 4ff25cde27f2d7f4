#pragma once

#include "checks/brand/PageTexts.h"
#include "core/jobs/CancelFlag.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// A brand book's pages as plain texts, and the text of the pages that best
// match a topic of the analysis. Character counts are user-perceived
// characters. Pure apart from reading the PDF files (blocking: worker
// threads only); nothing fails.
namespace tarnwick::BrandAnalyzer {

// One page of a brand book: the PDF's name without its extension, the page
// number from 1 and its text, running headers and footers removed.
struct Page {
    QString doc;
    qint64 number = 0;
    QString text;

    friend bool operator==(const Page&, const Page&) = default;
};

// The topics of the analysis, each with its words (lower case, matched as
// substrings of the lower-cased text, so stems match whole words).
enum class Topic { colours, typography, logoLayout, rules };
const QStringList& topicWords(Topic topic);

// Every page of each file in turn; a file that does not open as a PDF
// gives none. Short pages are read by text recognition, at most
// kRecognizedPagesPerFile of each file (BrandImport::pageTexts). Once
// `stop` is set no further page is read, and the pages read so far are
// all there is.
inline constexpr int kRecognizedPagesPerFile = 40;
QList<Page> pages(const QList<QUrl>& files, const CancelFlag& stop,
                  const BrandImport::Recognizer& recognize = BrandImport::recognizedLines);

// With 6 pages or more, every line (spaces and tabs trimmed) of at least
// 2 characters that stands on 4 pages (10 pages or more: 4 in 10 of them,
// rounded down) or more is left out of every page.
QStringList removingRepeatedLines(const QStringList& texts);

// How often the topic's words stand in the lower-cased text, each word's
// occurrences counted without overlap.
qint64 topicScore(Topic topic, const QString& text);

// The stage text of a topic: the pages that score, highest first (equal
// scores in page order), each as "[doc pN] " and the start of its
// compacted text up to `perPage` characters, taken while they fit within
// `budget` characters (a block that does not fit is passed over and the
// next tried), pages of fewer than 21 compacted characters never; the
// blocks in page order, joined by line breaks.
QString selectPages(const QList<Page>& pages, Topic topic, qsizetype budget, qsizetype perPage,
                    bool dropColourLines);

// The lines, trimmed of spaces and tabs, without the empty ones, joined by
// " / ".
QString compactLines(const QString& text);
// The lines in which no CMYK, RGB, hex or Pantone word nor a #RRGGBB value
// stands.
QString withoutColourLines(const QString& text);
// Whether the text speaks of typography at all.
bool mentionsTypography(const QString& text);

} // namespace tarnwick::BrandAnalyzer
