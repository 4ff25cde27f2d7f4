#include "search/files/PlainText.h"

#include <QStringDecoder>

namespace tarnwick {

std::optional<QString> plainText(QByteArrayView data)
{
    if (data.isEmpty())
        return std::nullopt;
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        // The mark tells the byte order and is no part of the text; half a
        // unit at the end is text that does not decode.
        if (data.size() % 2 != 0)
            return std::nullopt;
        QStringDecoder decoder(data.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        QString text = decoder.decode(data.sliced(2));
        if (decoder.hasError())
            return std::nullopt;
        return text;
    }
    if (data.first(std::min(data.size(), kBinaryProbeBytes)).contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(data);
}

} // namespace tarnwick
