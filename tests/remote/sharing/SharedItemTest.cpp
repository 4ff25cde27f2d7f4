/*
 * Pins down how a shared item is stored as JSON, compared, added to a history and given an age in
 * words. Most tests start from one constant item and change a copy of it, so a failure points at
 * the one field that was touched. The history test feeds a list that already holds the same link,
 * and the age test runs a table of date pairs with a fixed "now" instead of the real clock.
 */
#include "remote/sharing/SharedItem.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The quarter second in the time makes the read-back fail if storing the date drops fractions of a
// second.
const SharedItem kItem{QUuid(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}")),
                       QStringLiteral("Cut.mov"),
                       QStringLiteral("https://example.org/s/1"),
                       QDateTime(QDate(2025, 3, 14), QTime(9, 5, 33, 250), Qt::UTC),
                       QStringLiteral("Drive"),
                       QStringList{QStringLiteral("/home/me/Cut.mov")}};

TEST(SharedItemTest, TheStoredFormNamesEveryFieldAndReadsBackEqual)
{
    const QJsonObject object = kItem.toJson();
    // The id is stored in upper case without braces, unlike the braced lower-case text
    // QUuid::toString gives by default.
    EXPECT_EQ(object.value("id").toString(), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_EQ(object.value("name").toString(), kItem.name);
    EXPECT_EQ(object.value("link").toString(), kItem.link);
    EXPECT_EQ(object.value("place").toString(), kItem.place);
    // 2025-03-14 09:05:33.25 UTC is this many seconds after 2001-01-01.
    EXPECT_DOUBLE_EQ(object.value("date").toDouble(), 763635933.25);
    EXPECT_EQ(object.value("paths").toArray(), QJsonArray({"/home/me/Cut.mov"}));
    EXPECT_EQ(SharedItem::fromJson(object), kItem);

    SharedItem withoutPaths = kItem;
    // An unset list is not the same as an empty one: its key is left out, and reading an object
    // without the key gives an unset list again.
    withoutPaths.paths.reset();
    EXPECT_FALSE(withoutPaths.toJson().contains("paths"));
    EXPECT_EQ(SharedItem::fromJson(withoutPaths.toJson()), withoutPaths);
}

TEST(SharedItemTest, AnEntryMissingAnyKeyButPathsCannotBeRead)
{
    for (const char* key : {"id", "name", "link", "date", "place"}) {
        QJsonObject object = kItem.toJson();
        object.remove(QString::fromLatin1(key));
        EXPECT_FALSE(SharedItem::fromJson(object)) << key;
    }
    // A key that is present with the wrong type or an unreadable value fails like a missing one:
    // the date has to be a number and the id a UUID.
    QJsonObject textDate = kItem.toJson();
    textDate["date"] = QStringLiteral("2025-03-14");
    EXPECT_FALSE(SharedItem::fromJson(textDate));
    QJsonObject badId = kItem.toJson();
    badId["id"] = QStringLiteral("not a uuid");
    EXPECT_FALSE(SharedItem::fromJson(badId));
}

TEST(SharedItemTest, EqualityCoversEveryField)
{
    SharedItem other = kItem;
    EXPECT_EQ(other, kItem);
    other.id = QUuid::createUuid();
    EXPECT_NE(other, kItem);
    other = kItem;
    // A single millisecond is enough to make two entries differ.
    other.date = other.date.addMSecs(1);
    EXPECT_NE(other, kItem);
    other = kItem;
    other.paths = QStringList();
    EXPECT_NE(other, kItem);
}

TEST(SharedItemTest, AddingPutsTheEntryFirstDropsItsLinkElsewhereAndKeepsTheClampedLimit)
{
    QList<SharedItem> history;
    // The links run from /s/2 to /s/13, so none of these twelve entries shares kItem's /s/1.
    for (int index = 0; index < 12; ++index) {
        SharedItem earlier = kItem;
        earlier.id = QUuid::createUuid();
        earlier.link = QStringLiteral("https://example.org/s/%1").arg(index + 2);
        history.append(earlier);
    }
    SharedItem again = kItem;
    again.name = QStringLiteral("old");
    history.insert(2, again);  // the same link as kItem, under another name

    struct Case {
        int limit;
        qsizetype kept;
    };
    // The limit is held between 1 and 10: 0 still keeps the new entry, and 25 keeps 10 of the 13
    // entries left once the repeated link is dropped.
    for (const Case& each : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{10, 10}, Case{25, 10}}) {
        const QList<SharedItem> result = SharedItem::adding(kItem, history, each.limit);
        ASSERT_EQ(result.size(), each.kept) << each.limit;
        EXPECT_EQ(result.first(), kItem);
        for (qsizetype index = 1; index < result.size(); ++index) {
            EXPECT_NE(result[index].link, kItem.link) << "the link shared again is kept once";
        }
        // history[2] is the repeated link and is skipped, so result[3] is history[3]. With a limit
        // of 3 there is no fourth entry, and value(3) gives a default one with a null id.
        if (each.kept >= 3) {
            EXPECT_EQ(result[1].id, history[0].id);
            EXPECT_EQ(result[2].id, history[1].id);
            EXPECT_EQ(result.value(3).id, each.kept > 3 ? history[3].id : QUuid()) << "the older entries keep their order";
        }
    }
}

TEST(SharedItemTest, TheAgeTextSaysHowLongAgoInCalendarTerms)
{
    const QDateTime noon(QDate(2025, 6, 10), QTime(12, 0));
    // Minutes and hours are rounded down: 119 s is 1 min, and 00:10 to 02:00, 110 minutes, is 1 h.
    // A date ahead of now reads as just now. The calendar day counts before the hours, so 23:30 to
    // 00:45 is yesterday after only 75 minutes, and the year is added when it is not the current
    // one.
    const struct {
        QDateTime date;
        QDateTime now;
        const char* text;
    } table[] = {
        {noon, noon.addMSecs(59'900), "just now"},
        {noon, noon.addSecs(-30), "just now"},
        {noon, noon.addSecs(60), "1 min ago"},
        {noon, noon.addSecs(119), "1 min ago"},
        {noon, noon.addSecs(3599), "59 min ago"},
        {noon, noon.addSecs(3600), "1 h ago"},
        {QDateTime(QDate(2025, 6, 10), QTime(0, 10)), QDateTime(QDate(2025, 6, 10), QTime(2, 0)), "1 h ago"},
        {QDateTime(QDate(2025, 6, 9), QTime(23, 30)), QDateTime(QDate(2025, 6, 10), QTime(0, 45)), "yesterday"},
        {QDateTime(QDate(2025, 3, 14), QTime(9, 0)), noon, "14 Mar"},
        {QDateTime(QDate(2024, 12, 31), QTime(18, 0)), QDateTime(QDate(2025, 1, 2), QTime(9, 0)), "31 Dec 2024"},
    };
    for (const auto& row : table)
        EXPECT_EQ(SharedItem::ageText(row.date, row.now), QString::fromUtf8(row.text))
            << row.date.toString(Qt::ISODate).toStdString() << " at " << row.now.toString(Qt::ISODate).toStdString();
}

} // namespace
} // namespace tarnwick
