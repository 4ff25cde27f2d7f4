/*
 * Formats an integer through an ICU decimal formatter opened for the default QLocale, after
 * overriding its separator and, where needed, its group size. Each failure falls back to the
 * ungrouped digits prepared first.
 */
#include "platform/text/GroupedCount.h"

#include <QLocale>

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <array>
#include <memory>

namespace tarnwick {

QString groupedCount(qint64 count)
{
    const QString plain = QString::number(count);
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray locale = QLocale().name().toLatin1();
    const std::unique_ptr<UNumberFormat, decltype(&unum_close)> format(
        unum_open(UNUM_DECIMAL, nullptr, 0, locale.constData(), nullptr, &status), &unum_close);
    if (U_FAILURE(status) || !format)
        return plain;
    const UChar narrowSpace = 0x202F;
    // A failure here stays in status and makes unum_formatInt64 do nothing, so the one check after
    // formatting covers both calls.
    unum_setSymbol(format.get(), UNUM_GROUPING_SEPARATOR_SYMBOL, &narrowSpace, 1, &status);
    unum_setAttribute(format.get(), UNUM_GROUPING_USED, 1);
    // The C locale's pattern groups nothing; counts are grouped in threes
    // there as in most languages.
    if (unum_getAttribute(format.get(), UNUM_GROUPING_SIZE) <= 0)
        unum_setAttribute(format.get(), UNUM_GROUPING_SIZE, 3);
    // In threes, 19 digits take 6 separators; with a sign that is 26 units.
    std::array<UChar, 64> text{};
    const int32_t length = unum_formatInt64(format.get(), count, text.data(), int32_t(text.size()), nullptr, &status);
    if (U_FAILURE(status) || length <= 0 || length > int32_t(text.size()))
        return plain;
    return QString(reinterpret_cast<const QChar*>(text.data()), length);
}

} // namespace tarnwick
