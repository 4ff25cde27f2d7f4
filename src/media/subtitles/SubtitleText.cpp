#include "media/subtitles/SubtitleText.h"

#include "platform/text/StrictDecoding.h"

#include <QStringDecoder>

namespace tarnwick::SubtitleConvert {
namespace {

// Windows-1251 when more than half of the bytes that are letters in either
// code page (0xC0–0xFF, or ASCII 0x41–0x7A) lie in the high run.
const char* guessedCodePage(QByteArrayView bytes)
{
    qsizetype high = 0;
    qsizetype letters = 0;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0xC0)
            ++high;
        if (value >= 0xC0 || (value >= 0x41 && value <= 0x7A))
            ++letters;
    }
    return letters > 0 && double(high) / double(letters) > 0.5 ? "windows-1251" : "windows-1250";
}

} // namespace

std::optional<QString> decodeText(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return strictlyDecoded(bytes.sliced(2), bytes.front() == '\xFF' ? "UTF-16LE" : "UTF-16BE");

    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    if (std::optional<QString> decoded = strictlyDecodedCodePage(bytes, guessedCodePage(bytes)))
        return decoded;
    return QString::fromLatin1(bytes);
}

} // namespace tarnwick::SubtitleConvert
