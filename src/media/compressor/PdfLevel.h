#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tarnwick::Compressor {

// The two ways a PDF is made lighter: its pictures recompressed with the
// text kept, or every page redrawn as one picture.
enum class PDFMethod { keepText, pagesAsImages };

// Both methods, in order.
const QList<PDFMethod>& allPDFMethods();
// "keepText" or "pagesAsImages".
QString rawValue(PDFMethod method);
// The method of a stored name; none for any other text.
std::optional<PDFMethod> pdfMethod(const QString& raw);

// One setting of the picture recompression: the JPEG quality (0…1), the
// longest side a picture may keep and the resolution pictures are
// resampled to (0: none). Both 0 keep every picture's pixel size.
struct PDFLevel {
    double quality = 0;
    int maxSide = 0;
    int resolution = 0;

    friend bool operator==(const PDFLevel&, const PDFLevel&) = default;

    // The six levels tried in order without Lock resolution, from
    // (0.85, 3000, 220) to (0.35, 800, 72).
    static const QList<PDFLevel>& ladder();
    // The seven tried with Lock resolution, pixel sizes kept, from 0.85 to
    // 0.20.
    static const QList<PDFLevel>& lockedLadder();
    // The level above the first of the ladder that a refinement may reach:
    // (0.95, 4000, 300), or (0.95, 0, 0) with Lock resolution.
    static PDFLevel above(bool lockResolution);
    // The level at fraction `t` from `a` (0) to `b` (1): the quality not
    // rounded, the sides and the resolution rounded, halves away from zero.
    static PDFLevel interpolated(const PDFLevel& a, const PDFLevel& b, double t);
};

} // namespace tarnwick::Compressor
