/*
 * Holds the fixed levels of the picture recompression, the blending between two of them, and the
 * stored names of the two methods. The order of a ladder matters, since reducePDF stops at the
 * first level that fits.
 */
#include "media/compressor/PdfLevel.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {

const QList<PDFMethod>& allPDFMethods()
{
    static const QList<PDFMethod> methods{PDFMethod::keepText, PDFMethod::pagesAsImages};
    return methods;
}

QString rawValue(PDFMethod method)
{
    return method == PDFMethod::keepText ? u"keepText"_s : u"pagesAsImages"_s;
}

// The match is exact, including upper and lower case.
std::optional<PDFMethod> pdfMethod(const QString& raw)
{
    for (const PDFMethod method : allPDFMethods())
        if (rawValue(method) == raw)
            return method;
    return std::nullopt;
}

const QList<PDFLevel>& PDFLevel::ladder()
{
    static const QList<PDFLevel> levels{{0.85, 3000, 220}, {0.75, 2400, 170}, {0.65, 1800, 144},
                                        {0.55, 1400, 120}, {0.45, 1100, 100}, {0.35, 800, 72}};
    return levels;
}

const QList<PDFLevel>& PDFLevel::lockedLadder()
{
    static const QList<PDFLevel> levels{{0.85, 0, 0}, {0.75, 0, 0}, {0.65, 0, 0}, {0.55, 0, 0},
                                        {0.45, 0, 0}, {0.35, 0, 0}, {0.20, 0, 0}};
    return levels;
}

PDFLevel PDFLevel::above(bool lockResolution)
{
    return lockResolution ? PDFLevel{0.95, 0, 0} : PDFLevel{0.95, 4000, 300};
}

// Halfway from (0.95, 4000, 300) to (0.85, 3000, 220) is (0.90, 3500, 260). Between two locked
// levels the zeros stay zero, so a blend still keeps pixel sizes.
PDFLevel PDFLevel::interpolated(const PDFLevel& a, const PDFLevel& b, double t)
{
    return {a.quality + (b.quality - a.quality) * t, int(std::round(a.maxSide + (b.maxSide - a.maxSide) * t)),
            int(std::round(a.resolution + (b.resolution - a.resolution) * t))};
}

} // namespace tarnwick::Compressor
