#pragma once

#include "media/documents/color/DocumentColor.h"
#include "support/PdfPages.h"

#include <QByteArray>
#include <QList>

namespace tarnwick::test {

// A colour record with only its uses: CMYK keys, RGB hexes, spot names.
inline DocumentColor painted(QMap<QString, qint64> cmyk, QMap<QString, qint64> rgb = {},
                             QMap<QString, qint64> spot = {})
{
    DocumentColor color;
    color.cmykUses = std::move(cmyk);
    color.rgbUses = std::move(rgb);
    color.spotUses = std::move(spot);
    return color;
}

// The separation of a spot colour, its name as the PDF writes it
// ("PANTONE#20186#20C"), as the resource /S0.
inline QByteArray spotResources(const QByteArray& writtenName)
{
    return "<< /ColorSpace << /S0 [/Separation /" + writtenName + " /DeviceCMYK null] >> >>";
}

// A PDF of 200 × 200 point pages, each painting with its content stream
// ("0 1 0.8 0 k 0 0 50 50 re f") under `resources`.
inline QByteArray colourPdf(const QList<QByteArray>& contents, const QByteArray& resources = "<< >>")
{
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", {}};
    QByteArray kids;
    for (const QByteArray& content : contents) {
        const int page = int(objects.size()) + 1;
        kids += QByteArray::number(page) + " 0 R ";
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources " + resources
                       + " /Contents " + QByteArray::number(page + 1) + " 0 R >>");
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content
                       + "\nendstream");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(contents.size()) + " >>";
    return handWrittenPdf(objects);
}

} // namespace tarnwick::test
