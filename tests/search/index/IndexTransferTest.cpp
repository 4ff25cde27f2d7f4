/*
 * Checks exporting a visual index to a file of its own and merging such a file back in. Each test
 * starts with a fresh index in a temporary home; most import tests build a second index with
 * sourceIndex() and adjust its rows through a raw database connection before importing it. A
 * successful import returns a report of files taken and of folders added, missing or refused,
 * while a failure is thrown as a TransferError with a kind and a message. The tests then look at
 * the local index again, because a refused import must leave its files and roots as they were. The
 * last tests call the index from within an import.
 */
#include "search/index/VisualIndex.h"

#include "RawDatabase.h"
#include "platform/files/NativePath.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using test::RawDatabase;

class IndexTransferTest : public test::TempHomeTest {
protected:
    // The size and dimensions are fillers. The tests rely on the path and on mtime, which shows
    // later whose record was kept.
    VisualAsset asset(const QString& path, double mtime = 100)
    {
        VisualAsset made;
        made.path = path;
        made.mtime = mtime;
        made.size = 10;
        made.width = 4;
        made.height = 3;
        return made;
    }

    // An index of its own at `name` with the roots and files given.
    QString sourceIndex(const QString& name, const QStringList& roots, const QStringList& files)
    {
        const QString path = temp / name;
        VisualIndex other(path);
        for (const QString& file : files)
            other.store(asset(file));
        RawDatabase raw(path);
        // Roots are written as plain rows so that they stand in the file exactly as spelled,
        // including folders that do not exist here and forms such as "//".
        for (const QString& root : roots) {
            // A quote inside the path is doubled, as SQL needs within a quoted string.
            raw.exec(("INSERT INTO roots(path, added) VALUES ('" + QString(root).replace(u'\'', u"''"_s).toUtf8()
                      + "', 1)")
                         .constData());
        }
        return path;
    }

    // Sets the time by which an import decides between two records of the same path. The file name
    // goes into the statement unescaped, so it must not contain a single quote.
    void setIndexedAt(const QString& database, const QString& file, double at)
    {
        RawDatabase(database).exec(("UPDATE assets SET indexed_at = " + QByteArray::number(at, 'f', 1)
                                    + " WHERE path = '" + file.toUtf8() + "'")
                                       .constData());
    }

    // Reads through a connection of its own and so sees what the index has written to its file.
    // Give a path only when the statement has a ? to fill.
    qint64 count(const char* sql, const QString& path = {})
    {
        return RawDatabase(here).count(sql, path.isNull() ? QByteArray() : nativePath(path));
    }

    QString photos() { return temp.folder("Photos"); }

    // Must be declared before the index, since members are built in this order and the index opens
    // this path.
    const QString here = temp / u"visual-index.sqlite"_s;
    VisualIndex index{here};
};

// The export is prepared as a separate copy and then renamed over the destination, so a reader
// finds either the old file or the complete new one.
TEST_F(IndexTransferTest, AnExportReplacesTheDestinationInOneStepAndIsAPrivateCopy)
{
    index.addRoot(fileURL(photos()));
    index.store(asset(photos() + u"/a.png"_s));
    const QString exports = temp.folder("Exports");
    const QString destination = exports + u"/Tarnwick index.vlindex"_s;
    {
        QFile old(destination);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older export");
    }
    // A second name of the old file sees whether it was written over.
    ASSERT_EQ(::link(QFile::encodeName(destination).constData(), QFile::encodeName(exports + u"/kept"_s).constData()), 0);

    index.exportIndex(fileURL(destination));
    QFile kept(exports + u"/kept"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "an older export") << "renamed over, never written in place";
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(destination).constData(), &status), 0);
    // The mask removes the file type bits and leaves the permissions: read and write for the
    // owner, nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Hidden entries must be listed, or a leftover copy whose name starts with a dot would go
    // unnoticed.
    QStringList left = QDir(exports).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, QStringList({u"Tarnwick index.vlindex"_s, u"kept"_s})) << "no hidden copy stays";
    // The exported file opens as an index in its own right, with both the files and the roots.
    VisualIndex copy(destination);
    EXPECT_EQ(copy.allAssetPaths(), QStringList({photos() + u"/a.png"_s}));
    EXPECT_EQ(copy.roots(), QList<QUrl>({fileURL(photos())}));
}

TEST_F(IndexTransferTest, AFailedExportSaysWhyAndLeavesNoHiddenCopy)
{
    const QString exports = temp.folder("Exports");
    // A folder in the destination's place cannot be renamed over.
    temp.folder("Exports/Taken.vlindex/inside");
    // The two fail at different points. In a folder that does not exist no copy can be made; in
    // front of a folder that is not empty the copy is made and the rename fails, so there the copy
    // has to be cleared away.
    const QUrl cases[] = {fileURL(temp / u"Nowhere/index.vlindex"_s), fileURL(exports + u"/Taken.vlindex"_s)};
    for (const QUrl& destination : cases) {
        try {
            index.exportIndex(destination);
            ADD_FAILURE() << "exported to " << qPrintable(destination.toString());
        } catch (const VisualIndex::TransferError& error) {
            EXPECT_EQ(error.kind(), VisualIndex::TransferError::Case::exportFailure);
            // Only the start and end are fixed; the reason between them depends on the system.
            EXPECT_TRUE(error.message().startsWith(u"The index could not be exported: "_s));
            EXPECT_TRUE(error.message().endsWith(u". Check that the destination is writable and has free space."_s));
        }
    }
    EXPECT_EQ(QDir(exports).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({u"Taken.vlindex"_s}));
}

// Renaming a copy over the open database would leave this index writing to a file that no longer
// has a name. The write-ahead log beside it belongs to the same database and is refused too.
TEST_F(IndexTransferTest, AnExportNeverReplacesTheIndexItselfOrWhatSQLiteKeepsBesideIt)
{
    index.store(asset(photos() + u"/a.png"_s));
    // The same folder reached through a link is the same place.
    const QString through = temp / u"through"_s;
    ASSERT_EQ(::symlink(QFile::encodeName(temp.path()).constData(), QFile::encodeName(through).constData()), 0);
    const QString cases[] = {here, through + u"/visual-index.sqlite"_s, here + u"-wal"_s};
    for (const QString& destination : cases) {
        try {
            index.exportIndex(fileURL(destination));
            ADD_FAILURE() << "exported onto " << qPrintable(destination);
        } catch (const VisualIndex::TransferError& error) {
            EXPECT_EQ(error.kind(), VisualIndex::TransferError::Case::exportFailure) << qPrintable(destination);
        }
    }
    // Written after the refused exports and read back through a second index, which shows that the
    // first is still connected to the file at this path.
    index.store(asset(photos() + u"/b.png"_s));
    VisualIndex reopened(here);
    QStringList paths = reopened.allAssetPaths();
    paths.sort();
    EXPECT_EQ(paths, QStringList({photos() + u"/a.png"_s, photos() + u"/b.png"_s})) << "the index still writes its file";
}

TEST_F(IndexTransferTest, WhatIsNoIndexIsRefusedByNameAndChangesNothing)
{
    index.store(asset(photos() + u"/a.png"_s));
    // Returns the full path, so that a file can be made right inside the list of cases below.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(temp / name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return temp / name;
    };
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(temp / u"Holiday.png"_s));
    const QString foreign = temp / u"foreign.sqlite"_s;
    // A real SQLite database without the tables of an index, so recognising the file format is not
    // enough.
    RawDatabase(foreign).exec("CREATE TABLE notes(path TEXT); INSERT INTO notes VALUES ('x');");
    // Tables in name only: views would run the file's SQL as this index.
    const QString views = temp / u"views.vlindex"_s;
    RawDatabase(views).exec("CREATE TABLE real_assets(path TEXT, indexed_at REAL); "
                            "CREATE VIEW assets AS SELECT * FROM real_assets; CREATE TABLE roots(path TEXT, added REAL);");
    // In order: a picture, plain text, a database with other tables, one whose "assets" is a view,
    // and a path where nothing exists. All must end in the same kind of error.
    const QString cases[] = {temp / u"Holiday.png"_s, write(u"notes.txt"_s, "just some words\n"), foreign, views,
                             temp / u"missing.vlindex"_s};
    for (const QString& path : cases) {
        // The message quotes the name after the last slash, not the whole path.
        const QString name = path.mid(path.lastIndexOf(u'/') + 1);
        try {
            index.importIndex(fileURL(path));
            ADD_FAILURE() << "imported " << qPrintable(name);
        } catch (const VisualIndex::TransferError& error) {
            EXPECT_EQ(error.kind(), VisualIndex::TransferError::Case::notAnIndex) << qPrintable(name);
            EXPECT_EQ(error.message(), u"“"_s + name
                                           + u"” is not a Tarnwick index. Choose a file made with Visual Search ▸ "
                                             u"Manage ▸ Export Index…"_s);
        }
    }
    EXPECT_EQ(index.allAssetPaths(), QStringList({photos() + u"/a.png"_s}));
    EXPECT_TRUE(index.roots().isEmpty());
    // SQLite creates a missing file by default when it opens one, so a mistyped name could
    // otherwise leave an empty database behind.
    EXPECT_FALSE(QFile::exists(temp / u"missing.vlindex"_s)) << "no database made where none was";
}

TEST_F(IndexTransferTest, OnlyFilesUnderRootsThatExistHereAreTakenAndThoseRootsAdded)
{
    const QString clips = u"/nonexistent-volume/Clips"_s;
    // Of the six files only the two under Photos count. "Photosx/c.png" shares the letters but not
    // the folder, the clip's root does not exist here, and the others lie under refused roots. The
    // quote in the index's own name checks that it reaches SQL intact.
    const QString source = sourceIndex(u"it's mine.vlindex"_s, {photos(), clips, u"/"_s, u"/usr/share"_s},
                                       {photos() + u"/a.png"_s, photos() + u"/sub/b.png"_s, photos() + u"x/c.png"_s,
                                        clips + u"/d.mov"_s, u"/etc/e.png"_s, u"/usr/share/f.png"_s});
    const VisualIndex::ImportReport report = index.importIndex(fileURL(source));
    EXPECT_EQ(report.files, 2) << "a sibling folder sharing the name's start is not under the root";
    EXPECT_EQ(report.folders, QStringList({photos()}));
    EXPECT_EQ(report.missing, QStringList({clips}));
    EXPECT_EQ(report.refused, QStringList({u"/"_s, u"/usr/share"_s}));
    QStringList paths = index.allAssetPaths();
    paths.sort();
    EXPECT_EQ(paths, QStringList({photos() + u"/a.png"_s, photos() + u"/sub/b.png"_s}));
    EXPECT_EQ(index.roots(), QList<QUrl>({fileURL(photos())}));

    // A second import takes no files, because a record must be strictly later to replace one here.
    // The folder is reported again but not added twice.
    const VisualIndex::ImportReport again = index.importIndex(fileURL(source));
    EXPECT_EQ(again.files, 0) << "equal times are not taken";
    EXPECT_EQ(again.folders, QStringList({photos()}));
    EXPECT_EQ(index.roots().size(), 1);
}

// Two files go through the same steps, and only their index times differ: one is later in the
// source, the other equal. The second shows what must stay untouched.
TEST_F(IndexTransferTest, AFileIndexedLaterThereReplacesAllItsRowsHereAndItsFailuresGo)
{
    const QString later = photos() + u"/later.png"_s;
    const QString same = photos() + u"/same.png"_s;
    const QString source = sourceIndex(u"other.vlindex"_s, {photos()}, {later, same});
    {
        VisualIndex other(source);
        other.setVectors(later, {{std::nullopt, std::vector<float>(4, 0.5f)}}, u"model@1"_s);
    }
    // 200 against 100 here makes this record the later one; the other is 100 against 100.
    setIndexedAt(source, later, 200);
    setIndexedAt(source, same, 100);

    // The local records get a modification time of 50 and the source's have 100, so the stored
    // time tells which record is in place.
    index.store(asset(later, 50));
    index.store(asset(same, 50));
    setIndexedAt(here, later, 100);
    setIndexedAt(here, same, 100);
    // Both files get a caption, a failure and a miss. For the later file all three must go,
    // although the source has nothing to put in their place.
    for (const QString& path : {later, same}) {
        index.storeCaption({u"Old"_s, u"an old caption"_s, {}}, path, u"en"_s, 50);
        index.setFailure(fileURL(path), 50, std::nullopt);
        index.setMiss(path, u"model@1"_s, 50);
    }

    const VisualIndex::ImportReport report = index.importIndex(fileURL(source));
    EXPECT_EQ(report.files, 1);
    EXPECT_EQ(index.storedModificationTime(fileURL(later)), 100.0) << "the imported record";
    EXPECT_EQ(index.storedModificationTime(fileURL(same)), 50.0) << "equal times keep the local one";
    EXPECT_EQ(index.vectorPaths(u"model@1"_s), QSet<QString>({later}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM captions WHERE path = ?", later), 0) << "no caption there, none here";
    EXPECT_EQ(count("SELECT COUNT(*) FROM captions WHERE path = ?", same), 1);
    EXPECT_FALSE(index.failure(fileURL(later)));
    EXPECT_TRUE(index.failure(fileURL(same)));
    EXPECT_FALSE(index.misses(u"model@1"_s).contains(later));
    EXPECT_TRUE(index.misses(u"model@1"_s).contains(same));
}

// A root is judged by the place it leads to, not by its spelling, so a comparison with "/" or
// "/etc" as text would not be enough.
TEST_F(IndexTransferTest, RootsThatLeadToTheWholeDiskOrTheSystemAreRefusedHoweverTheyAreWritten)
{
    const QString whole = temp / u"whole-disk"_s;
    ASSERT_EQ(::symlink("/", QFile::encodeName(whole).constData()), 0);
    // The repeated part climbs 24 levels, and going up from "/" stays at "/", so it ends at the
    // top of the disk from any shallower folder. "/home/../etc" leads to /etc.
    const QString roots[] = {whole, photos() + u"/../../.."_s.repeated(8), u"/home/../etc"_s, u"//"_s};
    QStringList files;
    // One file under each root, so a root accepted by mistake would show in the file count.
    for (const QString& root : roots)
        files.append(root + u"/taken.png"_s);
    const QString source = sourceIndex(u"hostile.vlindex"_s, QStringList(std::begin(roots), std::end(roots)), files);

    const VisualIndex::ImportReport report = index.importIndex(fileURL(source));
    EXPECT_EQ(report.files, 0);
    EXPECT_EQ(report.folders, QStringList());
    // The report gives refused roots as the source wrote them, not where they lead. Both lists are
    // sorted because the order is not what is checked.
    QStringList refused = report.refused, written(std::begin(roots), std::end(roots));
    refused.sort();
    written.sort();
    EXPECT_EQ(refused, written);
    EXPECT_TRUE(index.allAssetPaths().isEmpty());
    EXPECT_TRUE(index.roots().isEmpty());
}

// The import rewrites the linked root and the paths beneath it to their real place, in the file
// records and in the vectors alike.
TEST_F(IndexTransferTest, ARootSpelledThroughALinkIsTakenAsItIsHereAndCanBeRemovedWithItsFiles)
{
    const QString link = temp / u"via-link"_s;
    ASSERT_TRUE(QFile::link(photos(), link));
    const QString source =
        sourceIndex(u"linked.vlindex"_s, {link}, {link + u"/a.png"_s, link + u"/sub/b.png"_s});
    {
        VisualIndex other(source);
        other.setVectors(link + u"/a.png"_s, {{std::nullopt, std::vector<float>(4, 0.5f)}}, u"model@1"_s);
    }
    const VisualIndex::ImportReport report = index.importIndex(fileURL(source));
    EXPECT_EQ(report.files, 2);
    EXPECT_EQ(report.folders, QStringList({photos()}));
    EXPECT_EQ(index.roots(), QList<QUrl>({fileURL(photos())}));
    QStringList paths = index.allAssetPaths();
    paths.sort();
    EXPECT_EQ(paths, QStringList({photos() + u"/a.png"_s, photos() + u"/sub/b.png"_s}));
    EXPECT_EQ(index.vectorPaths(u"model@1"_s), QSet<QString>({photos() + u"/a.png"_s}));

    // The comparison with local records has to use the rewritten paths; by the linked spelling
    // both files would look new again.
    EXPECT_EQ(index.importIndex(fileURL(source)).files, 0) << "the same files again are the ones here";
    // Removed by the linked spelling although the root is stored by its real path. The vectors and
    // search rows must go as well, or they would stay behind without a file.
    index.removeRoot(fileURL(link));
    EXPECT_TRUE(index.roots().isEmpty());
    EXPECT_TRUE(index.allAssetPaths().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM vectors"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM search"), 0);
}

// A root with ".." in it is refused even when it leads to an ordinary folder.
TEST_F(IndexTransferTest, ARootThatClimbsWithDotDotIsRefusedAndWidensNothing)
{
    // The subfolder exists, so both paths lead somewhere and cannot be turned down merely as
    // missing.
    temp.folder("Photos/sub");
    // This one leads back to Photos itself.
    const QString climbing = photos() + u"/sub/.."_s;
    // This one ends at the temporary folder, one level above Photos, and taking it would bring in
    // outside.png.
    const QString wider = temp.path() + u"/Photos/../Photos/sub/../.."_s;
    const QString source =
        sourceIndex(u"climbing.vlindex"_s, {climbing, wider}, {climbing + u"/a.png"_s, temp / u"outside.png"_s});
    const VisualIndex::ImportReport report = index.importIndex(fileURL(source));
    EXPECT_EQ(report.files, 0);
    EXPECT_EQ(report.folders, QStringList());
    QStringList refused = report.refused;
    refused.sort();
    QStringList written{climbing, wider};
    written.sort();
    EXPECT_EQ(refused, written);
    EXPECT_TRUE(index.roots().isEmpty());
    EXPECT_TRUE(index.allAssetPaths().isEmpty());
}

TEST_F(IndexTransferTest, AFileThatClimbsOutOfItsRootIsNotUnderIt)
{
    temp.folder("Photos/sub");
    const QString kept = photos() + u"/sub/a.png"_s;
    // Beginning with the root's path is not enough: the second and third files climb out of
    // Photos, and the fourth is the folder itself. Only a whole ".." between slashes climbs, so
    // "..hidden.png" is an ordinary name and is taken.
    const QString source = sourceIndex(u"other.vlindex"_s, {photos()},
                                       {kept, photos() + u"/../../etc/passwd"_s, photos() + u"/sub/../../x/b.png"_s,
                                        photos() + u"/sub/.."_s, photos() + u"/..hidden.png"_s});
    const VisualIndex::ImportReport report = index.importIndex(fileURL(source));
    EXPECT_EQ(report.files, 2);
    QStringList paths = index.allAssetPaths();
    paths.sort();
    EXPECT_EQ(paths, QStringList({photos() + u"/..hidden.png"_s, kept})) << "a name that merely starts with dots is one";
}

// The two reads before the import matter: they fill what the index keeps in memory with empty
// results. Without them the test would pass even if the import forgot to drop those.
TEST_F(IndexTransferTest, WhatWasReadBeforeAnImportIsReadAgainAfterIt)
{
    const QString file = photos() + u"/a.png"_s;
    const QString source = sourceIndex(u"other.vlindex"_s, {photos()}, {file});
    {
        VisualIndex other(source);
        other.setVectors(file, {{std::nullopt, std::vector<float>(4, 0.5f)}}, u"model@1"_s);
    }
    // Both are kept between calls until the index changes.
    EXPECT_TRUE(index.vectorSet(u"model@1"_s).paths.isEmpty());
    EXPECT_TRUE(index.allAssets().isEmpty());

    ASSERT_EQ(index.importIndex(fileURL(source)).files, 1);
    EXPECT_EQ(index.vectorSet(u"model@1"_s).paths, QStringList({file}));
    ASSERT_EQ(index.allAssets().size(), 1);
    EXPECT_EQ(index.allAssets().first().path, file);
}

TEST_F(IndexTransferTest, AnIndexOfAnOlderLayoutIsRefusedWholeAndAddsNoRoot)
{
    index.store(asset(photos() + u"/kept.png"_s));
    const QString old = temp / u"old.vlindex"_s;
    // Has both tables an index needs, so it is recognised as one and fails only in the merge, for
    // lack of the "lowres" column.
    RawDatabase(old).exec(
        "CREATE TABLE assets (path TEXT PRIMARY KEY, mtime REAL, size INTEGER, width INTEGER, height INTEGER, "
        "created REAL, year INTEGER, aspect TEXT, labels TEXT, text TEXT, colors TEXT, indexed_at REAL, "
        "embedding BLOB, duration REAL, label_times TEXT); CREATE TABLE roots (path TEXT PRIMARY KEY, added REAL);");
    // Photos exists here, so its root would be accepted. Finding no root afterwards shows that the
    // whole import is undone and not just its files.
    RawDatabase(old).exec(("INSERT INTO roots VALUES ('" + photos().toUtf8() + "', 1); INSERT INTO assets(path, mtime, "
                           "indexed_at) VALUES ('" + photos().toUtf8() + "/new.png', 1, 5);")
                              .constData());
    try {
        index.importIndex(fileURL(old));
        ADD_FAILURE() << "an index without the later columns was merged";
    } catch (const VisualIndex::TransferError& error) {
        EXPECT_EQ(error.kind(), VisualIndex::TransferError::Case::merge);
        EXPECT_TRUE(error.message().startsWith(u"The index could not be imported: "_s)) << qPrintable(error.message());
        EXPECT_TRUE(error.message().contains(u"lowres"_s)) << qPrintable(error.message());
    }
    EXPECT_EQ(index.allAssetPaths(), QStringList({photos() + u"/kept.png"_s}));
    EXPECT_TRUE(index.roots().isEmpty());
    // The file stays attached to nothing: a later import works.
    const QString good = sourceIndex(u"good.vlindex"_s, {photos()}, {photos() + u"/new.png"_s});
    // The failed import must let go of its file, or the next one could not attach another.
    EXPECT_EQ(index.importIndex(fileURL(good)).files, 1);
}

// The import asks the caller's function whether each root exists from the
// index's own queue: an entry point called from there must not wait on the
// queue it holds.
class VisualIndexEntryTest : public IndexTransferTest {
protected:
    // Calls the index from inside an import, once to read and once to write. Both tests below run
    // it, and the kind of build decides which of them is compiled.
    void importCallingBack()
    {
        index.store(asset(photos() + u"/here.png"_s, 120));
        const QString source = sourceIndex(u"other.vlindex"_s, {photos()}, {photos() + u"/there.png"_s});
        std::optional<VisualIndex::StoredColors> seen;
        // The function answers yes for whichever root it is asked about, so the outcome does not
        // depend on the disk.
        const VisualIndex::ImportReport report = index.importIndex(fileURL(source), [&](const QString&) {
            seen = index.colors(fileURL(photos() + u"/here.png"_s));
            index.noteVectorMiss(photos() + u"/here.png"_s, u"model@1"_s, 120, false);
            return true;
        });
        // Empty if the function was not called or the read found nothing; checked before it is
        // dereferenced.
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->mtime, 120.0);
        EXPECT_EQ(report.files, 1);
        // The miss noted during the import must still be there after the merge has finished.
        EXPECT_EQ(index.misses(u"model@1"_s).value(photos() + u"/here.png"_s), 120.0);
    }
};

#ifdef QT_NO_DEBUG
// QT_NO_DEBUG is defined in release builds. There the nested calls run at once on the queue they
// are already on, since waiting for it would never end.
TEST_F(VisualIndexEntryTest, AnEntryPointCalledFromTheIndexQueueRunsInPlace)
{
    importCallingBack();
}
#else
TEST_F(VisualIndexEntryTest, AnEntryPointCalledFromTheIndexQueueStopsADebugBuild)
{
    // This style starts the test program afresh for the child. A plain fork copies only the
    // calling thread, so locks held by others could block the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The function runs in the child process, which has to stop with a message containing these
    // words; the parent's index is not touched.
    EXPECT_DEATH(importCallingBack(), "own queue");
}
#endif

} // namespace
} // namespace tarnwick
