/*
 * Checks how commands are remembered on disk in two JSON files: a history list, and the one last
 * command whose journal can be undone. Tests write through append or save, then compare the
 * decoded value, the raw bytes or both, so a change of format shows up even when reading and
 * writing still agree with each other. Others plant broken bytes first, to see what reading and
 * appending make of them. Times are fixed and in UTC, so expected values can be spelled out
 * exactly.
 */
#include "agent/run/AgentHistory.h"
#include "agent/run/AgentUndo.h"
#include "platform/files/NativePath.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// UTC makes the written text independent of the machine's time zone: at(53) is stored as
// 2025-03-14T09:26:53Z.
QDateTime at(int second, int millisecond = 0)
{
    return QDateTime(QDate(2025, 3, 14), QTime(9, 26, second, millisecond), QTimeZone::utc());
}

// A file that can't be opened gives empty bytes, the same as an empty file, so tests about absence
// ask QFileInfo::exists instead.
QByteArray contents(const QUrl& file)
{
    QFile read(localPath(file));
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

class CommandMemoryFilesTest : public test::TempHomeTest {
protected:
    // Default member initializers run after the base class constructor and before SetUp, so both
    // paths come from the home that is in place by then.
    QUrl history = AgentHistory::fileURL();
    QUrl last = AgentUndo::fileURL();

    // Items built here share one date and one line, so they differ in command and ran alone. The
    // line holds a path, which the escaping check needs.
    AgentHistory::Item item(const QString& command, std::optional<bool> ran = true) const
    {
        return {at(53), command, {u"Moved 2 files to “/home/Shots”"_s}, false, ran};
    }

    // Bytes that don't decode come back as an empty list, so a comparison with expected items
    // fails instead of stopping the test on an empty optional.
    QList<AgentHistory::Item> read() const { return AgentHistory::decoded(contents(history)).value_or(QList<AgentHistory::Item>()); }
};

TEST_F(CommandMemoryFilesTest, TheFirstAppendMakesTheFolderAndAOneItemArray)
{
    // Without this the test could pass on a folder that was there already and prove nothing about
    // append making it.
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(localPath(history)).path()));
    AgentHistory::append(item(u"sort the shots"_s), history);
    EXPECT_EQ(read(), QList<AgentHistory::Item>{item(u"sort the shots"_s)});
    const QByteArray written = contents(history);
    // Pretty-printed, and "/" escaped as the entries inside it are.
    EXPECT_TRUE(written.contains('\n'));
    EXPECT_TRUE(written.contains(R"(\/home\/Shots)"));
    EXPECT_TRUE(written.contains(R"("2025-03-14T09:26:53Z")"));
}

TEST_F(CommandMemoryFilesTest, TheHundredAndFirstItemDropsTheOldest)
{
    for (int n = 1; n <= 101; ++n)
        AgentHistory::append(item(u"command %1"_s.arg(n)), history);
    // Newest come first: after 101 appends the list runs from command 101 down to command 2, and
    // command 1 is gone.
    const QList<AgentHistory::Item> items = read();
    ASSERT_EQ(items.size(), AgentHistory::kMostItems);
    EXPECT_EQ(items.front().command, u"command 101"_s);
    EXPECT_EQ(items.back().command, u"command 2"_s);
}

TEST_F(CommandMemoryFilesTest, AnAbsentRanHasNoKeyAndReadsBackAbsent)
{
    AgentHistory::append(item(u"planned"_s, false), history);
    AgentHistory::append(item(u"old form"_s, std::nullopt), history);
    const QJsonArray array = QJsonDocument::fromJson(contents(history)).array();
    ASSERT_EQ(array.size(), 2);
    // Index 0 is the later append, the one with no ran. A false is written out as a key, so
    // "didn't run" and "not known" stay distinct in the file.
    EXPECT_FALSE(array[0].toObject().contains(u"ran"_s));
    EXPECT_EQ(array[1].toObject().value(u"ran"_s), QJsonValue(false));
    // The extra parentheses keep the comma between the two items from splitting the macro's
    // arguments.
    EXPECT_EQ(read(), (QList<AgentHistory::Item>{item(u"old form"_s, std::nullopt), item(u"planned"_s, false)}));
}

TEST_F(CommandMemoryFilesTest, FractionsOfASecondAreLostOnTheWayThroughTheFiles)
{
    AgentHistory::Item fine = item(u"now"_s);
    // The fraction is cut off, not rounded: 53.740 reads back as 53, where rounding would give 54.
    // Likewise 12.999 below becomes 12.
    fine.date = at(53, 740);
    AgentHistory::append(fine, history);
    EXPECT_EQ(read().front().date, at(53));

    AgentUndo::save({at(12, 999), u"trash it"_s, {Entry::copied(fileURL(u"/home/a b.png"_s))}}, last);
    EXPECT_EQ(AgentUndo::read(last)->date, at(12));
}

TEST_F(CommandMemoryFilesTest, ACorruptHistoryIsSetAsideBeforeTheNewOneIsWritten)
{
    // The test writes the broken file itself, and QFile doesn't create missing folders.
    QDir().mkpath(QFileInfo(localPath(history)).path());
    // Three ways to fail: text that doesn't parse, a sound array whose item lacks a key, and sound
    // JSON of the wrong outer kind.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a syntax error", "[{\"date\": "},
        {"an item without failed", R"([{"date":"2025-03-14T09:26:53Z","command":"x","lines":[]}])"},
        {"an object, not an array", "{}"},
    };
    for (const auto& broken : cases) {
        SCOPED_TRACE(broken.what);
        // The round before leaves a new history and a file set aside. Left in place, the second
        // round would count two such files and not one.
        for (const QString& name : QDir(QFileInfo(localPath(history)).path()).entryList(QDir::Files))
            QFile::remove(QFileInfo(localPath(history)).path() + u'/' + name);
        QFile file(localPath(history));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(broken.bytes);
        file.close();
        AgentHistory::append(item(u"new"_s), history);
        EXPECT_EQ(read(), QList<AgentHistory::Item>{item(u"new"_s)});
        // The wildcard leaves the end of the name open. What counts is that there is exactly one
        // such file and that it holds the broken bytes unchanged.
        const QStringList aside = QDir(QFileInfo(localPath(history)).path())
                                      .entryList({u"command-history.json.bad-*"_s}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        QFile kept(QFileInfo(localPath(history)).path() + u'/' + aside.front());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), broken.bytes);
    }
}

TEST_F(CommandMemoryFilesTest, SavingWritesOneCompactObjectAndSavingAgainReplacesIt)
{
    const AgentUndo::Saved first{at(1), u"move the shots"_s,
                                 {Entry::moved(fileURL(u"/home/a.png"_s), fileURL(u"/home/Shots/a.png"_s))}};
    AgentUndo::save(first, last);
    const QByteArray written = contents(last);
    EXPECT_FALSE(written.contains('\n'));
    EXPECT_TRUE(written.contains(R"(file:\/\/\/home\/Shots\/a.png)"));
    EXPECT_EQ(AgentUndo::read(last), first);

    const AgentUndo::Saved second{at(2), u"tag them"_s, {Entry::tagged(fileURL(u"/home/a.png"_s), u"Red"_s, true)}};
    AgentUndo::save(second, last);
    EXPECT_EQ(AgentUndo::read(last), second);
}

TEST_F(CommandMemoryFilesTest, ALastCommandThatDoesNotDecodeIsNoneAndRemovingAMissingOneIsSilent)
{
    QDir().mkpath(QFileInfo(localPath(last)).path());
    // In turn: nothing at all, no journal, a date that isn't one, and a journal entry whose move
    // has no contents. One bad entry is enough to refuse the whole command.
    for (const QByteArray& bytes : {QByteArray("{}"), QByteArray(R"({"date":"2025-03-14T09:26:53Z","command":"x"})"),
                                   QByteArray(R"({"date":"yesterday","command":"x","journal":[]})"),
                                   QByteArray(R"({"date":"2025-03-14T09:26:53Z","command":"x","journal":[{"moved":{}}]})")}) {
        QFile file(localPath(last));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_FALSE(AgentUndo::read(last)) << bytes.constData();
    }
    // Removal doesn't depend on the contents: the file still holds the last undecodable bytes. The
    // second call finds no file and must return quietly.
    AgentUndo::remove(last);
    EXPECT_FALSE(QFileInfo::exists(localPath(last)));
    AgentUndo::remove(last);
    EXPECT_FALSE(AgentUndo::read(last));
}

TEST_F(CommandMemoryFilesTest, RemoveIfHoldsKeepsAnotherCommandSavedSince)
{
    const Journal undone{Entry::copied(fileURL(u"/home/a copy.png"_s))};
    const Journal other{Entry::copied(fileURL(u"/home/b copy.png"_s))};
    AgentUndo::save({at(1), u"other pane"_s, other}, last);
    // The file is matched by its journal, not by date or command text. Undoing one command
    // therefore leaves alone a different one saved in the meantime.
    AgentUndo::removeIfHolds(undone, last);
    EXPECT_EQ(AgentUndo::read(last)->journal, other);
    AgentUndo::removeIfHolds(other, last);
    EXPECT_FALSE(QFileInfo::exists(localPath(last)));
}

} // namespace
} // namespace tarnwick::Agent
