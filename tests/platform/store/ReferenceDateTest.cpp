/*
 * Checks the conversion between date-times and seconds counted from the start of 2001 in UTC, both
 * as plain numbers and as JSON values. One test takes each pair in both directions and through
 * JSON; the other feeds in values that must give no date.
 */
#include "platform/store/ReferenceDate.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tarnwick;

namespace {

QDateTime utc(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs); }

TEST(ReferenceDateTest, CountsSecondsFrom2001BothWays)
{
    const struct {
        const char* date;
        double seconds;
    } cases[] = {
        {"2001-01-01T00:00:00.000Z", 0},
        {"1970-01-01T00:00:00.000Z", -978307200},
        {"2024-01-01T00:00:00.250Z", 725760000.25},
        {"2000-12-31T23:59:59.999Z", -0.001},
        {"2026-12-17T18:45:02.123+01:00", 819222302.123},
    };
    for (const auto& [date, seconds] : cases) {
        SCOPED_TRACE(date);
        EXPECT_DOUBLE_EQ(ReferenceDate::seconds(utc(date)), seconds);
        // QDateTime compares instants, so the +01:00 row, 17:45:02.123 in UTC, matches whatever
        // offset the returned date carries.
        EXPECT_EQ(ReferenceDate::date(seconds), utc(date));
        EXPECT_EQ(ReferenceDate::fromJson(ReferenceDate::toJson(utc(date))), utc(date));
    }
}

TEST(ReferenceDateTest, RefusesWhatIsNoDate)
{
    for (const double seconds : {std::numeric_limits<double>::infinity(), std::nan(""), 1e300, -1e300})
        EXPECT_FALSE(ReferenceDate::date(seconds)) << seconds;

    const QJsonObject values = QJsonDocument::fromJson(
        R"({"text": "2024-01-01T00:00:00Z", "null": null, "flag": true, "list": [0]})").object();
    for (const QString& key : values.keys())
        EXPECT_FALSE(ReferenceDate::fromJson(values.value(key))) << key.toStdString();
    // An absent key reads as undefined, which is a different JSON type from the null above.
    EXPECT_FALSE(ReferenceDate::fromJson(values.value("absent")));
}

} // namespace
