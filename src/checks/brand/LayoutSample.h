#pragma once

#include "media/documents/color/DocumentColor.h"
#include "platform/files/PlaceholderTest.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// What a layout file yields for a brand check: its text, dominant colours,
// the fonts it names, the pictures its logos are looked for in, a kind word
// and, for a PDF, the colours it paints. Blocking (pages are drawn, a
// package is unpacked in memory, pictures and videos analysed): worker
// threads only; several files may be sampled at once.
namespace tarnwick::BrandCheck {

// One dominant colour: "#" and six upper-case hex digits, the fraction of
// the layout it covers, a plain colour word (may be empty).
struct Swatch {
    QString hex;
    double share = 0;
    QString name;

    friend bool operator==(const Swatch&, const Swatch&) = default;
};

// A picture the logo check compares with the guide's logos: a file on the
// disk, or a member of an office package held in memory (a package is never
// unpacked to the disk).
struct Picture {
    QUrl file;
    QString member;
    QByteArray bytes;

    friend bool operator==(const Picture&, const Picture&) = default;
};

struct Sample {
    QString text;
    QList<Swatch> colors;  // largest share first
    QStringList fonts;     // as the file writes them, each once
    QList<Picture> images;
    QString kind;  // "PDF", the package's extension in capitals, "image" or "video"
    std::optional<DocumentColor> vector;  // PDFs only

    friend bool operator==(const Sample&, const Sample&) = default;
};

// What the visual analysis saw of a picture or a video.
struct Seen {
    QString text;  // the recognised lines joined by single spaces
    QList<Swatch> colors;
    std::optional<double> duration;  // videos only
};

// The visual analysis a sample reads pictures, videos and page renderings
// with, handed in by the caller, as it lives above the checks
// (search/visual's layoutReaders). The three analyses throw when the file
// cannot be read.
struct VisualReaders {
    std::function<QList<Swatch>(const QImage& picture, int limit)> swatches;
    std::function<bool(const QUrl&)> canAnalyze;
    std::function<bool(const QUrl&)> isVideo;
    std::function<Seen(const QUrl&)> analyzeImage;
    // A cloud placeholder seen through its thumbnail, never downloaded.
    std::function<Seen(const QUrl&)> analyzePlaceholder;
    std::function<Seen(const QUrl&)> analyzeVideo;
};

// The pages whose renderings give a PDF's colours, and how they are drawn.
inline constexpr int kSampledPages = 20;
inline constexpr double kSampleDpi = 50;
inline constexpr int kSwatchesPerPage = 6;

// The sample of a PDF or Illustrator file (by Poppler: up to 20 pages drawn
// at 50 dpi, 6 swatches each averaged over the pages drawn, the text of
// every page, the fonts of its pages, its painted colours), an office
// package (pptx, docx, xlsx: the text of its XML parts without tags,
// `srgbClr` counts, `typeface` and `w:ascii` fonts without theme fonts, the
// pictures of its media folders; regular members only, within bounds), or
// a picture or video the visual analysis reads (a placeholder by
// `placeholder` through its thumbnail). None when no reader takes the file:
// an Illustrator file Poppler cannot open, no zip package, a file the
// visual analysis refuses or cannot read. A PDF Poppler cannot open goes
// to the visual analysis.
std::optional<Sample> sample(const QUrl& file, const VisualReaders& readers, const PlaceholderTest& placeholder = {});

// Whether the file goes straight to the visual analysis (no PDF,
// Illustrator file or office package by its name), whose sample, if any,
// has the file itself as its one picture.
bool isVisualFile(const QUrl& file);

} // namespace tarnwick::BrandCheck
