/*
 * Turns what a workbook stores for a cell into the text shown for it. dateKind classifies a number
 * format and finiteNumber parses stored digits; with both answers a caller can take dateText for a
 * date or time and numberText for the rest, while columnIndex decodes cell references. The
 * functions keep no state between calls beyond two constants and one compiled pattern, so they
 * need no order among themselves.
 */
#include "files/sheets/CellValues.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

using namespace Qt::StringLiterals;

namespace tarnwick::SpreadsheetConvert {
namespace {

// Seconds from 1970-01-01 UTC back to day 0 of each system: 25,569 days of 86,400 seconds for
// 1899-12-30, 24,107 days for 1904-01-01.
constexpr qint64 kEpoch1900 = -2'209'161'600;
constexpr qint64 kEpoch1904 = -2'082'844'800;

} // namespace

std::optional<double> finiteNumber(const QString& text)
{
    // A number is a few dozen ASCII characters; anything else, or longer,
    // is none.
    char bytes[64];
    // A text of exactly 64 characters still fits, since from_chars works up to an end pointer and
    // needs no terminating zero.
    if (text.isEmpty() || text.size() > qsizetype(sizeof bytes))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0 || c > 0x7F)
            return std::nullopt;
        bytes[i] = char(c);
    }
    const char* first = bytes;
    const char* last = first + text.size();
    // from_chars refuses a plus sign that strtod takes, and nothing else
    // of what it takes is missing here but hexadecimal, which no workbook
    // stores.
    if (*first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+')
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The end check refuses digits with something after them, such as "12 kg"; isfinite refuses
    // "inf" and "nan", which from_chars itself accepts.
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<DateKind> dateKind(int numFmtId, const std::optional<QString>& code)
{
    if (numFmtId >= 14 && numFmtId <= 17)
        return DateKind::date;
    if ((numFmtId >= 18 && numFmtId <= 21) || (numFmtId >= 45 && numFmtId <= 47))
        return DateKind::time;
    if (numFmtId == 22)
        return DateKind::dateTime;
    if (numFmtId < 164 || !code)
        return std::nullopt;
    // Quoted literals, bracketed colours and conditions and escaped
    // characters show letters that are no date or time part.
    static const QRegularExpression literals(uR"re("[^"]*"|\[[^\]]*\]|\\.)re"_s);
    const QString letters = QString(*code).remove(literals).toLower();
    const bool hours = letters.contains(u'h');
    const bool seconds = letters.contains(u's');
    // The letter m means month or minute, so it counts as a date only when neither h nor s is
    // there: "mmm" is a date, "mm:ss" a time.
    const bool date = letters.contains(u'y') || letters.contains(u'd') || (letters.contains(u'm') && !hours && !seconds);
    const bool time = hours || seconds;
    if (date && time)
        return DateKind::dateTime;
    if (date)
        return DateKind::date;
    if (time)
        return DateKind::time;
    return std::nullopt;
}

int columnIndex(QStringView reference)
{
    qint64 number = 0;
    for (const QChar c : reference) {
        const char16_t u = c.unicode();
        int letter = 0;
        if (u >= u'A' && u <= u'Z')
            letter = u - u'A' + 1;
        else if (u >= u'a' && u <= u'z')
            letter = u - u'a' + 1;
        else
            break;
        // For "BA" this gives 2, then 2 * 26 + 1 = 53, so column 52. The cap is one above INT_MAX
        // so that the final subtraction lands on INT_MAX, and it keeps the product far from 64-bit
        // overflow.
        number = std::min<qint64>(number * 26 + letter, qint64(INT_MAX) + 1);
    }
    return number == 0 ? 0 : int(number - 1);
}

QString numberText(const QString& value)
{
    const std::optional<double> number = finiteNumber(value);
    if (!number)
        return value;
    const double v = *number;
    // Below 1e15 the cast to qint64 is exact, and a stored "-0" comes out as "0".
    if (v == std::round(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    // As "%.15g" writes it in the C locale, whatever locale the program
    // runs in.
    char buffer[32];
    // Fifteen digits drop binary noise: 0.30000000000000004 becomes 0.3. The longest such text,
    // with sign, point and exponent, stays under 32 characters, so the error code is not looked
    // at.
    char* end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15).ptr;
    const std::string_view written(buffer, size_t(end - buffer));
    if (written.find('e') == std::string_view::npos && written.find('.') != std::string_view::npos) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
    }
    return QString::fromLatin1(buffer, end - buffer);
}

QString dateText(double serial, DateKind kind, bool date1904)
{
    // Rounding to whole seconds comes before the split into date and time, so a fraction just
    // short of a second can't show one too few. In the 1900 system 45000.5 becomes 2023-03-15
    // 12:00:00.
    const qint64 seconds = qint64(std::round(serial * 86400.0)) + (date1904 ? kEpoch1904 : kEpoch1900);
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    switch (kind) {
    case DateKind::date:
        return instant.toString(u"yyyy-MM-dd"_s);
    case DateKind::time:
        return instant.toString(u"HH:mm:ss"_s);
    case DateKind::dateTime:
        return instant.toString(serial == std::round(serial) ? u"yyyy-MM-dd"_s : u"yyyy-MM-dd HH:mm:ss"_s);
    }
    return {};
}

} // namespace tarnwick::SpreadsheetConvert
