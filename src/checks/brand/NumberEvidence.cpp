#include "checks/brand/NumberEvidence.h"
#include "checks/preflight/PreflightNumbers.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/QuotedPattern.h"

#include <QStringList>

#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandAnalyzer {
namespace {

// The number as a 64-bit integer when it is one.
std::optional<qint64> integral(double number)
{
    const std::optional<qint64> whole = Preflight::wholeNumber(number);
    return whole && double(*whole) == number ? whole : std::nullopt;
}

// "%g" of the C locale: to_chars' general form at six digits is defined as
// that, and unlike snprintf it never takes a comma from the process locale.
QString general(double number)
{
    char digits[32];
    const std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, number, std::chars_format::general, 6);
    return QString::fromLatin1(digits, end.ptr - digits);
}

// The words a guide may write a small count in, by count from 1.
const QList<QStringList>& numberWords()
{
    static const QList<QStringList> words{
        {u"one"_s, u"a single"_s, u"один"_s, u"одна"_s, u"одну"_s, u"одной"_s, u"jeden"_s, u"jedna"_s, u"jedno"_s},
        {u"two"_s, u"два"_s, u"две"_s, u"dva"_s, u"dvě"_s},
        {u"three"_s, u"три"_s, u"tři"_s},
        {u"four"_s, u"четыре"_s, u"čtyři"_s},
        {u"five"_s, u"пять"_s, u"pět"_s},
    };
    return words;
}

} // namespace

QString numberText(double number)
{
    const std::optional<qint64> whole = integral(number);
    return whole ? QString::number(*whole) : general(number);
}

bool textMentions(double number, const QString& text)
{
    QStringList forms;
    const std::optional<qint64> whole = integral(number);
    if (whole) {
        forms.append(QString::number(*whole));
    } else if (std::isfinite(number) && number != std::trunc(number)) {
        const QString written = general(number);
        forms = {written, QString(written).replace(u'.', u',')};
    }
    for (const QString& form : forms) {
        if (IcuRegex(u"(?<![\\d.,])"_s + quotedPattern(form) + u"(?![\\d])"_s).matches(text))
            return true;
    }
    if (!whole || *whole < 1 || *whole > numberWords().size())
        return false;
    for (const QString& word : numberWords()[*whole - 1]) {
        if (IcuRegex(u"(?i)(?<!\\p{L})"_s + quotedPattern(word) + u"(?!\\p{L})"_s).matches(text))
            return true;
    }
    return false;
}

std::optional<double> confirmedNumber(const QJsonValue& value, const QString& text)
{
    if (!value.isDouble() || !(value.toDouble() > 0) || !textMentions(value.toDouble(), text))
        return std::nullopt;
    return value.toDouble();
}

} // namespace tarnwick::BrandAnalyzer
