/*
 * Builds a VisualAsset in steps: fileRecord stats the file, a decoder, page renderer or thumbnail
 * lookup supplies pixels, and classify, recognizeText and swatches fill in labels, text and
 * colours. An image may go through two sizes, a small one for labels and colours and a larger one
 * for text. A PDF's own text layer comes before recognition. Failures to read or decode leave as
 * exceptions, so a caller never gets a half-filled record, and no state is kept between calls.
 */
#include "search/visual/PictureAnalysis.h"

#include "media/images/ExifFacts.h"
#include "media/images/PixelPrep.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/thumbnails/CachedThumbnail.h"
#include "search/index/VisualIndex.h"
#include "search/visual/VisualAnalysis.h"
#include "search/visual/VisualAnalysisFailure.h"

#include <poppler-qt6.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tarnwick::VisualAnalysis {
namespace {

// The PDF and SVG drawing that text is recognised on when a document has no
// text layer to read: the recogniser needs letters of a dozen pixels.
constexpr int kDocumentRecognitionSide = TextRecognition::kPageEdge;

QString fileName(const QUrl& file)
{
    const QByteArray path = nativePath(file);
    // Without a slash lastIndexOf gives -1, so the slice starts at 0 and the whole path is shown.
    return displayText(QByteArrayView(path).sliced(path.lastIndexOf('/') + 1));
}

[[noreturn]] void corrupt(const QUrl& file)
{
    throw Failure(Failure::Reason::corruptFile, file);
}

// The labels, text and colours of a picture, text read on `forText`.
void describe(VisualAsset& asset, const QImage& sample, const QImage& forText, const Services& services)
{
    const QImage flat = PixelPrep::flattenedIfTransparent(sample);
    // The classifier is dereferenced here without a check, so Services must hold a non-null one.
    asset.labels = classify(flat, *services.classifier);
    asset.text = recognizeText(PixelPrep::flattenedIfTransparent(forText));
    // Colours come from the unflattened sample: swatches skips transparent pixels by their alpha,
    // whereas after flattening the background would be counted as a colour of the picture.
    asset.colors = swatches(sample, 5);
}

} // namespace

VisualAsset fileRecord(const QUrl& file)
{
    const QByteArray path = nativePath(file);
    struct statx status {};
    // Flags of 0 make statx follow symbolic links, so time and size belong to the target.
    if (::statx(AT_FDCWD, path.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) {
        // Saved at once, because building the message below may make calls that overwrite errno.
        const int code = errno;
        throw PosixError(code, localized(QStringLiteral("“%1” couldn’t be read: %2."))
                                   .arg(fileName(file), errorReason(code)));
    }
    VisualAsset asset;
    asset.path = VisualIndex::indexPath(file);
    // Whole seconds plus nanoseconds as a fraction: 10 s and 500000000 ns give 10.5.
    asset.mtime = double(status.stx_mtime.tv_sec) + double(status.stx_mtime.tv_nsec) / 1e9;
    asset.size = qint64(status.stx_size);
    // The kernel sets this bit when the file system supplied a birth time; without it stx_btime
    // holds no usable value and `created` stays as it was.
    if (status.stx_mask & STATX_BTIME)
        asset.created = double(status.stx_btime.tv_sec) + double(status.stx_btime.tv_nsec) / 1e9;
    return asset;
}

VisualAsset analyzeImage(const QUrl& file, const Services& services)
{
    if (documentExtensions().contains(lowerExtension(file)))
        return analyzeDocument(file, services);
    VisualAsset asset = fileRecord(file);
    const std::optional<DecodedPicture> decoded = decodePicture(file, kRecognitionSide);
    if (!decoded)
        corrupt(file);
    // The record takes the size from `shown`, since `picture` may have been scaled down to
    // kRecognitionSide.
    asset.width = decoded->shown.width();
    asset.height = decoded->shown.height();
    // A readable EXIF date replaces the file's creation time, which copying a file can reset. With
    // a missing or malformed date the value from fileRecord stays.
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
    // The size of a document is in points, rounded to whole ones: a page of 595.28 × 841.89 is
    // recorded as 595 × 842.
    asset.width = int(std::lround(rendering->points.width()));
    asset.height = int(std::lround(rendering->points.height()));
    const QImage flat = PixelPrep::flattenedIfTransparent(rendering->picture);
    asset.labels = classify(flat, *services.classifier);
    asset.colors = swatches(rendering->picture, 5);
    if (lowerExtension(file) == u"pdf")
        asset.text = pdfTextBoxes(file, kPdfLines);
    // Reached with no text for an SVG, for a scanned PDF and for the documents pdfTextBoxes
    // declines. The second, larger drawing is made just for these, and if it fails the small one
    // already in hand is read instead.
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
    // Width alone decides: a 200 × 512 thumbnail keeps its text empty, while a 512 × 200 one is
    // read.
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
    // Guards the divisions below against an empty picture.
    if (size.width() < 1 || size.height() < 1)
        return kept;
    const double width = size.width();
    const double height = size.height();
    for (const TextRecognition::Line& line : lines) {
        if (!TextRecognition::isConfident(line))
            continue;
        const QRect& box = line.box;
        // QRect::bottom() is top + height - 1, hence the + 1 to reach the lower edge. In a 1000 ×
        // 500 picture a box at left 100, top 50, 200 wide and 20 high has bottom 69, giving x 0.1,
        // y 1 - 70 / 500 = 0.86, width 0.2 and height 0.04.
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
    // Compared as float so that a confidence of exactly 0.1 is kept: as a double it lies slightly
    // below 0.1f and would be dropped.
    labels.removeIf([](const VisualAsset::Label& label) { return float(label.confidence) < 0.1f; });
    std::stable_sort(labels.begin(), labels.end(),
                     [](const VisualAsset::Label& a, const VisualAsset::Label& b) { return a.confidence > b.confidence; });
    // QList::first(n) requires n to be no larger than the list, hence the minimum.
    return labels.first(std::min<qsizetype>(labels.size(), kMostLabels));
}

QList<VisualAsset::TextBox> pdfTextBoxes(const QUrl& pdf, int maxLines)
{
    const std::optional<PictureReading::OpenPdf> document = PictureReading::openPdf(pdf);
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
    // Points into `words`, which owns the boxes and outlives the loop.
    const Poppler::TextBox* previous = nullptr;
    QString text;
    QRectF box;
    const auto close = [&] {
        const QString trimmed = text.trimmed();
        // QRectF::bottom() is already the lower edge, so no + 1 is needed here. Page coordinates
        // run downwards from the top: a bottom of 200 on a page 800 high gives y 0.75.
        if (!trimmed.isEmpty())
            lines.append({trimmed, box.left() / bounds.width(), 1 - box.bottom() / bounds.height(),
                          box.width() / bounds.width(), box.height() / bounds.height(), std::nullopt});
    };
    for (const std::unique_ptr<Poppler::TextBox>& word : words) {
        // A line goes on only while the word just read links to this one; otherwise the open line
        // is closed and a new one begins.
        if (!previous || previous->nextWord() != word.get()) {
            if (previous)
                close();
            // Blank lines count towards the limit too, though close() does not append them.
            if (++counted > maxLines) {
                // The last line was closed just above; clearing `previous` keeps the call after
                // the loop from appending it twice.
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
    // The last line has no following word to close it. A page without words leaves `previous` null
    // and gives an empty list.
    if (previous)
        close();
    return lines;
}

std::optional<QImage> quickLookThumbnail(const QUrl& file, int side)
{
    return CachedThumbnail::lookUp(file, side);
}

} // namespace tarnwick::VisualAnalysis
