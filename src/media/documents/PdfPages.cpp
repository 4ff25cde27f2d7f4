/*
 * Asks the decoding helper for a PDF's texts or for one page's picture and decodes its answer,
 * JSON or PNG; a helper that gives no answer and an answer that doesn't decode both end as none.
 */
#include "media/documents/PdfPages.h"

#include "platform/files/NativePath.h"
#include "platform/thumbnails/DecodingHelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarnwick::PdfPages {

std::optional<QStringList> texts(const QUrl& pdf)
{
    const std::optional<QByteArray> answer =
        DecodingHelper::run({QStringLiteral("facts"), QStringLiteral("pdftext"), QStringLiteral("--"), localPath(pdf)});
    if (!answer)
        return std::nullopt;
    // Bytes that are no JSON object give an undefined value here, so the one array test covers
    // them as well.
    const QJsonValue pages = QJsonDocument::fromJson(*answer).object().value(QStringLiteral("pages"));
    if (!pages.isArray())
        return std::nullopt;
    QStringList texts;
    // An entry that is no string becomes empty text instead of being dropped, so list positions
    // still match page positions.
    for (const QJsonValue& page : pages.toArray())
        texts.append(page.toString());
    return texts;
}

std::optional<QImage> picture(const QUrl& pdf, int index, int edge)
{
    const std::optional<QByteArray> png = DecodingHelper::run(
        {QStringLiteral("page"), QString::number(edge), QString::number(index), QStringLiteral("--"), localPath(pdf)});
    if (!png)
        return std::nullopt;
    QImage image = QImage::fromData(*png, "PNG");
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace tarnwick::PdfPages
