/*
 * Turns a share's status and byte counts into the short strings of the running card.
 * shareAmountText picks one unit from the total and has shareNumber print both figures in it, so
 * they can be compared at a glance.
 */
#include "ui/shelf/ShareTexts.h"

#include <QStringList>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::ShareTexts {

QString shareCaption(const QString& status)
{
    const QStringList words = status.split(u' ', Qt::SkipEmptyParts);
    QString word = words.isEmpty() ? QString() : words.first();
    const auto trimmed = [](QChar character) { return character == u'…' || character == u'.'; };
    // A status of "…" alone is stripped to an empty word, matches no case below and ends as
    // "Preparing".
    while (!word.isEmpty() && trimmed(word.front()))
        word.remove(0, 1);
    while (!word.isEmpty() && trimmed(word.back()))
        word.chop(1);
    if (word == u"Copying"_s)
        return u"Copying"_s;
    if (word == u"Uploading"_s || word == u"Uploaded"_s || word == u"Úschovna"_s)
        return u"Uploading"_s;
    if (word == u"Packing"_s)
        return u"Packing"_s;
    if (word == u"Making"_s)
        return u"Making link"_s;
    if (word == u"Connecting"_s)
        return u"Connecting"_s;
    return u"Preparing"_s;
}

std::pair<QString, QString> shareAmountText(qint64 sent, qint64 total)
{
    static constexpr std::array<std::pair<qint64, const char*>, 3> units{{
        {1'000'000'000, "GB"},
        {1'000'000, "MB"},
        {1'000, "KB"},
    }};
    qint64 divisor = 1;
    QString unit = u"B"_s;
    // Units run from large to small and the first one the total reaches wins: 4,200,000 of
    // 25,000,000 stops at MB and gives "4.2" and " / 25 MB".
    for (const auto& [size, name] : units) {
        if (size <= total) {
            divisor = size;
            unit = QString::fromLatin1(name);
            break;
        }
    }
    return {shareNumber(std::min(sent, total), divisor), u" / "_s + shareNumber(total, divisor) + u' ' + unit};
}

QString shareNumber(qint64 number, qint64 divisor)
{
    const double quotient = double(number) / double(divisor);
    if (divisor > 1 && quotient < 10)
        return QString::asprintf("%.1f", quotient);
    return QString::number(qint64(std::round(quotient)));
}

} // namespace tarnwick::ShareTexts
