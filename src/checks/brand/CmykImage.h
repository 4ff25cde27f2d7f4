#pragma once

#include "media/documents/color/DocumentColor.h"
#include "media/images/CmykPicture.h"
#include "platform/Error.h"

#include <QList>
#include <QUrl>

#include <optional>

// A still picture stored in CMYK reduced to its few main ink mixtures and
// described as a document's colour use, so a brand check can judge it like
// a one-page document whose process colours have known weights. The
// pictures are read by the decoding helper, outside the application
// (TIFF, JPEG and Photoshop files; media/images/CmykPicture.h). Blocking
// where a file is read: never on the main thread.
namespace tarnwick::BrandCheck::CmykImage {

// One main colour: four whole percentages C, M, Y, K and the share of the
// sampled pixels it stands for.
struct Swatch {
    QList<qint64> cmyk;
    double share = 0;

    friend bool operator==(const Swatch&, const Swatch&) = default;
};

// A CMYK picture that cannot be read; the sentence says why.
class ReadError : public Error {
public:
    using Error::Error;
};

// Whether the file's head declares CMYK pixels; false for a file that
// cannot be read or is no picture.
bool isCmyk(const QUrl& file);

// The file's CMYK inks area-averaged to at most 96 × 96 pixels (each side
// capped apart); none for a picture of another colour model. Throws
// ReadError for a CMYK picture that claims more pixels than can be read,
// whose data is damaged or breaks off, of a layout not read, or that the
// helper could not decode.
std::optional<CmykPicture> load(const QUrl& file);

// At most `limit` swatches, the largest share first: the picture sampled
// at most 96 × 96, each pixel binned by tens of percent per ink, the bins
// by count merged into the first earlier cluster whose means lie within
// 12 points on every ink.
QList<Swatch> swatches(const CmykPicture& picture, int limit);

// The colour use of a picture of these swatches: one CMYK page, each
// swatch of 3 % or more counted its share × 1000 times under its key.
DocumentColor documentColor(const QList<Swatch>& swatches);

} // namespace tarnwick::BrandCheck::CmykImage
