/*
 * Checks how work copy records live in one JSON file: the keys they are written under, what
 * happens to a file that cannot be used, which folders a record answers for, and how add, update
 * and remove differ. The tests change a store built on file(), then look at the raw bytes or open
 * a second store on the same path. The second store matters, since it proves that a change reached
 * the disk and not just the first object's memory.
 */
#include "remote/workcopies/WorkCopyStore.h"

#include "platform/files/NativePath.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as empty, so a comparison with real content fails in the test
// that asked.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT_TRUE returns from this helper only; the calling test carries on. The data is
// flushed when the QFile goes out of scope, so a store opened afterwards sees it.
void write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

class WorkCopyStoreTest : public TempHomeTest {
protected:
    QString file() const { return temp / u"data/workcopies.json"_s; }

    WorkCopy copy(const QString& local) const
    {
        // The second 978'307'200 since 1970 is the start of 2001 in UTC, so this date is 1000
        // seconds into 2001. The two base stamps differ by a quarter second, which a double holds
        // exactly, so swapping the two maps would show in a comparison.
        return {.cloud = u"/mnt/share/Project"_s,
                .local = local,
                .created = QDateTime::fromSecsSinceEpoch(978'307'200 + 1000, Qt::UTC),
                .lastSync = std::nullopt,
                .localBase = {{u"a.txt"_s, {5, 1'700'000'000.25}}},
                .cloudBase = {{u"a.txt"_s, {5, 1'700'000'000.5}}}};
    }
};

TEST_F(WorkCopyStoreTest, TheFileKeepsItsKeysAndEpochsAndReadsBackEqual)
{
    WorkCopy synced = copy(temp / u"Local/Project"_s);
    synced.lastSync = QDateTime::fromSecsSinceEpoch(978'307'200 + 2000, Qt::UTC);
    // A name that is not UTF-8 keeps its bytes through the file.
    synced.localBase.insert(pathText("caf\xe9.txt"), {3, 12.5});
    {
        // The store is destroyed before the bytes are read, so nothing it might still hold in
        // memory can help the checks.
        WorkCopyStore store(file());
        store.add(copy(temp / u"Local/Other"_s));
        store.add(synced);
    }
    const QByteArray bytes = contents(file());
    EXPECT_FALSE(bytes.contains('\n')) << "written without indentation";
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    ASSERT_EQ(array.size(), 2);
    // copy() leaves lastSync unset, and an unset date has no key at all.
    EXPECT_FALSE(array[0].toObject().contains(u"lastSync"_s));
    const QJsonObject second = array[1].toObject();
    EXPECT_EQ(second.value(u"created"_s).toDouble(), 1000) << "seconds since 2001";
    EXPECT_EQ(second.value(u"lastSync"_s).toDouble(), 2000);
    EXPECT_EQ(second.value(u"cloud"_s).toString(), u"/mnt/share/Project"_s);
    EXPECT_EQ(second.value(u"cloudBase"_s)[u"a.txt"_s][u"mtime"_s].toDouble(), 1'700'000'000.5)
        << "stamps in seconds since 1970";
    EXPECT_EQ(second.value(u"cloudBase"_s)[u"a.txt"_s][u"size"_s].toInteger(), 5);

    WorkCopyStore again(file());
    ASSERT_EQ(again.copies().size(), 2);
    EXPECT_EQ(again.copies()[1], synced);
}

TEST_F(WorkCopyStoreTest, AFileItCannotUseIsSetAsideNeverWrittenOver)
{
    // One wrong record is enough to make the whole file unusable: a missing date, an object where
    // the array belongs, or a size given as text.
    const QList<QByteArray> unusable{
        "not json at all",
        R"([{"cloud":"/c","local":"/l","localBase":{},"cloudBase":{}}])",  // no "created"
        R"({"cloud":"/c"})",
        R"([{"cloud":"/c","local":"/l","created":1,"localBase":{"a":{"size":"big","mtime":1}},"cloudBase":{}}])",
    };
    for (const QByteArray& data : unusable) {
        SCOPED_TRACE(data.toStdString());
        // Starting from an empty folder keeps the count of set-aside files at one in every round.
        QDir(temp / u"data"_s).removeRecursively();
        QDir().mkpath(temp / u"data"_s);
        write(file(), data);
        WorkCopyStore store(file());
        EXPECT_TRUE(store.copies().isEmpty());
        // Saving is the moment the old data could be lost, so the set-aside file is looked for
        // only after an add.
        store.add(copy(u"/l"_s));
        const QStringList kept = QDir(temp / u"data"_s).entryList({u"workcopies.json.bad-*"_s}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(contents(temp / (u"data/"_s + kept[0])), data);
        EXPECT_EQ(WorkCopyStore(file()).copies(), QList<WorkCopy>{copy(u"/l"_s)});
    }
}

TEST_F(WorkCopyStoreTest, ACopyIsFoundForItsFolderAndEverythingBelowIt)
{
    // "Project 2" begins with the same text as "Project", so matching on the bare beginning of the
    // path would wrongly find it.
    temp.folder(u"Local/Project/sub"_s);
    temp.folder(u"Local/Project 2"_s);
    ASSERT_EQ(::symlink(nativePath(temp / u"Local/Project"_s).constData(), nativePath(temp / u"Link"_s).constData()), 0);
    WorkCopyStore store(file());
    // The record holds the canonical path, so a query through "Link/sub" matches only once the
    // link is resolved to "Local/Project/sub".
    store.add(copy(QDir(temp / u"Local/Project"_s).canonicalPath()));
    struct Case {
        QString folder;
        bool found;
    };
    const QList<Case> cases{
        {temp / u"Local/Project"_s, true},      {temp / u"Local/Project/sub"_s, true},
        {temp / u"Link/sub"_s, true},           {temp / u"Local/Project/./sub/.."_s, true},
        {temp / u"Local/Project 2"_s, false},   {temp / u"Local"_s, false},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.folder.toStdString());
        EXPECT_EQ(store.copy(fileURL(one.folder)).has_value(), one.found);
    }
}

TEST_F(WorkCopyStoreTest, AddingReplacesTheCopyOfTheSameFolderUpdatingNeedsOne)
{
    WorkCopyStore store(file());
    QSignalSpy changed(&store, &WorkCopyStore::copiesChanged);
    store.update(copy(u"/l/A"_s));
    EXPECT_FALSE(QFile::exists(file())) << "an update without its copy saves nothing";
    EXPECT_EQ(changed.count(), 0);

    store.add(copy(u"/l/A"_s));
    store.add(copy(u"/l/B"_s));
    WorkCopy fresh = copy(u"/l/A"_s);
    fresh.cloud = u"/mnt/other/A"_s;
    store.add(fresh);
    ASSERT_EQ(store.copies().size(), 2);
    // Replacing moves a record to the end: A, B becomes B, A once the fresh A is added.
    EXPECT_EQ(store.copies()[0].local, u"/l/B"_s);
    EXPECT_EQ(store.copies()[1], fresh) << "a stale record of the same folder is replaced";

    WorkCopy synced = fresh;
    // The current time has milliseconds, and the last check needs them back from the file.
    synced.lastSync = QDateTime::currentDateTimeUtc();
    store.update(synced);
    EXPECT_EQ(store.copies()[1], synced);
    const int before = changed.count();
    store.update(synced);
    EXPECT_EQ(changed.count(), before) << "an equal list tells no one";

    store.remove(copy(u"/l/B"_s));
    EXPECT_EQ(WorkCopyStore(file()).copies(), QList<WorkCopy>{synced});
}

} // namespace
