/*
 * Checks a calendar day that has no time or zone of its own, from Google's text through ordering,
 * counting and noon in a zone to its short label. Reading accepts day numbers up to 31 whatever
 * the month, and the later steps carry the surplus over: 31 February 2024 is kept as written when
 * read, but counts and shows as 2 March. A month of 13 is refused when read; a day built with one
 * gives a count of 0 and a noon in the distant past.
 */
#include "remote/google/DueDay.h"

#include "support/ManualClock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

TEST(DueDay, TheDayIsTheOneGoogleWroteWhateverTheTimeAndZoneAfterIt)
{
    // An offset after the date has no effect, so 23:59:59-11:00 stays on 17 May although it is 18
    // May in UTC. Month and day must be two plain digits, which rules out "+1", and "24-01-01T0"
    // shows that ten characters are not enough when the dashes are misplaced.
    const struct {
        QString text;
        std::optional<DueDay> day;
    } cases[] = {
        {u"2024-05-17T00:00:00.000Z"_s, DueDay{2024, 5, 17}},
        {u"2024-05-17T23:59:59-11:00"_s, DueDay{2024, 5, 17}},
        {u"2024-05-17"_s, DueDay{2024, 5, 17}},
        {u"2024-02-31"_s, DueDay{2024, 2, 31}},
        {u"2024-5-17"_s, std::nullopt},
        {u"2024-13-01"_s, std::nullopt},
        {u"2024-00-10"_s, std::nullopt},
        {u"2024-01-32"_s, std::nullopt},
        {u"2024-01-00"_s, std::nullopt},
        {u"2024-+1-01"_s, std::nullopt},
        {u"24-01-01T0"_s, std::nullopt},
        {u"2024/01/01"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(DueDay::fromRfc3339(each.text), each.day) << qPrintable(each.text);
}

TEST(DueDay, DaysAreOrderedAndCountedNoonToNoonAcrossTheClocksChange)
{
    EXPECT_LT((DueDay{2023, 12, 31}), (DueDay{2024, 1, 1}));
    EXPECT_LT((DueDay{2024, 2, 9}), (DueDay{2024, 2, 10}));
    // Noon on 30 March to noon on 1 April is only 47 hours in Berlin, yet must count as 2 days.
    // The count is signed, and 366 comes from 29 February 2024 lying between the two dates.
    const struct {
        DueDay from;
        DueDay to;
        qint64 days;
    } cases[] = {
        {{2024, 3, 30}, {2024, 4, 1}, 2},     // over the spring change in Europe
        {{2024, 1, 1}, {2023, 12, 31}, -1},
        {{2024, 2, 31}, {2024, 3, 2}, 0},     // a day past February's end is 2 March
        {{2023, 5, 1}, {2024, 5, 1}, 366},
        {{2024, 13, 1}, {2024, 1, 1}, 0},     // no such day: no count
    };
    for (const auto& each : cases)
        EXPECT_EQ(DueDay::days(each.from, each.to), each.days);

    const QTimeZone berlin("Europe/Berlin");
    const QDateTime noon = DueDay{2024, 3, 31}.noon(berlin);
    EXPECT_EQ(noon.toString(Qt::ISODate), u"2024-03-31T12:00:00+02:00"_s);
    EXPECT_EQ((DueDay{2024, 13, 1}).noon(berlin).date(), QDate(1, 1, 1)) << "the distant past";
}

TEST(DueDay, TodayIsTheDayOfTheClockInTheUsersZone)
{
    // 23:30 UTC on 31 December is already 1 January in Auckland.
    ManualClock clock(QDateTime(QDate(2023, 12, 31), QTime(23, 30), QTimeZone::utc()));
    EXPECT_EQ(DueDay::of(clock.date(), QTimeZone("Pacific/Auckland")), (DueDay{2024, 1, 1}));
    // New York is five hours behind UTC in winter, so the same instant is 18:30 on 31 December
    // there.
    EXPECT_EQ(DueDay::of(clock.date(), QTimeZone("America/New_York")), (DueDay{2023, 12, 31}));
}

TEST(DueDay, TheLabelNamesTheNearDaysAndElseTheMonthAndDay)
{
    // The near days win over the year: 31 December 2023 seen from 1 January 2024 is "Yest." with
    // no year. Further off, a year that differs from today's is added as its last two digits, so
    // 2105 shows as 05.
    const QTimeZone zone("Europe/Berlin");
    const struct {
        DueDay today;
        DueDay due;
        QString label;
    } cases[] = {
        {{2024, 5, 17}, {2024, 5, 18}, u"Tmrw"_s},
        {{2024, 5, 17}, {2024, 5, 17}, u"Today"_s},
        {{2024, 5, 17}, {2024, 5, 16}, u"Yest."_s},
        {{2024, 5, 17}, {2024, 5, 19}, u"May 19"_s},
        {{2024, 1, 1}, {2023, 12, 31}, u"Yest."_s},
        {{2024, 1, 1}, {2023, 12, 30}, u"Dec 30 \u201923"_s},
        {{2024, 3, 1}, {2023, 3, 5}, u"Mar 5 \u201923"_s},
        {{2024, 12, 31}, {2025, 1, 2}, u"Jan 2 \u201925"_s},
        {{2024, 12, 31}, {2105, 1, 2}, u"Jan 2 \u201905"_s},
        {{2024, 2, 1}, {2024, 2, 31}, u"Mar 2"_s},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.due.label(each.today, zone), each.label)
            << each.due.year << "-" << each.due.month << "-" << each.due.day;
}

} // namespace
} // namespace tarnwick::test
