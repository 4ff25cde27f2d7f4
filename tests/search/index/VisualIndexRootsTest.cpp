/*
 * Checks the folders an index watches and what happens as its file is opened. Root cases add
 * folders, fill all tables for chosen paths, remove a root, and count through a raw connection
 * which tables still hold a path. Opening cases prepare a file first, such as an older schema, a
 * damaged database, a folder in its place or a locked file, and then construct the index and look
 * at its failure, its one-time notice and the files left on disk. Smaller cases cover the test for
 * transport streams, the skipped folder names and the index shared by the whole process.
 */
#include "search/index/VisualIndex.h"

#include "RawDatabase.h"
#include "platform/files/NativePath.h"
#include "support/CaseCopy.h"
#include "support/FoldingVolume.h"
#include "support/MediaFixtures.h"
#include "support/TempHome.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLoggingCategory>
#include <QStringList>

#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>
#include <vector>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using test::RawDatabase;

// There is no index member here, because many cases have to prepare the database file before it is
// opened. The file lies in a subfolder that the index makes by itself; a raw connection does not,
// so a case that uses one first has to make the folder.
class VisualIndexRootsTest : public test::TempHomeTest {
protected:
    QString databasePath() const { return temp / u"index/visual-index.sqlite"_s; }

    // Keeps the order in which the index lists its roots, so a comparison also checks their
    // places.
    QStringList rootPaths(VisualIndex& index)
    {
        QStringList paths;
        for (const QUrl& url : index.roots())
            paths.append(localPath(url));
        return paths;
    }

    // One row in every table that keeps rows per path.
    void fill(VisualIndex& index, const QString& path)
    {
        // Six calls fill eight tables: storing the asset also writes its full-text row, and so
        // does storing the caption. A failure is given by URL, the others by path.
        VisualAsset asset;
        asset.path = path;
        index.store(asset);
        index.setVectors(path, {{std::nullopt, std::vector<float>(4, 0.5f)}}, u"m@1"_s);
        index.setParts(path, {{std::nullopt, QList<quint64>(PartSet::kRowWords, 1), 300}}, u"tag"_s);
        index.storeCaption({u"name"_s, u"words"_s, {}}, path, u"en"_s, 1);
        index.setFailure(fileURL(path), 1.0, std::nullopt);
        index.setMiss(path, u"m@1"_s, 1.0);
    }

    // How many of the eight per-path tables hold a row of the path.
    int tablesHolding(const QString& path)
    {
        // Uses its own connection, so it counts what is committed in the file and not what the
        // index may have cached. The path is bound as its native bytes, which keeps names that are
        // not UTF-8 comparable. A result of 8 means untouched, 0 wholly removed.
        RawDatabase raw(databasePath());
        int holding = 0;
        for (const char* sql :
             {"SELECT COUNT(*) FROM assets WHERE path = ?", "SELECT COUNT(*) FROM search WHERE path = ?",
              "SELECT COUNT(*) FROM vectors WHERE path = ?", "SELECT COUNT(*) FROM parts WHERE path = ?",
              "SELECT COUNT(*) FROM captions WHERE path = ?", "SELECT COUNT(*) FROM captions_fts WHERE path = ?",
              "SELECT COUNT(*) FROM failures WHERE path = ?", "SELECT COUNT(*) FROM vector_misses WHERE path = ?"})
            holding += raw.count(sql, nativePath(path)) > 0 ? 1 : 0;
        return holding;
    }
};

// A path is refused if it is a system folder or lies below one, compared by whole components:
// /usr/local/share falls under /usr, while /usrx merely starts with the same letters.
TEST_F(VisualIndexRootsTest, SystemLocationsAreRefusedAsWholePathComponents)
{
    const QString home = QDir::homePath();
    const struct {
        QString path;
        bool refused;
    } table[] = {
        {u"/usr/local/share"_s, true},
        {u"/usr"_s, true},
        {u"/proc/self"_s, true},
        {u"/etc"_s, true},
        {u"/var/lib/photos"_s, true},
        {u"/lib64"_s, true},
        {u"/opt/app/pictures"_s, true},
        {home + u"/.cache"_s, true},
        {home + u"/.cache/thumbnails/large"_s, true},
        {qEnvironmentVariable("XDG_DATA_HOME") + u"/Trash/files"_s, true},
        {u"/usrx"_s, false},
        {u"/optical/shots"_s, false},
        {home + u"/.cachex"_s, false},
        {home + u"/Pictures"_s, false},
        {u"/"_s, false}, // refused by addRoot on its own
    };
    for (const auto& row : table)
        EXPECT_EQ(VisualIndex::isSystemLocation(fileURL(row.path)), row.refused) << row.path.toStdString();

    VisualIndex index(databasePath());
    // The last of these reaches a system folder by way of "..", so the path has to be cleaned
    // before it is compared. "/" is no system location by the table above and still must not be
    // added.
    for (const QString& refused : {u"/"_s, u"/usr/local/share"_s, home + u"/.cache"_s, u"/usr/../usr/share"_s})
        index.addRoot(fileURL(refused));
    EXPECT_EQ(rootPaths(index), QStringList());
    index.addRoot(fileURL(u"/usrx"_s));
    EXPECT_EQ(rootPaths(index), QStringList{u"/usrx"_s});
}

TEST_F(VisualIndexRootsTest, AFolderAddedTwiceKeepsItsFirstPlaceAndALinkIsStoredResolved)
{
    const QString pictures = temp.folder(u"Pictures"_s);
    const QString trips = temp.folder(u"Trips"_s);
    ASSERT_EQ(::symlink(nativePath(pictures).constData(), nativePath(temp / u"link"_s).constData()), 0);
    VisualIndex index(databasePath());
    index.addRoot(fileURL(pictures));
    index.addRoot(fileURL(trips));
    // The link and the spelling with "/./" both lead to Pictures, which is already a root. Neither
    // adds a row nor moves Pictures behind Trips.
    index.addRoot(fileURL(temp / u"link"_s));
    index.addRoot(fileURL(pictures + u"/./"_s));
    EXPECT_EQ(rootPaths(index), (QStringList{pictures, trips}));
    EXPECT_EQ(RawDatabase(databasePath()).count("SELECT COUNT(*) FROM roots"), 2);
}

// Removing a root deletes the rows below it unless another root still covers them. Both directions
// are tried: first the inner folder goes while the outer stays, then the outer goes while the
// inner stays.
TEST_F(VisualIndexRootsTest, RemovingARootKeepsTheRowsANestedOrSurroundingRootCovers)
{
    const QString pictures = temp.folder(u"Pictures"_s);
    const QString trips = temp.folder(u"Pictures/Trips"_s);
    VisualIndex index(databasePath());
    index.addRoot(fileURL(pictures));
    index.addRoot(fileURL(trips));
    for (const QString& path : {pictures + u"/a.jpg"_s, trips + u"/b.jpg"_s, trips + u"/deep/c.jpg"_s})
        fill(index, path);

    index.removeRoot(fileURL(trips));
    EXPECT_EQ(tablesHolding(trips + u"/b.jpg"_s), 8) << "the surrounding root still covers Trips";
    EXPECT_EQ(rootPaths(index), QStringList{pictures});

    index.addRoot(fileURL(trips));
    // a.jpg lay under Pictures alone and loses its rows in all eight tables. The two files under
    // Trips, one of them a folder deeper, keep theirs.
    index.removeRoot(fileURL(pictures));
    EXPECT_EQ(tablesHolding(pictures + u"/a.jpg"_s), 0);
    EXPECT_EQ(tablesHolding(trips + u"/b.jpg"_s), 8);
    EXPECT_EQ(tablesHolding(trips + u"/deep/c.jpg"_s), 8);
    EXPECT_EQ(rootPaths(index), QStringList{trips});
    EXPECT_EQ(index.allAssetPaths().size(), 2) << "the cached list was read afresh";
}

// Each pair would be confused by a careless match. As LIKE patterns, "/t/50%" also takes 50x and
// "a_b" takes aXb, a backslash may act as an escape, and LIKE ignores ASCII letter case. "/t/pre"
// is a plain prefix of "/t/prefix" without being its folder.
TEST_F(VisualIndexRootsTest, ARootsNameIsOnlyItselfLetterCaseAndWildcardsAlike)
{
    const struct {
        QString removed;
        QString neighbour;
    } table[] = {
        {u"/t/50%"_s, u"/t/50x"_s},
        {u"/t/a_b"_s, u"/t/aXb"_s},
        {u"/t/back\\slash"_s, u"/t/backXslash"_s},
        {u"/a/Photos"_s, u"/a/photos"_s},
        {u"/t/pre"_s, u"/t/prefix"_s},
    };
    for (const auto& row : table) {
        // Each pair starts from a new file. The index of the round before was closed at the end of
        // its scope.
        QFile::remove(databasePath());
        VisualIndex index(databasePath());
        index.addRoot(fileURL(row.removed));
        index.addRoot(fileURL(row.neighbour));
        fill(index, row.removed + u"/one.jpg"_s);
        fill(index, row.neighbour + u"/two.jpg"_s);
        index.removeRoot(fileURL(row.removed));
        EXPECT_EQ(tablesHolding(row.removed + u"/one.jpg"_s), 0) << row.removed.toStdString();
        EXPECT_EQ(tablesHolding(row.neighbour + u"/two.jpg"_s), 8) << row.neighbour.toStdString();
    }
}

// The folder is treated as a volume where Photos, PHOTOS and photos are one name, as long as the
// object made for it lives. Rows stored under another spelling then belong to the root too and
// must go with it.
TEST_F(VisualIndexRootsTest, OnAVolumeThatFoldsCaseARootTakesTheRowsOfEverySpellingOfItsName)
{
    const QString stick = temp.folder(u"Stick"_s);
    const test::FoldingVolume folding(stick);
    const QString photos = temp.folder(u"Stick/Photos"_s);
    VisualIndex index(databasePath());
    index.addRoot(fileURL(photos));
    index.addRoot(fileURL(stick + u"/Photos/Kept"_s));
    fill(index, photos + u"/a.jpg"_s);
    fill(index, stick + u"/PHOTOS/b.jpg"_s);
    fill(index, stick + u"/photos/kept/c.jpg"_s);
    // Folding the case must not loosen the rest of the comparison: Photosx is still another folder
    // and keeps its rows.
    fill(index, stick + u"/Photosx/d.jpg"_s);
    index.removeRoot(fileURL(photos));
    EXPECT_EQ(tablesHolding(photos + u"/a.jpg"_s), 0);
    EXPECT_EQ(tablesHolding(stick + u"/PHOTOS/b.jpg"_s), 0);
    EXPECT_EQ(tablesHolding(stick + u"/photos/kept/c.jpg"_s), 8) << "a nested root covers it, however spelt";
    EXPECT_EQ(tablesHolding(stick + u"/Photosx/d.jpg"_s), 8);
}

// Two file names look alike but differ in bytes: the first has the character U+00E9, two bytes in
// UTF-8, the second the single byte E9. The count of 1 shows that they stay two rows and were not
// merged into one spelling.
TEST_F(VisualIndexRootsTest, RootsAndRowsWhoseNamesAreNotUtf8KeepTheirBytes)
{
    const QString folder = pathText(QByteArray("/t/\xe9t\xe9"));
    VisualIndex index(databasePath());
    index.addRoot(fileURL(folder));
    fill(index, folder + u"/caf\xe9.jpg"_s);
    const QString latin = folder + pathText(QByteArray("/caf\xe9.jpg"));
    fill(index, latin);
    EXPECT_EQ(rootPaths(index), QStringList{folder});
    EXPECT_EQ(RawDatabase(databasePath()).count("SELECT COUNT(*) FROM assets WHERE path = ?", nativePath(latin)), 1);
    EXPECT_TRUE(index.allAssetPaths().contains(latin));
    index.removeRoot(fileURL(folder));
    EXPECT_EQ(tablesHolding(latin), 0);
}

TEST_F(VisualIndexRootsTest, PruningRemovesRootsThatWouldNowBeRefusedWithTheirRows)
{
    const QString kept = temp.folder(u"Pictures"_s);
    {
        // This index is closed at the end of the block, after it has made the tables. The raw
        // connection can then insert roots that addRoot would refuse.
        VisualIndex index(databasePath());
        fill(index, u"/usr/share/backgrounds/x.png"_s);
        fill(index, kept + u"/y.png"_s);
    }
    {
        RawDatabase raw(databasePath());
        raw.exec(("INSERT INTO roots(path, added) VALUES ('/', 1), ('/usr/share', 2), ('" + kept.toUtf8()
                  + "', 3)")
                     .constData());
    }
    VisualIndex index(databasePath());
    // Removing "/" would take every row if nothing else covered them. y.png stays in all eight
    // tables because Pictures is still a root, while x.png loses its last cover with /usr/share.
    index.dropSystemRoots();
    EXPECT_EQ(rootPaths(index), QStringList{kept});
    EXPECT_EQ(tablesHolding(u"/usr/share/backgrounds/x.png"_s), 0);
    EXPECT_EQ(tablesHolding(kept + u"/y.png"_s), 8);
}

TEST_F(VisualIndexRootsTest, AFileOfAnEarlierVersionGainsItsColumnsWithZeros)
{
    // Needed because SQLite makes a missing file but not a missing folder, and here the raw
    // connection comes first.
    QDir().mkpath(temp / u"index"_s);
    {
        RawDatabase raw(databasePath());
        // These tables lack the columns lowres and sampler in assets and side in parts, and the
        // other tables are absent altogether. Opening the index has to add them without losing the
        // rows already there.
        raw.exec("CREATE TABLE assets (path TEXT PRIMARY KEY, mtime REAL, size INTEGER, width INTEGER, height "
                 "INTEGER, created REAL, year INTEGER, aspect TEXT, labels TEXT, text TEXT, colors TEXT, indexed_at "
                 "REAL, embedding BLOB, duration REAL, label_times TEXT);"
                 "CREATE TABLE parts (path TEXT NOT NULL, t REAL NOT NULL, tag TEXT NOT NULL, codes BLOB NOT NULL, "
                 "PRIMARY KEY (path, t));"
                 "INSERT INTO assets(path, mtime, size, width, height) VALUES ('/p/old.jpg', 5, 10, 640, 480);");
        // The blob has the exact length of a part row, eight bytes to a word. With any other
        // length the row would be passed over and the check of its side would find nothing.
        raw.exec(("INSERT INTO parts(path, t, tag, codes) VALUES ('/p/old.jpg', -1, 'tag', zeroblob("
                  + QByteArray::number(PartSet::kRowWords * 8) + "))")
                     .constData());
    }
    // The index opens before the raw connection looks, since it is the opening that brings the
    // file up to date.
    VisualIndex index(databasePath());
    RawDatabase raw(databasePath());
    EXPECT_EQ(raw.rows("SELECT lowres, sampler FROM assets"), (QList<QVariantList>{{qint64(0), qint64(0)}}));
    EXPECT_EQ(raw.value("SELECT side FROM parts"), QVariant(qint64(0)));
    for (const char* table : {"roots", "search", "vectors", "captions", "captions_fts", "failures", "vector_misses"})
        EXPECT_EQ(raw.count("SELECT COUNT(*) FROM sqlite_master WHERE name = ?", table), 1) << table;
    EXPECT_EQ(raw.count("SELECT COUNT(*) FROM pragma_table_info('failures') WHERE name = 'tried'"), 1);

    const QList<VisualAsset> assets = index.allAssets();
    ASSERT_EQ(assets.size(), 1);
    EXPECT_EQ(assets[0].width, 640);
    EXPECT_FALSE(assets[0].lowRes);
    EXPECT_EQ(index.sampler(u"/p/old.jpg"_s), 0);
    // The added column holds 0, which counts as no side. The asset is not marked as low
    // resolution, so reading fills in 512.
    EXPECT_EQ(index.partSet(u"tag"_s).sides, QList<qint32>{512});
}

TEST_F(VisualIndexRootsTest, OpeningAgainChangesNothingOfACurrentFile)
{
    {
        VisualIndex index(databasePath());
        fill(index, u"/p/a.jpg"_s);
    }
    // All the statements that made the tables and indexes, joined into one text. It is taken
    // before the second opening, so a column added twice or a table made anew would show as a
    // difference.
    const QVariant schema = RawDatabase(databasePath()).rows("SELECT group_concat(sql, ';') FROM sqlite_master")[0][0];
    VisualIndex again(databasePath());
    EXPECT_EQ(RawDatabase(databasePath()).rows("SELECT group_concat(sql, ';') FROM sqlite_master")[0][0], schema);
    EXPECT_EQ(tablesHolding(u"/p/a.jpg"_s), 8);
}

// A transport stream has the byte 47 hex at the start of a packet, or four bytes in when a time
// code precedes it. A file with one of the two extensions and that byte in neither place is taken
// for something else, such as source code.
TEST_F(VisualIndexRootsTest, TransportStreamsAreToldFromSourceFilesByTheirSyncByte)
{
    // The lengths are given because the contents hold zero bytes, where a plain C string would
    // end. In short.mts the byte stands at the second place, which is neither of the two. The last
    // two names do not have the extension, so their contents do not matter.
    const struct {
        const char* name;
        QByteArray content;
        bool notStream;
    } table[] = {
        {"clip.mts", QByteArray("\x47\x40\x00\x10\x00", 5), false},
        {"clip.M2TS", QByteArray("\x00\x00\x00\x00\x47\x40", 6), false}, // a time code before each packet
        {"source.mts", "import { a } from './b';", true},
        {"empty.m2ts", {}, true},
        {"short.mts", QByteArray("\x00\x47", 2), true},
        {"clip.mp4", "anything", false},
        {"mts", "no extension", false},
    };
    // Built without any file, so it treats everything in the table as present on the disk.
    const test::CloudOnly local;
    for (const auto& row : table) {
        const QString path = temp.file(QString::fromLatin1(row.name), row.content);
        EXPECT_EQ(VisualIndex::isNotTransportStream(fileURL(path), local), row.notStream) << row.name;
    }
    EXPECT_FALSE(VisualIndex::isNotTransportStream(fileURL(temp / u"missing.mts"_s), local))
        << "a file that cannot be opened is not skipped for its content";

    // A placeholder's content is never read: it would start a download.
    const QString dataless = temp.file(u"cloud.mts"_s, "not a stream");
    // The content would give true if it were read, so false shows that it was left alone.
    EXPECT_FALSE(VisualIndex::isNotTransportStream(fileURL(dataless), test::CloudOnly({fileURL(dataless)})));
}

TEST_F(VisualIndexRootsTest, SkippedFolderNamesAreComparedExactly)
{
    const QSet<QString>& names = VisualIndex::skippedFolderNames();
    // The size together with the six names below fixes the whole set: one more name, or one fewer,
    // fails here. Matching is exact because a folder called "pods" may well be a person's own.
    EXPECT_EQ(names.size(), 6);
    for (const QString& name : {u"node_modules"_s, u"bower_components"_s, u"Pods"_s, u"DerivedData"_s,
                                u"__pycache__"_s, u"site-packages"_s})
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    for (const QString& name : {u"Node_Modules"_s, u"pods"_s, u"node_modules2"_s})
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
}

// Warnings of the index's category, gathered while one lives.
class IndexWarnings {
public:
    // Qt takes a plain function as its message handler, so the lambda cannot capture and the texts
    // have to live in a static list. The list is emptied first, which keeps the warnings of an
    // earlier instance out. Messages are not passed on to the previous handler meanwhile.
    IndexWarnings()
    {
        gathered().clear();
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg && QByteArrayView(context.category) == "tarnwick.visualindex")
                gathered().append(text);
        });
    }
    // Puts back the handler that was there before. Left in place, this one would go on swallowing
    // the messages of later cases.
    ~IndexWarnings() { qInstallMessageHandler(previous_); }
    static QStringList& gathered()
    {
        static QStringList texts;
        return texts;
    }

private:
    QtMessageHandler previous_;
};

TEST_F(VisualIndexRootsTest, AFailedStatementIsLoggedAndItsReadIsEmpty)
{
    VisualIndex index(databasePath());
    // Dropped after the index has opened, since opening makes the tables that are absent. The
    // warnings are gathered from after that point, so the first one comes from the write below.
    RawDatabase(databasePath()).exec("DROP TABLE parts");
    const IndexWarnings warnings;
    index.setParts(u"/p/a.jpg"_s, {{std::nullopt, QList<quint64>(PartSet::kRowWords, 0), 1}}, u"tag"_s);
    EXPECT_TRUE(index.partSet(u"tag"_s).paths.isEmpty());
    ASSERT_FALSE(IndexWarnings::gathered().isEmpty());
    EXPECT_TRUE(IndexWarnings::gathered().first().contains(u"no such table: parts"_s))
        << IndexWarnings::gathered().first().toStdString();
}

TEST_F(VisualIndexRootsTest, AnIndexThatCannotBeOpenedSaysSoWhileItLivesAndKeepsNothing)
{
    // A folder where the file should be.
    const QString blocked = temp.folder(u"blocked/visual-index.sqlite"_s);
    VisualIndex index(blocked);
    const std::optional<QString> failure = index.openFailure();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->startsWith(u"The visual index cannot be opened"_s)) << failure->toStdString();
    EXPECT_EQ(index.openFailure(), failure) << "the failure stays while the index lives";
    // The two calls differ in how long they answer: the failure can be asked for again and again,
    // while the notice is handed out once, so that a user is not told twice.
    EXPECT_EQ(index.takeOpenNotice(), failure);
    EXPECT_FALSE(index.takeOpenNotice()) << "told once";

    VisualAsset asset;
    asset.path = u"/p/a.jpg"_s;
    // Without a database the index can still be called: a store reports false, adding a root
    // leaves no root, and reads come back empty. Callers need no check of their own before each
    // call.
    EXPECT_FALSE(index.store(asset));
    index.addRoot(fileURL(temp.path()));
    EXPECT_TRUE(index.allAssets().isEmpty());
    EXPECT_TRUE(index.roots().isEmpty());
    EXPECT_FALSE(index.assetCount());
    EXPECT_TRUE(QFileInfo(blocked).isDir()) << "what stands there is no file of the index and stays";

    VisualIndex fine(databasePath());
    EXPECT_FALSE(fine.openFailure());
    EXPECT_FALSE(fine.takeOpenNotice());
}

// A database whose first page is overwritten past its header: SQLite
// finds it damaged only once it reads the schema.
QByteArray damagedDatabase(const QString& scratch)
{
    {
        // The inner scope closes the index, so its file is complete before the bytes are read.
        VisualIndex made(scratch);
        VisualAsset asset;
        asset.path = u"/p/kept.jpg"_s;
        made.store(asset);
    }
    QFile file(scratch);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // The first 100 bytes are SQLite's file header. Left as it is, it still passes for a database,
    // unlike the text file in the case below. The bound stops at the end of the file or after 4096
    // bytes, whichever comes first.
    for (qsizetype at = 100; at < std::min<qsizetype>(bytes.size(), 4096); ++at)
        bytes[at] = char(0xA5);
    return bytes;
}

// A file that SQLite cannot use is renamed, never deleted, and a new one takes its place, so the
// index works at once. The user gets a notice that names the file kept aside.
TEST_F(VisualIndexRootsTest, AFileThatIsNoDatabaseOrIsDamagedIsKeptAsideAndANewIndexStoresWhatItIsGiven)
{
    // The damaged bytes are made here, before the loop, because each round begins by emptying the
    // folder in which the scratch database lies.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"a text file", "these are notes, not an index\n"_ba.repeated(200)},
        {"a damaged database", damagedDatabase(temp / u"scratch.sqlite"_s)},
    };
    const QString kept = databasePath() + u".damaged-"_s + QDate::currentDate().toString(Qt::ISODate);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        QDir(temp.path()).removeRecursively();
        temp.folder(u"index"_s);
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(each.bytes);
        file.close();
        // Taken already by an earlier rescue: never replaced.
        QFile earlier(kept);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();

        VisualIndex index(databasePath());
        // The rescue succeeded, so this counts as an open index with a notice and not as a
        // failure.
        EXPECT_FALSE(index.openFailure());
        const std::optional<QString> notice = index.takeOpenNotice();
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->contains(QFileInfo(kept + u"-2"_s).fileName())) << notice->toStdString();
        EXPECT_FALSE(index.takeOpenNotice()) << "told once";

        QFile aside(kept + u"-2"_s);
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), each.bytes) << "the damaged file is kept as it was";
        QFile first(kept);
        ASSERT_TRUE(first.open(QIODevice::ReadOnly));
        EXPECT_EQ(first.readAll(), "earlier"_ba);

        VisualAsset asset;
        asset.path = u"/p/new.jpg"_s;
        EXPECT_TRUE(index.store(asset));
        index.addRoot(fileURL(temp.folder(u"Photos"_s)));
        EXPECT_EQ(RawDatabase(databasePath()).count("SELECT COUNT(*) FROM assets WHERE path = ?", "/p/new.jpg"), 1);
        EXPECT_EQ(RawDatabase(databasePath()).count("SELECT COUNT(*) FROM roots"), 1);
    }
}

// A lock held by someone else also makes opening fail, but says nothing about the content. Were it
// treated like damage, a good file would be moved away under the program that is using it.
TEST_F(VisualIndexRootsTest, AnIndexHeldByAnotherConnectionIsNoDamage)
{
    {
        VisualIndex made(databasePath());
    }
    RawDatabase holder(databasePath());
    // With a write-ahead log, BEGIN EXCLUSIVE alone still lets other connections read. The
    // exclusive locking mode keeps them out as well, and the insert makes sure that something is
    // being written.
    holder.exec("PRAGMA locking_mode=EXCLUSIVE");
    holder.exec("BEGIN EXCLUSIVE");
    holder.exec("INSERT INTO roots(path, added) VALUES ('/held', 1)");
    {
        VisualIndex index(databasePath());
        const std::optional<QString> failure = index.openFailure();
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->contains(u"locked"_s)) << failure->toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(databasePath()));
    EXPECT_EQ(QDir(temp / u"index"_s).entryList({u"*damaged*"_s}), QStringList()) << "a busy file is not moved aside";
    // Done after the second index is gone, so the file was locked for its whole life.
    holder.exec("COMMIT");
}

TEST_F(VisualIndexRootsTest, TheSharedIndexIsMadeOnceInTheApplicationDataFolder)
{
    // Alone: an earlier case may have made the shared index in its own home.
    if (test::ranInFreshCopy())
        return;
    // The data folder is the one of the temporary home, so the shared index of this run lies there
    // and not among a user's own files.
    EXPECT_EQ(VisualIndex::defaultPath(), qEnvironmentVariable("XDG_DATA_HOME") + u"/Tarnwick/visual-index.sqlite"_s);
    // Sized in advance, so each thread writes to a slot of its own and the vector never moves.
    // That needs no lock, and the joins below make the slots readable here.
    std::vector<VisualIndex*> seen(6, nullptr);
    std::vector<std::thread> askers;
    for (size_t asker = 0; asker < seen.size(); ++asker)
        askers.emplace_back([&seen, asker] { seen[asker] = &VisualIndex::shared(); });
    for (std::thread& asker : askers)
        asker.join();
    // Six threads ask at about the same time, and all must get the same object. Two instances
    // would each keep their own caches and connection.
    for (VisualIndex* index : seen)
        EXPECT_EQ(index, seen.front());
    EXPECT_TRUE(QFile::exists(VisualIndex::defaultPath()));
}

} // namespace
} // namespace tarnwick
