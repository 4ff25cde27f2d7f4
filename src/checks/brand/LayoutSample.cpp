#include "checks/brand/LayoutSample.h"

#include "checks/brand/OfficeSample.h"
#include "media/documents/ConvertError.h"
#include "media/documents/PdfPageRender.h"
#include "media/documents/PdfSource.h"
#include "media/documents/pdf/PdfFontNames.h"

#include <poppler-qt6.h>

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <exception>
#include <future>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

// A document of endless text is read only this far.
constexpr qsizetype kMostText = 1'000'000;

std::unique_ptr<DocumentConvert::PdfSource> openPdf(const QUrl& file)
{
    try {
        return std::make_unique<DocumentConvert::PdfSource>(file);
    } catch (const DocumentConvert::ConvertError&) {
        return nullptr;
    }
}

QList<Swatch> averagedSwatches(Poppler::Document& document, const VisualReaders& readers)
{
    QList<Swatch> colors;
    QHash<QString, qsizetype> places;
    int rendered = 0;
    for (int index = 0; index < std::min(document.numPages(), kSampledPages); ++index) {
        const std::unique_ptr<Poppler::Page> page = document.page(index);
        const std::optional<QImage> picture = page ? PdfPageRender::render(*page, kSampleDpi) : std::nullopt;
        if (!picture)
            continue;
        ++rendered;
        for (const Swatch& swatch : readers.swatches(*picture, kSwatchesPerPage)) {
            const auto place = places.constFind(swatch.hex);
            if (place == places.cend()) {
                places.insert(swatch.hex, colors.size());
                colors.append(swatch);
            } else {
                colors[*place].share += swatch.share;
            }
        }
    }
    for (Swatch& color : colors)
        color.share /= std::max(rendered, 1);
    std::ranges::stable_sort(colors, std::greater<>(), &Swatch::share);
    return colors;
}

QString documentText(Poppler::Document& document)
{
    QStringList pages;
    qsizetype length = 0;
    for (int index = 0; index < document.numPages() && length < kMostText; ++index) {
        const std::unique_ptr<Poppler::Page> page = document.page(index);
        pages.append(page ? page->text(QRectF()) : QString());
        length += pages.last().size();
    }
    return pages.join(u'\n');
}

// The text of a PDF opened again: a Poppler document is read by one thread
// at a time, and its pages' text takes nearly half as long as drawing them.
QString documentText(const QUrl& file)
{
    const std::unique_ptr<DocumentConvert::PdfSource> source = openPdf(file);
    return source ? documentText(source->document()) : QString();
}

Sample pdfSample(const QUrl& file, Poppler::Document& document, const VisualReaders& readers)
{
    // The painted colours are read by the PDF colour helper, a program of its
    // own, and the text by a second reading of the file: both run while the
    // pages are drawn here, each on a thread of its own so it never waits
    // for a place in a pool this work may fill.
    std::future<std::optional<DocumentColor>> painted =
        std::async(std::launch::async, [file] { return DocumentColor::analyze(file); });
    std::future<QString> text = std::async(std::launch::async, [file] { return documentText(file); });
    Sample sample;
    sample.colors = averagedSwatches(document, readers);
    sample.fonts = PdfFontNames::baseFonts(file);
    sample.kind = u"PDF"_s;
    sample.text = text.get();
    sample.vector = painted.get();
    return sample;
}

std::optional<Sample> visualSample(const QUrl& file, const VisualReaders& readers, const PlaceholderTest& placeholder)
{
    if (!readers.canAnalyze(file))
        return std::nullopt;
    Seen seen;
    try {
        if (isPlaceholder(placeholder, file))
            seen = readers.analyzePlaceholder(file);
        else if (readers.isVideo(file))
            seen = readers.analyzeVideo(file);
        else
            seen = readers.analyzeImage(file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    Sample sample;
    sample.kind = seen.duration ? u"video"_s : u"image"_s;
    sample.text = seen.text;
    sample.colors = seen.colors;
    sample.images = {Picture{file, {}, {}}};
    return sample;
}

} // namespace

namespace {

QString lowerSuffix(const QUrl& file)
{
    return QFileInfo(file.path()).suffix().toLower();
}

bool isPdfName(const QString& extension)
{
    return extension == u"pdf"_s || extension == u"ai"_s;
}

bool isOfficeName(const QString& extension)
{
    return extension == u"pptx"_s || extension == u"docx"_s || extension == u"xlsx"_s;
}

} // namespace

bool isVisualFile(const QUrl& file)
{
    const QString extension = lowerSuffix(file);
    return !isPdfName(extension) && !isOfficeName(extension);
}

std::optional<Sample> sample(const QUrl& file, const VisualReaders& readers, const PlaceholderTest& placeholder)
{
    const QString extension = lowerSuffix(file);
    if (isPdfName(extension)) {
        if (const std::unique_ptr<DocumentConvert::PdfSource> source = openPdf(file))
            return pdfSample(file, source->document(), readers);
        if (extension == u"ai"_s)
            return std::nullopt;
    }
    if (isOfficeName(extension))
        return officeSample(file, extension.toUpper());
    return visualSample(file, readers, placeholder);
}

} // namespace tarnwick::BrandCheck
