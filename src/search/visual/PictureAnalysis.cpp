#include "search/visual/PictureAnalysis.h"

#include "media/documents/PdfPages.h"
#include "media/images/ExifFacts.h"
#include "media/images/HeifImages.h"
#include "media/images/ImageConvert.h"
#include "media/images/ImageConvertPictures.h"
#include "media/images/PixelPrep.h"
#include "platform/PosixError.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"
#include "platform/thumbnails/CachedThumbnail.h"
#include "search/index/VisualIndex.h"
#include "search/visual/VisualAnalysis.h"
#include "search/visual/VisualAnalysisFailure.h"

#include <QImageReader>
#include <QSvgRenderer>

#include <poppler-qt6.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tarnwick::VisualAnalysis {
namespace {

// Megabytes Qt may allocate for one picture. A format that cannot scale
// while reading (PNG) is decoded whole first, so this bounds the largest
// such picture analysed; JPEG is decoded straight at the smaller size.
constexpr int kAllocationLimit = 512;
// The largest HEIF or SVG file read whole for analysis.
constexpr qint64 kMostDocumentBytes = qint64(256) << 20;
// The PDF and SVG drawing that text is recognised on when a document has no
// text layer to read: the recogniser needs letters of a dozen pixels.
constexpr int kDocumentRecognitionSide = TextRecognition::kPageEdge;

QString fileName(const QUrl& file)
{
    const QByteArray path = nativePath(file);
    return displayText(QByteArrayView(path).sliced(path.lastIndexOf('/') + 1));
}

[[noreturn]] void corrupt(const QUrl& file)
{
    throw Failure(Failure::Reason::corruptFile, file);
}

// Read whole (only when regular) before libheif sees it, as libheif would
// open a pipe and wait.
std::optional<DecodedPicture> decodeHeif(const QByteArray& path, int maxSide)
{
    const WholeFile content = readWholeFile(path, kMostDocumentBytes);
    if (content.error != 0)
        return std::nullopt;
    std::optional<QImage> picture = HeifImages::decode(content.content);
    if (!picture || picture->isNull())
        return std::nullopt;
    // libheif gives the primary picture upright at its full size.
    const QSize shown = picture->size();
    return DecodedPicture{PixelPrep::downscaled(*picture, maxSide), shown};
}

// The labels, text and colours of a picture, text read on `forText`.
void describe(VisualAsset& asset, const QImage& sample, const QImage& forText, const Services& services)
{
    const QImage flat = PixelPrep::flattenedIfTransparent(sample);
    asset.labels = classify(flat, *services.classifier);
    asset.text = recognizeText(PixelPrep::flattenedIfTransparent(forText));
    asset.colors = swatches(sample, 5);
}

// A PDF opened on its file, which the library reads as it goes, so the
// file lives as long as the document (declared first, it is closed last).
struct OpenPdf {
    std::unique_ptr<QFile> file;
    std::unique_ptr<Poppler::Document> document;
};

std::optional<OpenPdf> openPdf(const QUrl& pdf)
{
    // A damaged document is answered with nothing; the library's own
    // complaints about it would only fill the log of an indexing pass.
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
        return true;
    }();
    Q_UNUSED(quiet);
    OpenPdf open{std::make_unique<QFile>(), nullptr};
    if (openRegularFile(*open.file, nativePath(pdf)) != ContentOpen::opened)
        return std::nullopt;
    open.document = Poppler::Document::load(open.file.get());
    if (!open.document || open.document->isLocked() || open.document->numPages() < 1)
        return std::nullopt;
    return open;
}

std::optional<Rendering> renderSvg(const QUrl& file, int maxSide)
{
    const WholeFile content = readWholeFile(nativePath(file), kMostDocumentBytes);
    if (content.error != 0)
        return std::nullopt;
    const QSizeF points = QSvgRenderer(content.content).defaultSize();
    if (points.width() <= 0 || points.height() <= 0)
        return std::nullopt;
    try {
        const QImage drawn = ImageConvert::rasterizeVector(content.content, fileName(file), maxSide);
        return Rendering{PixelPrep::downscaled(drawn, maxSide), points};
    } catch (const ImageConvert::ConvertError&) {
        return std::nullopt;
    }
}

std::optional<Rendering> renderPdf(const QUrl& file, int maxSide)
{
    const std::optional<OpenPdf> document = openPdf(file);
    if (!document)
        return std::nullopt;
    const std::unique_ptr<Poppler::Page> page = document->document->page(0);
    // The page's size as shown: a quarter turn swaps its sides.
    const QSizeF points = page ? page->pageSizeF() : QSizeF();
    if (points.width() < 1 || points.height() < 1)
        return std::nullopt;
    // Drawn by the decoding helper, so a page that crashes or hangs the
    // library costs only its own record.
    std::optional<QImage> picture = PdfPages::picture(file, 0, maxSide);
    if (!picture || picture->isNull())
        return std::nullopt;
    return Rendering{std::move(*picture), points};
}

} // namespace

VisualAsset fileRecord(const QUrl& file)
{
    const QByteArray path = nativePath(file);
    struct statx status {};
    if (::statx(AT_FDCWD, path.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) {
        const int code = errno;
        throw PosixError(code, localized(QStringLiteral("“%1” couldn’t be read: %2."))
                                   .arg(fileName(file), errorReason(code)));
    }
    VisualAsset asset;
    asset.path = VisualIndex::indexPath(file);
    asset.mtime = double(status.stx_mtime.tv_sec) + double(status.stx_mtime.tv_nsec) / 1e9;
    asset.size = qint64(status.stx_size);
    if (status.stx_mask & STATX_BTIME)
        asset.created = double(status.stx_btime.tv_sec) + double(status.stx_btime.tv_nsec) / 1e9;
    return asset;
}

std::optional<DecodedPicture> decodePicture(const QUrl& file, int maxSide)
{
    const QByteArray path = nativePath(file);
    const QString extension = lowerExtension(file);
    if (extension == u"heic" || extension == u"heif" || extension == u"avif")
        return decodeHeif(path, maxSide);
    QFile content;
    if (openRegularFile(content, path) != ContentOpen::opened)
        return std::nullopt;
    QImageReader reader(&content);
    reader.setAllocationLimit(kAllocationLimit);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid())
        return std::nullopt;
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    if (const int longer = std::max(stored.width(), stored.height()); longer > maxSide) {
        const double factor = double(maxSide) / longer;
        reader.setScaledSize({std::max(1, int(std::lround(stored.width() * factor))),
                              std::max(1, int(std::lround(stored.height() * factor)))});
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return std::nullopt;
    return DecodedPicture{std::move(picture), turned ? stored.transposed() : stored};
}

VisualAsset analyzeImage(const QUrl& file, const Services& services)
{
    if (documentExtensions().contains(lowerExtension(file)))
        return analyzeDocument(file, services);
    VisualAsset asset = fileRecord(file);
    const std::optional<DecodedPicture> decoded = decodePicture(file);
    if (!decoded)
        corrupt(file);
    asset.width = decoded->shown.width();
    asset.height = decoded->shown.height();
    if (const std::optional<QString> taken = ExifFacts::read(nativePath(file)).dateTimeOriginal) {
        if (const std::optional<double> moment = exifDate(*taken))
            asset.created = moment;
    }
    describe(asset, PixelPrep::downscaled(decoded->picture, kSampleSide), decoded->picture, services);
    return asset;
}

VisualAsset analyzeDocument(const QUrl& file, const Services& services)
{
    VisualAsset asset = fileRecord(file);
    const std::optional<Rendering> rendering = renderDocument(file, kSampleSide);
    if (!rendering)
        corrupt(file);
    asset.width = int(std::lround(rendering->points.width()));
    asset.height = int(std::lround(rendering->points.height()));
    const QImage flat = PixelPrep::flattenedIfTransparent(rendering->picture);
    asset.labels = classify(flat, *services.classifier);
    asset.colors = swatches(rendering->picture, 5);
    if (lowerExtension(file) == u"pdf")
        asset.text = pdfTextBoxes(file, kPdfLines);
    if (asset.text.isEmpty()) {
        const std::optional<Rendering> large = renderDocument(file, kDocumentRecognitionSide);
        asset.text = recognizeText(PixelPrep::flattenedIfTransparent(large ? large->picture : flat));
    }
    return asset;
}

VisualAsset analyzeThumbnail(const QUrl& file, const Services& services)
{
    VisualAsset asset = fileRecord(file);
    const std::optional<QImage> thumbnail = quickLookThumbnail(file, kThumbnailSide);
    if (!thumbnail)
        throw Failure(Failure::Reason::noSuchFile, file);
    const QImage flat = PixelPrep::flattenedIfTransparent(*thumbnail);
    if (flat.width() >= kNarrowestReadThumbnail)
        asset.text = recognizeText(flat);
    asset.labels = classify(flat, *services.classifier);
    asset.colors = swatches(*thumbnail, 5);
    asset.lowRes = true;
    return asset;
}

QList<VisualAsset::TextBox> recognizeText(const QImage& picture)
{
    return keptLines(TextRecognition::recognizeLines(picture), picture.size());
}

QList<VisualAsset::TextBox> keptLines(const QList<TextRecognition::Line>& lines, QSize size)
{
    QList<VisualAsset::TextBox> kept;
    if (size.width() < 1 || size.height() < 1)
        return kept;
    const double width = size.width();
    const double height = size.height();
    for (const TextRecognition::Line& line : lines) {
        // Compared in single precision, as the recogniser's own figure is.
        if (float(line.confidence) < 0.3f || line.text.isEmpty())
            continue;
        const QRect& box = line.box;
        kept.append({line.text, box.left() / width, 1 - (box.bottom() + 1) / height, box.width() / width,
                     box.height() / height, std::nullopt});
    }
    return kept;
}

QList<VisualAsset::Label> classify(const QImage& picture, const ImageClassifier& classifier)
{
    return keptLabels(classifier.classify(picture));
}

QList<VisualAsset::Label> keptLabels(QList<VisualAsset::Label> labels)
{
    labels.removeIf([](const VisualAsset::Label& label) { return float(label.confidence) < 0.1f; });
    std::stable_sort(labels.begin(), labels.end(),
                     [](const VisualAsset::Label& a, const VisualAsset::Label& b) { return a.confidence > b.confidence; });
    return labels.first(std::min<qsizetype>(labels.size(), kMostLabels));
}

QList<VisualAsset::TextBox> pdfTextBoxes(const QUrl& pdf, int maxLines)
{
    const std::optional<OpenPdf> document = openPdf(pdf);
    if (!document || maxLines < 1)
        return {};
    const std::unique_ptr<Poppler::Page> page = document->document->page(0);
    if (!page || page->orientation() != Poppler::Page::Portrait)
        return {};
    const QSizeF bounds = page->pageSizeF();
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return {};
    // Each word knows the next word of its line; a word no other word leads
    // to starts a line.
    const std::vector<std::unique_ptr<Poppler::TextBox>> words = page->textList();
    QList<VisualAsset::TextBox> lines;
    int counted = 0;
    const Poppler::TextBox* previous = nullptr;
    QString text;
    QRectF box;
    const auto close = [&] {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            lines.append({trimmed, box.left() / bounds.width(), 1 - box.bottom() / bounds.height(),
                          box.width() / bounds.width(), box.height() / bounds.height(), std::nullopt});
    };
    for (const std::unique_ptr<Poppler::TextBox>& word : words) {
        if (!previous || previous->nextWord() != word.get()) {
            if (previous)
                close();
            if (++counted > maxLines) {
                previous = nullptr;
                break;
            }
            text.clear();
            box = QRectF();
        } else if (previous->hasSpaceAfter()) {
            text += u' ';
        }
        text += word->text();
        box = box.isNull() ? word->boundingBox() : box.united(word->boundingBox());
        previous = word.get();
    }
    if (previous)
        close();
    return lines;
}

std::optional<Rendering> renderDocument(const QUrl& file, int maxSide)
{
    if (maxSide < 1)
        return std::nullopt;
    return lowerExtension(file) == u"svg" ? renderSvg(file, maxSide) : renderPdf(file, maxSide);
}

std::optional<QImage> quickLookThumbnail(const QUrl& file, int side)
{
    return CachedThumbnail::lookUp(file, side);
}

} // namespace tarnwick::VisualAnalysis
