/*
 * Writes an EPS file in three parts: an ASCII header, the pixels as raw RGB bytes, and a trailer.
 * `epsData` turns pixels and dpi into a page size in points, prints it through `pointText` and
 * filters the title through `plainTitle`. The order is fixed, because the image operator reads its
 * data from the file right after the "beginimage" line.
 */
#include "media/formats/EPSPreview.h"

#include <QTextBoundaryFinder>

#include <cmath>

namespace tarnwick::EPSPreview {
namespace {

// A title goes onto one comment line as it stands: only single ASCII
// characters survive, never a line break, and nothing needs escaping.
QString plainTitle(const QString& title)
{
    QString kept;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
    qsizetype start = 0;
    // Stepping by grapheme drops an "e" with a combining accent whole instead of leaving a bare
    // "e". The finder returns -1 past the end, which stops the loop.
    for (qsizetype end = finder.toNextBoundary(); end >= 0; end = finder.toNextBoundary()) {
        const QStringView character = QStringView(title).sliced(start, end - start);
        start = end;
        if (character.size() != 1)
            continue;
        const char16_t code = character.front().unicode();
        if (code < 0x80 && code != '\n' && code != '\v' && code != '\f' && code != '\r')
            kept += character;
    }
    return kept;
}

} // namespace

QString pointText(double points)
{
    const double whole = std::round(points);
    if (points == whole)
        return QString::number(qint64(whole));
    return QString::number(points, 'f', 3);
}

QByteArray epsData(int width, int height, std::span<const std::uint32_t> pixels, const QString& title, double dpi)
{
    // A NaN fails the comparison too and gives 72.
    const double resolution = dpi > 0 ? dpi : 72;
    const double pageWidth = width * 72.0 / resolution;
    const double pageHeight = height * 72.0 / resolution;
    const QString w = QString::number(width);
    const QString h = QString::number(height);
    // 101 pixels at 300 dpi are 24.24 points: the bounding box rounds up to 25 so that it covers
    // the picture, and the high-resolution one says 24.240. The negative height in the matrix is
    // needed because rows come from the top while PostScript's y axis points up.
    const QString header =
        QStringLiteral("%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Tarnwick\n%%Title: ") + plainTitle(title)
        + QStringLiteral("\n%%BoundingBox: 0 0 ") + QString::number(qint64(std::ceil(pageWidth))) + ' '
        + QString::number(qint64(std::ceil(pageHeight))) + QStringLiteral("\n%%HiResBoundingBox: 0 0 ")
        + pointText(pageWidth) + ' ' + pointText(pageHeight)
        + QStringLiteral("\n%%LanguageLevel: 2\n%%DocumentData: Binary\n%%Pages: 1\n%%EndComments\n%ImageData: ") + w
        + ' ' + h + QStringLiteral(" 8 3 0 1 1 \"beginimage\"\n%%BeginProlog\n/beginimage /image load def\n"
                                   "%%EndProlog\n%%Page: 1 1\ngsave\n")
        + pointText(pageWidth) + ' ' + pointText(pageHeight)
        + QStringLiteral(" scale\n/DeviceRGB setcolorspace\n<< /ImageType 1 /Width ") + w + QStringLiteral(" /Height ")
        + h + QStringLiteral(" /BitsPerComponent 8\n/Decode [0 1 0 1 0 1] /ImageMatrix [") + w
        + QStringLiteral(" 0 0 -") + h + QStringLiteral(" 0 ") + h
        + QStringLiteral("]\n/DataSource currentfile >>\nbeginimage\n");
    static constexpr QByteArrayView kTrailer = "\ngrestore\nshowpage\n%%Trailer\n%%EOF\n";

    // Nothing is lost here, since `plainTitle` left only ASCII.
    QByteArray file = header.toLatin1();
    file.reserve(file.size() + qsizetype(pixels.size()) * 3 + kTrailer.size());
    for (const std::uint32_t word : pixels) {
        // Each cast keeps the low byte, so 0xFF102030 is written as 10 20 30.
        file.append(char(word >> 16));
        file.append(char(word >> 8));
        file.append(char(word));
    }
    file.append(kTrailer);
    return file;
}

} // namespace tarnwick::EPSPreview
