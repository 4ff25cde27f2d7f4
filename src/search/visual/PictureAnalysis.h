#pragma once

#include "media/documents/TextRecognition.h"
#include "media/images/PictureReading.h"
#include "media/video/ShotSource.h"
#include "search/visual/ImageClassifier.h"
#include "search/visual/VisualAsset.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QUrl>

#include <memory>
#include <optional>

// The analysis of one picture, PDF or SVG file, or of a file seen only
// through the desktop's cached thumbnail, into its visual record: the text
// read on it with the box of every line, the classifier's labels, its
// dominant colours, its size and its date. Blocking (decoding, recognition,
// one PDF page drawn by the decoding helper): worker threads only; several
// files may be analysed at once. Only regular files are read, pictures
// within an allocation limit and never beyond kRecognitionSide; failures
// are VisualAnalysis::Failure, and a file whose status cannot be read gives
// that PosixError.
namespace tarnwick::VisualAnalysis {

// What the analyses ask for labels and for a video's shots.
struct Services {
    std::shared_ptr<const ImageClassifier> classifier = ImageClassifier::system();
    std::shared_ptr<const ShotSource> shots = ShotSource::system();
};

// The long side of the picture labels and colours are measured on.
inline constexpr int kSampleSide = 768;
// The long side text is recognised at at most: larger pictures are decoded
// scaled down to it, as recognition time and memory grow with the pixels
// and screen text stays legible there.
inline constexpr int kRecognitionSide = 4096;
// The most labels a record keeps.
inline constexpr int kMostLabels = 40;
// The first lines of a PDF's first page that are read as text.
inline constexpr int kPdfLines = 300;
// The side of the cached thumbnail a placeholder is analysed from, and the
// narrowest flattened one text is still read from.
inline constexpr int kThumbnailSide = 512;
inline constexpr int kNarrowestReadThumbnail = 256;

// The record of the file's status alone: its index path (links followed),
// modification time, size and creation time (none when the file system
// keeps none). Throws PosixError when the status cannot be read.
VisualAsset fileRecord(const QUrl& file);

// A picture file decoded for analysis, and a PDF or SVG drawn for it.
using PictureReading::DecodedPicture;
using PictureReading::decodePicture;
using PictureReading::Rendering;
using PictureReading::renderDocument;

// A picture file (any file not named as a PDF or SVG; those go to
// analyzeDocument).
VisualAsset analyzeImage(const QUrl& file, const Services& services = {});
// A PDF (its first page) or SVG file.
VisualAsset analyzeDocument(const QUrl& file, const Services& services = {});
// A file from its cached thumbnail alone, for files whose content is not on
// this computer: no size, `lowRes` set; noSuchFile without a thumbnail.
VisualAsset analyzeThumbnail(const QUrl& file, const Services& services = {});

// The lines recognised in the picture, as normalised boxes with the origin
// at the lower left; never fails.
QList<VisualAsset::TextBox> recognizeText(const QImage& picture);
// The recogniser's lines of a picture of `size` pixels that are kept:
// confidence 0.3 or more, each box normalised to the picture with the
// origin at its lower-left corner.
QList<VisualAsset::TextBox> keptLines(const QList<TextRecognition::Line>& lines, QSize size);

// The classifier's labels of the picture that are kept; never fails.
QList<VisualAsset::Label> classify(const QImage& picture, const ImageClassifier& classifier);
// Labels of confidence 0.1 or more, most confident first (equal ones in
// their order), at most kMostLabels.
QList<VisualAsset::Label> keptLabels(QList<VisualAsset::Label> labels);

// The text lines of a PDF's first page, at most `maxLines` of them, boxes
// normalised to its crop box with the origin at the lower left; empty for
// a locked or unreadable document and for a turned first page, whose text
// is left to recognition.
QList<VisualAsset::TextBox> pdfTextBoxes(const QUrl& pdf, int maxLines);

// The desktop's cached thumbnail of the file, at most `side` pixels; the
// file itself is never read.
std::optional<QImage> quickLookThumbnail(const QUrl& file, int side);

} // namespace tarnwick::VisualAnalysis
