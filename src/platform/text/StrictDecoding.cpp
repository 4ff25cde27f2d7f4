/*
 * Converts text through ICU with substitution turned off. Each call opens its own converter
 * through strictConverter, sizes a buffer for the longest result, converts in one go and cuts the
 * buffer to the length written. A failure at any of these steps comes back as nullopt, while empty
 * input gives an empty result.
 */
#include "platform/text/StrictDecoding.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>

namespace tarnwick {
namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter strictConverter(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return nullptr;
    // ICU's default callbacks put in a substitute character; STOP turns that into an error. Calls
    // given a failed status do nothing, so one check after both is enough.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

} // namespace

std::optional<QString> strictlyDecoded(QByteArrayView bytes, const char* converterName)
{
    const Converter converter = strictConverter(converterName);
    if (!converter || bytes.size() > INT32_MAX)
        return std::nullopt;
    // No encoding makes more UTF-16 units than it has bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<char16_t*>(text.data()),
                                         int32_t(text.size()), bytes.data(), int32_t(bytes.size()), &status);
    // A result that fills the buffer exactly only raises a "not terminated" warning, which
    // U_FAILURE does not count.
    if (U_FAILURE(status))
        return std::nullopt;
    text.truncate(length);
    return text;
}

std::optional<QString> strictlyDecodedCodePage(QByteArrayView bytes, const char* converterName)
{
    std::optional<QString> text = strictlyDecoded(bytes, converterName);
    // In windows-1252, byte 0x80 gives U+20AC and passes, but the undefined 0x81 gives U+0081 and
    // is refused.
    if (text && std::any_of(text->cbegin(), text->cend(), [](QChar c) { return c >= u'\x80' && c <= u'\x9f'; }))
        return std::nullopt;
    return text;
}

std::optional<QByteArray> strictlyEncoded(QStringView text, const char* converterName)
{
    const Converter converter = strictConverter(converterName);
    if (!converter || text.size() > INT32_MAX / 4)
        return std::nullopt;
    // Worst case per UTF-16 unit: for UTF-8 that is 3 bytes, so 10 units reserve 30.
    QByteArray bytes(text.size() * ucnv_getMaxCharSize(converter.get()), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter.get(), bytes.data(), int32_t(bytes.size()), text.utf16(),
                                           int32_t(text.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    bytes.truncate(length);
    return bytes;
}

} // namespace tarnwick
