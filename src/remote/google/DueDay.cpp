/*
 * Reads, compares and words calendar days. The arithmetic and the label go through dateOf, which
 * turns the three stored numbers into a real date, so an overlong day counts the same everywhere.
 */
#include "remote/google/DueDay.h"

#include "platform/text/Localization.h"

#include <QLocale>


using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

// The date the day names, a day past the month's end rolling over.
std::optional<QDate> dateOf(const DueDay& due)
{
    // The range checks come before the casts to int below, which could otherwise change a large
    // value.
    constexpr qint64 kYears = 1'000'000; // far inside what QDate keeps
    if (due.year < -kYears || due.year > kYears || due.month < 1 || due.month > 12 || due.day < 1 || due.day > 31)
        return std::nullopt;
    const QDate first(int(due.year), int(due.month), 1);
    // QDate has no year 0, so "0000-01-01" passes fromRfc3339 but is no date here.
    if (!first.isValid())
        return std::nullopt;
    // 2024-02-31 is February 1 plus 30 days, which is March 2.
    return first.addDays(due.day - 1);
}

std::optional<qint64> digits(QStringView field, qsizetype length)
{
    if (field.size() != length)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : field) {
        // Only ASCII digits count; QChar::isDigit would also admit those of other scripts.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

std::optional<DueDay> DueDay::fromRfc3339(const QString& text)
{
    // A sign or a short field fails on the field count or length: "2024-3-05T" has a one-digit
    // month.
    const QList<QStringView> fields = QStringView(text).left(10).split(u'-');
    if (fields.size() != 3)
        return std::nullopt;
    const std::optional<qint64> year = digits(fields[0], 4);
    const std::optional<qint64> month = digits(fields[1], 2);
    const std::optional<qint64> day = digits(fields[2], 2);
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    return DueDay{*year, *month, *day};
}

DueDay DueDay::of(const QDateTime& moment, const QTimeZone& zone)
{
    const QDate date = moment.toTimeZone(zone).date();
    if (!date.isValid())
        return {};
    return {date.year(), date.month(), date.day()};
}

QDateTime DueDay::noon(const QTimeZone& zone) const
{
    const std::optional<QDate> date = dateOf(*this);
    if (!date)
        return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
    return QDateTime(*date, QTime(12, 0), zone);
}

qint64 DueDay::days(const DueDay& from, const DueDay& to)
{
    const std::optional<QDate> start = dateOf(from);
    const std::optional<QDate> end = dateOf(to);
    return start && end ? start->daysTo(*end) : 0;
}

QString DueDay::label(const DueDay& today, const QTimeZone& zone) const
{
    // Counting days rather than comparing fields makes January 1 "Tmrw" on December 31.
    switch (days(today, *this)) {
    case -1: return localized(u"Yest."_s);
    case 0: return localized(u"Today"_s);
    case 1: return localized(u"Tmrw"_s);
    default: break;
    }
    QString text = QLocale::c().toString(noon(zone).date(), u"MMM d"_s);
    // The stored year suffices, since December has 31 days and no rollover reaches the next year.
    // 2005 gives "05".
    if (year != today.year)
        text += u" \u2019"_s + QString::asprintf("%02lld", static_cast<long long>(year % 100));
    return text;
}

} // namespace tarnwick
