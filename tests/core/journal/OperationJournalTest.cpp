/*
 * Checks how the operation journal keeps its entries in a JSON file: adding puts the newest first,
 * a change schedules a delayed save, and save(true) writes at once. Many tests write a file by
 * hand or through one journal and load it with another, so that what reached the disk is compared
 * and not just what is in memory. Others follow a damaged file, which is set aside or left
 * untouched, the limit on the number of entries, and the shared journal, which moves with the home
 * folder.
 */
#include "core/journal/OperationJournal.h"

#include "support/EventLoop.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

using Kind = JournalEntry::Kind;
using Item = JournalEntry::Item;

QDateTime utc(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs); }

// Gives the same empty array for a file that cannot be opened as for an empty one, so a test that
// cares about the difference has to check existence itself.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonDocument json(const QString& path) { return QJsonDocument::fromJson(contents(path)); }

// One entry of every kind, with every optional field both present and absent
// somewhere, newest first as the journal keeps them.
QList<JournalEntry> everyKind()
{
    // Some values are there to catch lossy storage: 1'772'270'999'123'456'789 is far above 2^53,
    // so a trip through a double would change its last digits, and -5 tests the sign. The move has
    // an empty replaced list while other entries have none, and the two must stay distinct after
    // loading.
    return {
        {.date = utc("2026-03-01T10:00:00.001Z"), .kind = Kind::undo,
         .items = {{.from = "/w/b copy.txt", .to = "/t/Trash/files/b copy.txt"}},
         .note = "Undo: Copied b.txt to w"},
        {.date = utc("2026-02-28T09:30:00.250Z"), .kind = Kind::sync,
         .items = {{.from = "/l/a", .to = "/r/a"}, {.to = "/r/new"}},
         .note = "Left: mirror",
         .syncOps = QList<SyncOp>{
             {.kind = SyncOp::Kind::created, .path = "/r/a", .size = 12, .mtimeNs = 1'772'270'999'123'456'789},
             {.kind = SyncOp::Kind::createdEmptyDir, .path = "/r/empty", .mtimeNs = -5},
             {.kind = SyncOp::Kind::createdDir, .path = "/r/dir"},
             {.kind = SyncOp::Kind::replaced, .path = "/r/old", .trashPath = "/t/Trash/files/old",
              .size = 9'000'000'000'000},
             {.kind = SyncOp::Kind::trashed, .path = "/r/gone", .trashPath = "/t/Trash/files/gone"},
         }},
        {.kind = Kind::duplicate, .items = {}, .undone = true},
        {.kind = Kind::newFolder, .items = {{.to = "/w/untitled folder"}}},
        {.kind = Kind::trash, .items = {{.from = "/w/x.txt", .to = "/t/Trash/files/x.txt"}, {.from = "/w/y"}}},
        {.kind = Kind::rename, .items = {{.from = "/w/Zürich.txt", .to = "/w/Отчёт “1”.txt"}}},
        {.kind = Kind::move, .items = {{.from = "/a/1", .to = "/b/1"}, {.from = "/a/2", .to = "/b/2"}},
         .replaced = QList<Item>{}},
        {.kind = Kind::copy, .items = {{.from = "/a/f", .to = "/b/f"}},
         .replaced = QList<Item>{{.from = "/b/f", .to = "/t/Trash/files/f"}, {.from = "/b/g"}}},
    };
}

QJsonArray entriesJson(const QList<JournalEntry>& entries)
{
    QJsonArray array;
    for (const JournalEntry& entry : entries)
        array.append(entry.toJson());
    return array;
}

class OperationJournalTest : public TempFolderTest {
protected:
    QString file() const { return temp / "journal.json"; }

    void writeFile(const QByteArray& bytes) const { temp.file("journal.json", bytes); }
    // Writes past the journal itself, so a test can put more entries in the file than a journal
    // would keep.
    void writeFile(const QList<JournalEntry>& entries) const
    {
        writeFile(QJsonDocument(entriesJson(entries)).toJson());
    }
};

TEST_F(OperationJournalTest, EveryKindSurvivesSaveAndLoad)
{
    const QList<JournalEntry> entries = everyKind();
    {
        OperationJournal journal(file());
        // The entries go in from the oldest to the newest because add() puts each one at the
        // front; this way the list ends up in the order of everyKind().
        for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry)
            journal.add(*entry);
        ASSERT_EQ(journal.entries(), entries);
        journal.save(true);
    }
    OperationJournal reloaded(file());
    EXPECT_EQ(reloaded.entries(), entries);
    EXPECT_FALSE(reloaded.loadProblem());
}

TEST_F(OperationJournalTest, WritesTheDocumentFormat)
{
    OperationJournal journal(file());
    // From the start of 2001 to the start of 2024 is 8400 days, or 725,760,000 seconds, so this
    // date must come out as 725760000.25.
    journal.add({.id = QUuid("{0f8c2a3e-6b1d-4c5e-9a7f-1234567890ab}"),
                 .date = utc("2024-01-01T00:00:00.250Z"),
                 .kind = Kind::sync,
                 .items = {{.from = "/a"}, {.to = "/b"}},
                 .syncOps = QList<SyncOp>{
                     {.kind = SyncOp::Kind::createdEmptyDir, .path = "/b", .size = 0,
                      .mtimeNs = 1'704'067'200'123'456'789},
                     {.kind = SyncOp::Kind::replaced, .path = "/c", .trashPath = "/T/c", .size = 7, .mtimeNs = 1},
                 }});
    // Added second, it comes first in the file. Its replaced list is empty but present and must be
    // written as [], while the sync entry has none and gets no key.
    journal.add({.id = QUuid("{00000000-0000-4000-8000-000000000001}"),
                 .date = utc("2001-01-01T00:00:00.000Z"),
                 .kind = Kind::newFolder,
                 .items = {},
                 .note = "n",
                 .undone = true,
                 .replaced = QList<Item>{}});
    journal.save(true);

    // Upper-case ids, dates as seconds since 2001 (numbers, not texts), and
    // no key at all for an optional value that is absent.
    const QJsonDocument expected = QJsonDocument::fromJson(R"([
        {"id": "00000000-0000-4000-8000-000000000001", "date": 0, "kind": "newFolder",
         "items": [], "note": "n", "undone": true, "replaced": []},
        {"id": "0F8C2A3E-6B1D-4C5E-9A7F-1234567890AB", "date": 725760000.25, "kind": "sync",
         "items": [{"from": "/a"}, {"to": "/b"}], "undone": false,
         "syncOps": [
            {"kind": "createdEmptyDir", "path": "/b", "size": 0, "mtimeNs": 1704067200123456789},
            {"kind": "replaced", "path": "/c", "trashPath": "/T/c", "size": 7, "mtimeNs": 1}]}
    ])");
    // Two null documents would compare equal, so a slip in the expected text together with an
    // unreadable file would pass without this check.
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(json(file()), expected) << contents(file()).toStdString();
}

TEST_F(OperationJournalTest, ReadsKeysInAnyOrderNullsAndUnknownKeys)
{
    // A null counts as an absent value, an id in lower case is accepted although saving writes
    // upper case, and a date of -31.5 lies that many seconds before 2001, at 23:59:28.500 on the
    // last day of 2000.
    writeFile(R"([{"undone": false, "kind": "trash", "items": [{"from": "/a", "to": null, "extra": 1}],
                   "date": 0, "id": "0f8c2a3e-6b1d-4c5e-9a7f-1234567890ab", "note": null,
                   "replaced": null, "syncOps": null, "future": {"x": [1]}},
                  {"id": "0F8C2A3E-6B1D-4C5E-9A7F-1234567890AC", "date": -31.5, "kind": "sync",
                   "items": [], "undone": true,
                   "syncOps": [{"mtimeNs": 2, "size": 1, "path": "/p", "kind": "trashed", "trashPath": null}]}])");

    const OperationJournal journal(file());

    const QList<JournalEntry> expected{
        {.id = QUuid("{0f8c2a3e-6b1d-4c5e-9a7f-1234567890ab}"), .date = utc("2001-01-01T00:00:00.000Z"),
         .kind = Kind::trash, .items = {{.from = "/a"}}},
        {.id = QUuid("{0f8c2a3e-6b1d-4c5e-9a7f-1234567890ac}"), .date = utc("2000-12-31T23:59:28.500Z"),
         .kind = Kind::sync, .items = {}, .undone = true,
         .syncOps = QList<SyncOp>{{.kind = SyncOp::Kind::trashed, .path = "/p", .size = 1, .mtimeNs = 2}}},
    };
    EXPECT_EQ(journal.entries(), expected);
}

TEST_F(OperationJournalTest, DamagedFileIsKeptAsideAndReportedOnce)
{
    // A sound entry, used to show that one bad neighbour makes the load refuse the whole file
    // rather than keep the good part.
    const QByteArray good =
        R"({"id": "0F8C2A3E-6B1D-4C5E-9A7F-1234567890AB", "date": 1, "kind": "copy", "items": [], "undone": false})";
    // The first three are no JSON array at all. The others are arrays in which a single thing is
    // wrong, such as a missing undone, an unknown kind, a date given as text, an id in braces or a
    // size of 1.5.
    const QByteArray damaged[] = {
        "not json",
        "",
        R"({"entries": []})",
        "[" + good + R"(, {"id": "0F8C2A3E-6B1D-4C5E-9A7F-1234567890AC", "date": 1, "kind": "copy", "items": []}])",
        R"([{"id": "0F8C2A3E-6B1D-4C5E-9A7F-1234567890AB", "date": 1, "kind": "copied", "items": [], "undone": false}])",
        R"([{"id": "0F8C2A3E-6B1D-4C5E-9A7F-1234567890AB", "date": "2024-01-01T00:00:00Z", "kind": "copy", "items": [], "undone": false}])",
        R"([{"id": "not-a-uuid", "date": 1, "kind": "copy", "items": [], "undone": false}])",
        R"([{"id": "{0F8C2A3E-6B1D-4C5E-9A7F-1234567890AB}", "date": 1, "kind": "copy", "items": [], "undone": false}])",
        R"([{"id": "0F8C2A3E-6B1D-4C5E-9A7F-1234567890AB", "date": 1, "kind": "copy", "items": {}, "undone": false}])",
        R"([{"id": "0F8C2A3E-6B1D-4C5E-9A7F-1234567890AB", "date": 1, "kind": "copy", "items": [{"from": 3}], "undone": false}])",
        R"([{"id": "0F8C2A3E-6B1D-4C5E-9A7F-1234567890AB", "date": 1, "kind": "copy", "items": [], "undone": false, "note": 5}])",
        R"([{"id": "0F8C2A3E-6B1D-4C5E-9A7F-1234567890AB", "date": 1, "kind": "copy", "items": [], "undone": "no"}])",
        R"([{"id": "0F8C2A3E-6B1D-4C5E-9A7F-1234567890AB", "date": 1, "kind": "sync", "items": [], "undone": false,
             "syncOps": [{"kind": "created", "path": "/p", "size": 1}]}])",
        R"([{"id": "0F8C2A3E-6B1D-4C5E-9A7F-1234567890AB", "date": 1, "kind": "sync", "items": [], "undone": false,
             "syncOps": [{"kind": "created", "path": "/p", "size": 1.5, "mtimeNs": 0}]}])",
        R"([{"id": "0F8C2A3E-6B1D-4C5E-9A7F-1234567890AB", "date": 1, "kind": "sync", "items": [], "undone": false,
             "syncOps": [{"kind": "moved", "path": "/p", "size": 1, "mtimeNs": 0}]}])",
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        // A folder for each case, so the search below can expect exactly one file set aside.
        TempFolder folder;
        const QString path = folder / "journal.json";
        folder.file("journal.json", bytes);

        OperationJournal journal(path);
        EXPECT_TRUE(journal.entries().isEmpty());
        const QStringList aside = QDir(folder.path()).entryList({"journal.json.bad-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(contents(folder / aside.front()), bytes);

        const std::optional<QString> problem = journal.loadProblem();
        ASSERT_TRUE(problem);
        EXPECT_TRUE(problem->contains(u'“' + aside.front() + u'”')) << problem->toStdString();
        EXPECT_TRUE(problem->contains(folder.path()));

        // Once the damaged file has been set aside the path is free, so this journal saves as
        // usual. A second load finds a sound file and reports nothing, while the copy set aside
        // keeps its bytes.
        journal.add({.kind = Kind::newFolder, .items = {{.to = "/x"}}});
        journal.save(true);
        EXPECT_EQ(OperationJournal(path).entries(), journal.entries());
        EXPECT_EQ(contents(folder / aside.front()), bytes);
        EXPECT_EQ(journal.loadProblem(), problem) << "the problem of the load stays to be shown";
        EXPECT_FALSE(OperationJournal(path).loadProblem());
    }
}

TEST_F(OperationJournalTest, MissingFileStartsEmptyWithoutProblem)
{
    OperationJournal journal(file());
    EXPECT_TRUE(journal.entries().isEmpty());
    EXPECT_FALSE(journal.loadProblem());
    EXPECT_FALSE(journal.saveScheduled());
}

TEST_F(OperationJournalTest, DamagedFileThatCannotBeKeptAsideIsNeverOverwritten)
{
    // A name so long that no longer name can stand beside it.
    const QString name = QString(240, u'j') + QStringLiteral(".json");
    // The name takes 245 bytes and .bad- would bring it to 250, so a suffix of more than five
    // further characters passes the 255 bytes that common Linux file systems allow.
    const QString path = temp.file(name, "damaged");

    OperationJournal journal(path);
    const std::optional<QString> problem = journal.loadProblem();
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->contains(name));

    journal.add({.kind = Kind::newFolder, .items = {{.to = "/x"}}});
    journal.save(true);
    EXPECT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(contents(path), "damaged");
}

TEST_F(OperationJournalTest, SavingResumesOnceTheDamagedFileLeftInPlaceIsMovedAway)
{
    const QString name = QString(240, u'j') + QStringLiteral(".json");
    const QString path = temp.file(name, "damaged");
    OperationJournal journal(path);
    ASSERT_TRUE(journal.loadProblem());
    int problemChanges = 0;
    QObject::connect(&journal, &OperationJournal::loadProblemChanged, [&] { ++problemChanges; });

    // Someone else's file standing at the path is not overwritten either.
    ASSERT_TRUE(QFile::remove(path));
    // What holds saving back is a file standing at the path, whatever its contents, so replacing
    // the damaged one changes nothing and the problem stays.
    temp.file(name, "the user's own");
    journal.add({.kind = Kind::newFolder, .items = {{.to = "/first"}}});
    journal.save(true);
    EXPECT_EQ(contents(path), "the user's own");
    EXPECT_TRUE(journal.loadProblem());
    EXPECT_EQ(problemChanges, 0);

    ASSERT_TRUE(QFile::rename(path, temp / "moved away.json"));
    journal.add({.kind = Kind::newFolder, .items = {{.to = "/second"}}});
    // Waits for the scheduled save instead of forcing one. With the path free it goes through,
    // writes both entries, including the one added while saving was blocked, and clears the
    // problem with a single signal.
    ASSERT_TRUE(waitForSignal(&journal, &OperationJournal::saved));

    EXPECT_EQ(OperationJournal(path).entries(), journal.entries());
    EXPECT_EQ(journal.entries().size(), 2);
    EXPECT_EQ(contents(temp / "moved away.json"), "the user's own");
    EXPECT_FALSE(journal.loadProblem());
    EXPECT_EQ(problemChanges, 1);
}

TEST_F(OperationJournalTest, LoadsTheNewest2000AndLeavesTheFileUntilTheNextSave)
{
    // Entry 0 counts as the newest because it stands first, so the load keeps the front of the
    // list and leaves out the tail.
    QList<JournalEntry> entries;
    for (int n = 0; n < 2500; ++n)
        entries.append({.kind = Kind::rename, .items = {{.from = QString::number(n), .to = "x"}}});
    writeFile(entries);

    OperationJournal journal(file());
    EXPECT_EQ(journal.entries(), entries.first(OperationJournal::capacity));
    // Cutting the list on load is not a change to save, so all 2500 entries stay on disk until
    // something else writes the file.
    EXPECT_FALSE(journal.saveScheduled());
    EXPECT_EQ(json(file()).array().size(), 2500);

    journal.save(true);
    EXPECT_EQ(json(file()).array().size(), OperationJournal::capacity);
}

TEST_F(OperationJournalTest, AddingToAFullJournalDropsTheOldest)
{
    QList<JournalEntry> entries;
    for (int n = 0; n < OperationJournal::capacity; ++n)
        entries.append({.kind = Kind::newFolder, .items = {{.to = QString::number(n)}}});
    writeFile(entries);
    OperationJournal journal(file());
    ASSERT_EQ(journal.entries().size(), OperationJournal::capacity);

    const JournalEntry newest{.kind = Kind::trash, .items = {{.from = "/new"}}};
    journal.add(newest);

    EXPECT_EQ(journal.entries().size(), OperationJournal::capacity);
    EXPECT_EQ(journal.entries().front(), newest);
    // Each old entry has moved down by one: the former first is at 1, the last place holds the one
    // formerly at capacity - 2, and the one at capacity - 1 is gone.
    EXPECT_EQ(journal.entries()[1], entries.front());
    EXPECT_EQ(journal.entries().back(), entries[OperationJournal::capacity - 2]);
}

TEST_F(OperationJournalTest, ABurstOfChangesIsWrittenOnce)
{
    OperationJournal journal(file());
    int written = 0;
    QObject::connect(&journal, &OperationJournal::saved, [&] { ++written; });
    for (int n = 0; n < 10; ++n)
        journal.add({.kind = Kind::newFolder, .items = {{.to = QString::number(n)}}});
    // After ten additions index 3 holds the entry numbered 6; marking it is a change of another
    // sort that must join the same write.
    journal.markUndone(journal.entries()[3].id);
    EXPECT_TRUE(journal.saveScheduled());
    EXPECT_FALSE(QFile::exists(file()));

    ASSERT_TRUE(waitForSignal(&journal, &OperationJournal::saved));
    runEventLoop(700ms);  // longer than the save delay: no second write comes

    EXPECT_EQ(written, 1);
    EXPECT_FALSE(journal.saveScheduled());
    EXPECT_EQ(OperationJournal(file()).entries(), journal.entries());
}

TEST_F(OperationJournalTest, EachChangeSchedulesASaveAndSignalsOnlyRealChanges)
{
    OperationJournal journal(file());
    journal.add({.kind = Kind::sync, .items = {}, .syncOps = QList<SyncOp>{{.path = "/a"}, {.path = "/b"}}});
    const QUuid id = journal.entries().front().id;
    // Clears the save that add() scheduled, so the first step starts with none pending.
    journal.save(true);
    int changed = 0;
    QObject::connect(&journal, &OperationJournal::entriesChanged, [&] { ++changed; });

    struct Step {
        const char* what;
        std::function<void()> run;
        int signals;
        bool schedules;
    };
    // The steps build on one another and their order matters. An unknown id does nothing at all; a
    // known one set to the value it already has schedules a save but sends no signal. Clearing an
    // empty journal behaves the same way.
    const Step steps[] = {
        {"unknown id marked undone", [&] { journal.markUndone(QUuid::createUuid()); }, 0, false},
        {"unknown id given sync changes", [&] { journal.replaceSyncOps(QUuid::createUuid(), {}); }, 0, false},
        {"sync changes replaced",
         [&] {
             journal.replaceSyncOps(id, {{.path = "/a"}});
             EXPECT_EQ(journal.entries().front().syncOps, QList<SyncOp>{{.path = "/a"}});
         },
         1, true},
        {"same sync changes again", [&] { journal.replaceSyncOps(id, {{.path = "/a"}}); }, 0, true},
        {"marked undone",
         [&] {
             journal.markUndone(id);
             EXPECT_TRUE(journal.entries().front().undone);
         },
         1, true},
        {"marked undone again", [&] { journal.markUndone(id); }, 0, true},
        {"cleared", [&] { journal.clear(); }, 1, true},
        {"cleared when empty", [&] { journal.clear(); }, 0, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        changed = 0;
        step.run();
        EXPECT_EQ(changed, step.signals);
        EXPECT_EQ(journal.saveScheduled(), step.schedules);
        // Writes now, so that the next step sees only a save it scheduled itself.
        journal.save(true);
    }
    EXPECT_EQ(json(file()), QJsonDocument(QJsonArray()));
}

// The default file lies under the home folder, so these tests run in a temporary one.
class OperationJournalQuitTest : public TempHomeTest {};

TEST_F(OperationJournalQuitTest, OnlyTheDefaultFileIsWrittenAtQuit)
{
    OperationJournal standard(OperationJournal::defaultFile());
    OperationJournal other(temp / "other.json");
    standard.add({.kind = Kind::newFolder, .items = {{.to = "/x"}}});
    other.add({.kind = Kind::newFolder, .items = {{.to = "/y"}}});

    // Qt lets only the application itself emit this signal, so it is called by name through the
    // meta-object. The listeners run before the call returns, and the application does not quit.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit");

    // Written before the quit signal returns, without the event loop.
    EXPECT_EQ(OperationJournal(OperationJournal::defaultFile()).entries(), standard.entries());
    EXPECT_FALSE(QFile::exists(temp / "other.json"));
}

// The application's journal follows the home: a later home (a later test's,
// in one process) neither sees the entries of the one before nor has its
// own written into a home that has gone.
TEST_F(OperationJournalQuitTest, TheSharedJournalMovesWithTheHomeAsTheSameObject)
{
    OperationJournal& first = OperationJournal::shared();
    // The shared object outlives single tests, so it may hold entries from earlier ones.
    first.clear();
    first.add({.kind = Kind::newFolder, .items = {{.to = "/first"}}});
    first.save(true);
    // The path and the entries are copied now: once the home changes, defaultFile() names another
    // file and first shows the later home's entries.
    const QString firstFile = OperationJournal::defaultFile();
    const QList<JournalEntry> firstEntries = first.entries();
    {
        TempHome later;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(OperationJournal::defaultFile()).absolutePath()));
        QFile laterFile(OperationJournal::defaultFile());
        ASSERT_TRUE(laterFile.open(QIODevice::WriteOnly));
        // Written before shared() is asked in this home, so that the call finds a file to load.
        laterFile.write(QJsonDocument(entriesJson({{.kind = Kind::trash, .items = {{.from = "/t"}}}})).toJson());
        laterFile.close();

        OperationJournal& moved = OperationJournal::shared();
        EXPECT_EQ(&moved, &first);
        EXPECT_EQ(moved.file(), OperationJournal::defaultFile());
        ASSERT_EQ(moved.entries().size(), 1);
        EXPECT_EQ(moved.entries().front().kind, Kind::trash) << "the later home's journal, loaded afresh";
        moved.add({.kind = Kind::newFolder, .items = {{.to = "/later"}}});
        moved.save(true);
        EXPECT_EQ(OperationJournal(OperationJournal::defaultFile()).entries(), moved.entries());
    }
    EXPECT_EQ(OperationJournal(firstFile).entries(), firstEntries) << "nothing of the later home written here";
    // The inner home ended with its scope, so shared() now goes back to the first file.
    EXPECT_EQ(OperationJournal::shared().entries(), firstEntries) << "back in the first home, its journal again";
}

TEST(JournalEntryTest, PathsListEveryItemPathInOrder)
{
    // Within an item from comes before to, absent paths are skipped, and what stands in replaced
    // is left out, so /r and /s do not appear.
    const JournalEntry entry{.kind = Kind::copy,
                             .items = {{.from = "/a", .to = "/b"}, {.to = "/c"}, {.from = "/d"}, {}},
                             .replaced = QList<Item>{{.from = "/r", .to = "/s"}}};
    EXPECT_EQ(entry.paths(), (QStringList{"/a", "/b", "/c", "/d"}));
}

} // namespace
