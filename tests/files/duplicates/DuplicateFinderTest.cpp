/*
 * Checks on files in temporary folders which of them a scan groups as equal, in what order groups
 * and files come, and which marked copies may still go to the trash. Files get a fixed
 * modification date, scan() turns folders into groups, and recheck() later holds those groups
 * against the disk again. The tests of keeper(), marks() and pathPrecedes() need no disk and use
 * records built in memory. Reads are counted or refused by fault objects that take effect by being
 * alive during a scan, so their scope matters.
 */
#include "files/duplicates/DuplicateFinder.h"

#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/FolderTree.h"
#include "support/TempFolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::DuplicateFinder {
namespace {

constexpr qint64 kSecond = 1'000'000'000;
// In nanoseconds, and a whole number of seconds, so offsets of one second change the seconds alone
// and dividing down to milliseconds loses nothing.
constexpr qint64 kBase = 1'700'000'000 * kSecond;

// Counts the reads of every path and refuses those of `refused`.
class ReadLog : public FileSystemFaults {
public:
    explicit ReadLog(QSet<QString> refused = {}) : refused_(std::move(refused)) {}

    int error(Call call, const QString& path) override
    {
        if (call != Call::read)
            return 0;
        // The count goes up before the refusal is decided, so a refused attempt counts as a read
        // too. The lock lets reads come from several threads at once.
        std::lock_guard lock(mutex_);
        ++reads_[path];
        return refused_.contains(path) ? EACCES : 0;
    }
    int reads(const QString& path) const
    {
        std::lock_guard lock(mutex_);
        return reads_.value(path);
    }

private:
    QSet<QString> refused_;
    mutable std::mutex mutex_;
    QHash<QString, int> reads_;
};

QByteArray filled(qsizetype size, char seed)
{
    // Byte i is seed + i % 251, so byte 251 equals byte 0 again. Seeds 'a' and 'b' give contents
    // that differ at each position.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 251);
    return bytes;
}

class DuplicateFinderTest : public test::TempFolderTest {
protected:
    // Writing sets the modification date to the present, so it is put back afterwards to kBase
    // plus `offset` nanoseconds. Files with the same offset cannot be told apart by that date.
    QString file(const QString& relative, const QByteArray& content, qint64 offset = 0) const
    {
        const QString path = temp.file(relative, content);
        dated(path, offset);
        return path;
    }
    static void dated(const QString& path, qint64 offset)
    {
        // Splits into seconds and a remainder: kBase - kSecond gives 1'699'999'999 s and 0 ns. The
        // sum has to stay positive, as a negative remainder is no valid tv_nsec.
        const qint64 when = kBase + offset;
        const timespec times[2] = {{when / kSecond, when % kSecond}, {when / kSecond, when % kSecond}};
        ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
    // A sparse file of `size` zero bytes.
    QString sparse(const QString& relative, qint64 size) const
    {
        // Growing the file by truncate leaves a hole that reads as zeros, so 25 MB files cost
        // hardly any writing. Two sparse files are equal exactly when their sizes are.
        const QString path = temp.file(relative);
        EXPECT_EQ(::truncate(nativePath(path).constData(), size), 0);
        return path;
    }

    QList<DuplicateGroup> scanned(const QStringList& roots = {}, bool includeHidden = false, qint64 minimumSize = 1,
                                  const PlaceholderTest& cloudOnly = {})
    {
        QList<QUrl> urls;
        for (const QString& root : roots.isEmpty() ? QStringList{temp.path()} : roots)
            urls.append(fileURL(root));
        // The tree is taken before and after and has to match, so each test that scans through
        // here also checks that the scan leaves the folder as it was.
        const QStringList before = test::tree(temp.path());
        QList<DuplicateGroup> groups = scan(urls, includeHidden, minimumSize, [](qint64, qint64, bool) {},
                                            [] { return false; }, cloudOnly);
        EXPECT_EQ(test::tree(temp.path()), before);
        return groups;
    }

    // Each group as its files' paths below the folder, sorted, and their size.
    QStringList rows(const QList<DuplicateGroup>& groups) const
    {
        // Paths are sorted here, so comparing rows says nothing about the order of files inside a
        // group, while the groups keep the order scan() gave them. The + 1 drops the slash after
        // the folder's path.
        QStringList lines;
        for (const DuplicateGroup& group : groups) {
            QStringList paths;
            for (const DuplicateFile& copy : group.files)
                paths.append(localPath(copy.url).mid(temp.path().size() + 1));
            paths.sort();
            lines.append(QString::number(group.size) + u": "_s + paths.join(u", "_s));
        }
        return lines;
    }
};

// A minimum of 0 or -5 would let a size of 0 through, so these cases show that empty files are
// left out by a rule of their own.
TEST_F(DuplicateFinderTest, EmptyFilesNeverFormAGroup)
{
    file(u"a"_s, {});
    file(u"b"_s, {});
    file(u"c/d"_s, {});
    for (const qint64 minimum : {-5, 0, 1})
        EXPECT_TRUE(scanned({}, false, minimum).isEmpty()) << minimum;
}

TEST_F(DuplicateFinderTest, FilesUnderTheMinimumSizeAreLeftOut)
{
    file(u"small1"_s, "abc");
    file(u"small2"_s, "abc");
    file(u"big1"_s, "abcd");
    file(u"big2"_s, "abcd");
    // The minimum is inclusive: 4 bytes pass a minimum of 4.
    EXPECT_EQ(rows(scanned({}, false, 4)), (QStringList{u"4: big1, big2"_s}));
    EXPECT_EQ(rows(scanned({}, false, 1)).size(), 2);
}

TEST_F(DuplicateFinderTest, AFileReachedTwiceIsOneFile)
{
    // Two hard links are one file, not a pair of copies.
    const QString original = file(u"A/linked.psd"_s, "layers");
    ASSERT_EQ(::link(nativePath(original).constData(), nativePath(temp / u"A/second name.psd"_s).constData()), 0);
    // The same file through overlapping roots.
    file(u"A/sub/take.mov"_s, "frames");
    file(u"A/take copy.mov"_s, "frames");
    // `A/sub` lies inside `A`, and `A` is given twice, so take.mov is reached through three roots
    // and must still appear once. The linked pair gives no row, as it counts as one file.
    const QList<DuplicateGroup> groups = scanned({temp / u"A"_s, temp / u"A/sub"_s, temp / u"A"_s});
    EXPECT_EQ(rows(groups), (QStringList{u"6: A/sub/take.mov, A/take copy.mov"_s}));

    // With a real copy beside them, the links still count once.
    file(u"A/copy.psd"_s, "layers");
    const QList<DuplicateGroup> withCopy = scanned({temp / u"A"_s});
    ASSERT_EQ(withCopy.size(), 2);
    for (const DuplicateGroup& group : withCopy)
        EXPECT_EQ(group.files.size(), 2);
}

// 128 KiB files are grouped on the digest of their whole contents, read
// once; a byte more needs the head-and-tail digest and then a full read.
TEST_F(DuplicateFinderTest, OnlyFilesOverOneHundredTwentyEightKibAreReadTwice)
{
    const struct {
        qsizetype size;
        int reads;
    } cases[] = {{131'072, 1}, {131'073, 2}};
    for (const auto& row : cases) {
        const test::TempFolder folder;
        const QString first = folder.file(u"one"_s, filled(row.size, 'a'));
        const QString second = folder.file(u"two"_s, filled(row.size, 'a'));
        folder.file(u"other"_s, filled(row.size, 'b'));
        const ReadLog log;
        const QList<DuplicateGroup> groups =
            scan({fileURL(folder.path())}, false, 1, [](qint64, qint64, bool) {}, [] { return false; });
        ASSERT_EQ(groups.size(), 1) << row.size;
        EXPECT_EQ(groups[0].size, row.size);
        EXPECT_EQ(groups[0].files.size(), 2);
        EXPECT_EQ(log.reads(first), row.reads) << row.size;
        EXPECT_EQ(log.reads(second), row.reads) << row.size;
        // `other` differs from the first byte on. At 131'073 bytes the head-and-tail digest
        // already sets it apart, so it is spared the full read that the two equal files need.
        EXPECT_EQ(log.reads(folder / u"other"_s), 1) << row.size;
        // The id is the SHA-256 of the contents either way.
        QFile content(first);
        ASSERT_TRUE(content.open(QIODevice::ReadOnly));
        EXPECT_EQ(groups[0].id,
                  QString::fromLatin1(QCryptographicHash::hash(content.readAll(), QCryptographicHash::Sha256).toHex()));
    }
}

TEST_F(DuplicateFinderTest, EqualHeadsAndTailsWithDifferentMiddlesAreNoCopies)
{
    QByteArray content = filled(300'000, 'm');
    file(u"first.tif"_s, content);
    // One bit in the middle changes, so size, head and tail stay those of first.tif and the full
    // digest has to tell them apart. The two changed files still match each other, so the three
    // split into a pair and a single file.
    content[150'000] = char(content[150'000] ^ 1);
    file(u"second.tif"_s, content);
    file(u"second copy.tif"_s, content);
    EXPECT_EQ(rows(scanned()), (QStringList{u"300000: second copy.tif, second.tif"_s}));
}

TEST_F(DuplicateFinderTest, LinksPackagesPipesAndHiddenItemsTakeNoPart)
{
    file(u"in/photo.jpg"_s, "pixels");
    ASSERT_TRUE(QFile::link(temp / u"in/photo.jpg"_s, temp / u"in/photo link.jpg"_s));
    // A link to a folder outside is not entered.
    file(u"outside/photo.jpg"_s, "pixels");
    ASSERT_TRUE(QFile::link(temp / u"outside"_s, temp / u"in/outside link"_s));
    file(u"in/Scene.app/Contents/photo.jpg"_s, "pixels");
    file(u"in/.cache/photo.jpg"_s, "pixels");
    file(u"in/.photo.jpg"_s, "pixels");
    file(u"in/listed/photo.jpg"_s, "pixels");
    // A `.hidden` file lists names that its folder hides, so in/listed/photo.jpg counts as hidden
    // although its name has no leading dot.
    file(u"in/listed/.hidden"_s, "photo.jpg\n");
    ASSERT_EQ(::mkfifo(nativePath(temp / u"in/pipe"_s).constData(), 0644), 0);
    // Without hidden items in/photo.jpg is the one candidate left, and a single file makes no
    // group. Including them adds three more, while the links and the photo inside Scene.app still
    // stay out.
    EXPECT_TRUE(scanned({temp / u"in"_s}).isEmpty());
    EXPECT_EQ(rows(scanned({temp / u"in"_s}, true)),
              (QStringList{u"6: in/.cache/photo.jpg, in/.photo.jpg, in/listed/photo.jpg, in/photo.jpg"_s}));
}

TEST_F(DuplicateFinderTest, AFileThatCannotBeReadInFullIsLeftOut)
{
    const QString failing = file(u"take 3.mov"_s, filled(200'000, 't'));
    file(u"take 1.mov"_s, filled(200'000, 't'));
    file(u"take 2.mov"_s, filled(200'000, 't'));
    // Its head and tail are read; the full read is refused.
    class SecondReadRefused : public FileSystemFaults {
    public:
        explicit SecondReadRefused(QString path) : path_(std::move(path)) {}
        int error(Call call, const QString& path) override
        {
            // The order of the conditions matters: the counter moves just for reads of this path.
            // The first read gets 0 and passes, later ones get EIO.
            return call == Call::read && path == path_ && ++reads_ > 1 ? EIO : 0;
        }

    private:
        QString path_;
        // Atomic, so the count holds even when reads come from several threads. The object
        // declared with the class lives to the end of the test and so covers the scan below.
        std::atomic<int> reads_ = 0;
    } refused(failing);
    EXPECT_EQ(rows(scanned()), (QStringList{u"200000: take 1.mov, take 2.mov"_s}));
}

TEST_F(DuplicateFinderTest, NamesThatAreNotUtf8AreGroupedByTheirBytes)
{
    const test::ByteFiles bytes(temp.folder(u"old disk"_s));
    bytes.makeFolder(test::kLatin1Folder);
    bytes.write(QByteArray(test::kLatin1Folder) + '/' + test::kLatin1Name, "menu");
    bytes.write(test::kLatin1Name, "menu");
    const QList<DuplicateGroup> groups = scanned({temp / u"old disk"_s});
    ASSERT_EQ(groups.size(), 1);
    ASSERT_EQ(groups[0].files.size(), 2);
    QSet<QByteArray> paths;
    // Native bytes are compared, not text: a name that is not valid UTF-8 would come out different
    // if it had been decoded and encoded again on its way into the URL.
    for (const DuplicateFile& copy : groups[0].files)
        paths.insert(nativePath(copy.url));
    EXPECT_EQ(paths, (QSet<QByteArray>{bytes.native(test::kLatin1Name),
                                       bytes.native(QByteArray(test::kLatin1Folder) + '/' + test::kLatin1Name)}));
}

// Reading a cloud-only file would download it.
TEST_F(DuplicateFinderTest, ACloudOnlyTwinIsNeverRead)
{
    file(u"render.exr"_s, "light");
    const QString twin = file(u"Cloud/render.exr"_s, "light");
    const QUrl twinURL = fileURL(twin);
    const PlaceholderTest cloudOnly = [&](const QUrl& url) { return url == twinURL; };
    const ReadLog log;
    // One local file and its cloud-only twin make no group. A second local copy makes a pair, and
    // the twin still takes no part.
    EXPECT_TRUE(scanned({}, false, 1, cloudOnly).isEmpty());
    file(u"render copy.exr"_s, "light");
    EXPECT_EQ(rows(scanned({}, false, 1, cloudOnly)), (QStringList{u"5: render copy.exr, render.exr"_s}));
    EXPECT_EQ(log.reads(twin), 0);
}

TEST_F(DuplicateFinderTest, ProgressCountsTheWalkThenTheBytesUpToTheirTotal)
{
    for (int i = 0; i < 201; ++i)
        file(u"walk/%1.txt"_s.arg(i), QByteArray::number(1000 + i)); // 4 bytes each, all different
    const QString refused = file(u"big/refused.bin"_s, filled(200'000, 'r'));
    file(u"big/one.bin"_s, filled(200'000, 'r'));
    file(u"big/two.bin"_s, filled(200'000, 'r'));
    // The refused file fails at its first read, yet its 200'000 bytes stay in the total and the
    // last report must reach it, or progress would stop short of the end.
    const ReadLog log({refused});
    QList<std::tuple<qint64, qint64, bool>> reports;
    const QList<DuplicateGroup> groups = scan(
        {fileURL(temp.path())}, false, 1,
        [&](qint64 count, qint64 amount, bool comparing) { reports.append({count, amount, comparing}); },
        [] { return false; });
    EXPECT_EQ(rows(groups), (QStringList{u"200000: big/one.bin, big/two.bin"_s}));
    // 804 bytes in small files and 600'000 in large ones make 600'804. The small files count
    // although their contents all differ, because they share the size of 4 bytes.
    const qint64 total = 201 * 4 + 3 * 200'000;
    ASSERT_GE(reports.size(), 4);
    // The walk reports a number of files and no amount: at 200, and at its end with 201 + 3 = 204.
    // Comparing then starts again from 0, now in bytes.
    EXPECT_EQ(reports[0], std::make_tuple(qint64(200), qint64(0), false));
    EXPECT_EQ(reports[1], std::make_tuple(qint64(204), qint64(0), false));
    EXPECT_EQ(reports[2], std::make_tuple(qint64(0), total, true));
    EXPECT_EQ(reports.back(), std::make_tuple(total, total, true));
    // Bytes done may stand still but not go back, and the total must not change. Starting at 3
    // keeps the walk's counts out, as going from 204 files to 0 bytes is a drop.
    for (qsizetype i = 3; i < reports.size(); ++i) {
        EXPECT_TRUE(std::get<2>(reports[i]));
        EXPECT_EQ(std::get<1>(reports[i]), total);
        EXPECT_GE(std::get<0>(reports[i]), std::get<0>(reports[i - 1]));
    }
}

// Stopped while the large pair is hashed in full, after the small pair was
// grouped: no groups at all, never a part of them.
TEST_F(DuplicateFinderTest, AStoppedScanReturnsNoGroups)
{
    file(u"small/a.txt"_s, "notes");
    file(u"small/b.txt"_s, "notes");
    file(u"large/a.mov"_s, filled(300'000, 'v'));
    file(u"large/b.mov"_s, filled(300'000, 'v'));
    // Without a stop both pairs are found, so the empty result below comes from the stop and not
    // from the files.
    EXPECT_EQ(scanned().size(), 2);
    bool stop = false;
    bool smallGrouped = false;
    const QList<DuplicateGroup> groups = scan(
        {fileURL(temp.path())}, false, 1,
        [&](qint64 done, qint64, bool comparing) {
            // The small pair is 2 × 5 bytes, so 10 bytes done means that it is compared and the
            // large pair has not advanced. The first report beyond 10 sets `stop`, which the other
            // callback returns when scan() asks next.
            smallGrouped = smallGrouped || (comparing && done == 10);
            stop = stop || (comparing && done > 10);
        },
        [&] { return stop; });
    EXPECT_TRUE(smallGrouped);
    EXPECT_TRUE(stop);
    EXPECT_TRUE(groups.isEmpty());
    // Stopped during the walk.
    int asked = 0;
    EXPECT_TRUE(scan({fileURL(temp.path())}, false, 1, [](qint64, qint64, bool) {}, [&] { return ++asked > 2; })
                    .isEmpty());
}

// Groups by wasted space: 2 × 25 MB wastes 25 MB, 3 × 10 MB 20 MB; two
// groups wasting the same come by their digests.
TEST_F(DuplicateFinderTest, GroupsComeByWastedSpaceThenByDigest)
{
    sparse(u"a/25-1"_s, 25'000'000);
    sparse(u"a/25-2"_s, 25'000'000);
    for (int i = 1; i <= 3; ++i)
        sparse(u"a/10-%1"_s.arg(i), 10'000'000);
    EXPECT_EQ(rows(scanned()),
              (QStringList{u"25000000: a/25-1, a/25-2"_s, u"10000000: a/10-1, a/10-2, a/10-3"_s}));

    sparse(u"b/20-1"_s, 20'000'000);
    sparse(u"b/20-2"_s, 20'000'000);
    // Waste is size × (copies - 1), so the new pair wastes 20 MB and ties with the three 10 MB
    // files.
    const QList<DuplicateGroup> sameWaste = scanned({temp / u"a"_s, temp / u"b"_s});
    ASSERT_EQ(sameWaste.size(), 3);
    EXPECT_EQ(sameWaste[0].size, 25'000'000);
    // Which digest is lower is not known in advance, so the sizes are compared as a set and the
    // order is checked on the ids.
    EXPECT_EQ(QSet<qint64>({sameWaste[1].size, sameWaste[2].size}), (QSet<qint64>{10'000'000, 20'000'000}));
    EXPECT_LT(sameWaste[1].id, sameWaste[2].id);
}

// Files of a group come oldest first by creation date, where the volume
// keeps one.
TEST_F(DuplicateFinderTest, FilesOfAGroupComeOldestFirst)
{
    // Created as c, a, b, so neither name order nor its reverse can pass for creation order. The
    // pause keeps the creation dates apart, and the equal modification dates cannot decide.
    for (const QString& name : {u"c.wav"_s, u"a.wav"_s, u"b.wav"_s}) {
        file(name, "sound");
        ::usleep(20'000);
    }
    const QList<DuplicateGroup> groups = scanned();
    ASSERT_EQ(groups.size(), 1);
    if (groups[0].files[0].created == distantPast())
        GTEST_SKIP() << "this volume keeps no creation dates";
    QStringList names;
    for (const DuplicateFile& copy : groups[0].files)
        names.append(localPath(copy.url).section(u'/', -1));
    EXPECT_EQ(names, (QStringList{u"c.wav"_s, u"a.wav"_s, u"b.wav"_s}));
    EXPECT_EQ(groups[0].files[0].modified.toMSecsSinceEpoch(), kBase / 1'000'000);
}

// A record with no file behind it, as a keeper is chosen from path and dates. Both dates are the
// same, so these tests do not tell which one the age rules look at.
DuplicateFile copyAt(const QString& path, qint64 createdSeconds)
{
    return {QUrl::fromLocalFile(path), QDateTime::fromSecsSinceEpoch(createdSeconds, Qt::UTC),
            QDateTime::fromSecsSinceEpoch(createdSeconds, Qt::UTC)};
}

TEST(DuplicateKeeper, EachRuleKeepsItsFileAndTiesGoToTheFirstPath)
{
    const DuplicateFile deep = copyAt(u"/Shots/2024/March/b.jpg"_s, 100);
    const DuplicateFile shortB = copyAt(u"/Shots/b.jpg"_s, 100);
    const DuplicateFile shortA = copyAt(u"/Shots/a.jpg"_s, 100);
    // "/Shots/2…" sorts before "/Shots/a…".
    const QList<DuplicateFile> sameMoment{shortB, deep, shortA};
    // With equal dates the path decides for oldest and newest alike. Under shortestPath, a.jpg and
    // b.jpg tie at 12 characters and a.jpg comes first.
    EXPECT_EQ(keeper(sameMoment, KeepRule::oldest), deep);
    EXPECT_EQ(keeper(sameMoment, KeepRule::newest), deep);
    EXPECT_EQ(keeper(sameMoment, KeepRule::shortestPath), shortA);

    const DuplicateFile old = copyAt(u"/Shots/2024/March/old.jpg"_s, 50);
    const DuplicateFile late = copyAt(u"/Shots/2024/late.jpg"_s, 900);
    const QList<DuplicateFile> dated{deep, late, old, shortB};
    EXPECT_EQ(keeper(dated, KeepRule::oldest), old);
    EXPECT_EQ(keeper(dated, KeepRule::newest), late);
    EXPECT_EQ(keeper(dated, KeepRule::shortestPath), shortB);
    EXPECT_FALSE(keeper({}, KeepRule::oldest));
}

// Characters are user-perceived: "é" written as e and a combining accent is
// one, so that path is the shorter; paths are ordered in composed form.
TEST(DuplicateKeeper, PathLengthsCountCharactersAndPathsCompareComposed)
{
    const DuplicateFile decomposed = copyAt(u"/x/e\u0301"_s, 1);
    const DuplicateFile twoLetters = copyAt(u"/x/ab"_s, 1);
    // Both paths are 5 UTF-16 units long, but 4 and 5 characters. Counting units would make a tie,
    // which /x/ab would win by path order.
    EXPECT_EQ(keeper({twoLetters, decomposed}, KeepRule::shortestPath), decomposed);
    // "é" composed or not sorts after "f" by its code point U+00E9.
    const DuplicateFile f = copyAt(u"/x/f"_s, 1);
    // Left decomposed, the path would sort by its plain e, U+0065, before f, U+0066. Composing it
    // first puts it after f.
    EXPECT_EQ(keeper({decomposed, f}, KeepRule::oldest), f);
    EXPECT_FALSE(pathPrecedes(QUrl::fromLocalFile(u"/x/\u00e9"_s), decomposed.url));
    EXPECT_FALSE(pathPrecedes(decomposed.url, QUrl::fromLocalFile(u"/x/\u00e9"_s)));
    // Code points, not UTF-16 units: U+1F600 sorts after U+FF21.
    EXPECT_TRUE(pathPrecedes(QUrl::fromLocalFile(u"/x/\uff21"_s), QUrl::fromLocalFile(u"/x/\U0001F600"_s)));
}

TEST(DuplicateKeeper, MarksAreEveryFileButTheKeeper)
{
    const DuplicateFile a = copyAt(u"/a"_s, 3);
    const DuplicateFile b = copyAt(u"/b"_s, 1);
    const DuplicateFile c = copyAt(u"/c"_s, 2);
    const QList<DuplicateGroup> groups{{u"1"_s, 5, {b, c, a}}, {u"2"_s, 5, {}}};
    // Creation seconds are 3 for a, 1 for b and 2 for c, so oldest keeps b and newest keeps a. The
    // second group has no files and adds no mark.
    EXPECT_EQ(marks(groups, KeepRule::oldest), (QSet<QUrl>{a.url, c.url}));
    EXPECT_EQ(marks(groups, KeepRule::newest), (QSet<QUrl>{b.url, c.url}));
    EXPECT_TRUE(marks({}, KeepRule::oldest).isEmpty());
}

TEST_F(DuplicateFinderTest, TheRecheckMovesOnlyUnchangedCopies)
{
    // A date one second off, either way, still passes and two seconds do not. `gone` removes the
    // copy and puts nothing in its place.
    const struct {
        const char* change;
        bool unchanged;
    } cases[] = {{"none", true}, {"+1s", true}, {"-1s", true}, {"+2s", false}, {"size", false},
                 {"link", false}, {"gone", false}, {"folder", false}};
    for (const auto& row : cases) {
        const test::TempFolder folder;
        const QString keep = folder.file(u"keep.mov"_s, "frames");
        const QString copy = folder.file(u"copy.mov"_s, "frames");
        dated(keep, 0);
        dated(copy, 0);
        const QList<DuplicateGroup> groups =
            scan({fileURL(folder.path())}, false, 1, [](qint64, qint64, bool) {}, [] { return false; });
        ASSERT_EQ(groups.size(), 1);
        const QString change = QString::fromLatin1(row.change);
        if (change == u"+1s") {
            dated(copy, kSecond);
        } else if (change == u"-1s") {
            dated(copy, -kSecond);
        } else if (change == u"+2s") {
            dated(copy, 2 * kSecond);
        } else if (change == u"size") {
            folder.file(u"copy.mov"_s, "frames!");
            dated(copy, 0);
        } else if (change != u"none") {
            // The link made next leads to keep.mov, so reading through it would find the expected
            // contents. The marked path has to be judged by the item itself, not by its target.
            ASSERT_TRUE(QFile::remove(copy));
            if (change == u"link")
                ASSERT_TRUE(QFile::link(keep, copy));
            else if (change == u"folder")
                folder.folder(u"copy.mov"_s);
        }
        const QUrl copyURL = fileURL(copy);
        const Recheck result = recheck(groups, {copyURL});
        EXPECT_EQ(result.toTrash, row.unchanged ? QList<QUrl>{copyURL} : QList<QUrl>{}) << row.change;
        EXPECT_EQ(result.changed, row.unchanged ? QList<QUrl>{} : QList<QUrl>{copyURL}) << row.change;
        EXPECT_TRUE(result.unprotected.isEmpty()) << row.change;
    }
}

TEST_F(DuplicateFinderTest, NothingMovesFromAGroupWithoutAnUnchangedUnmarkedCopy)
{
    const QString oldest = file(u"one/first.mov"_s, "frames");
    const QString second = file(u"two/second.mov"_s, "frames");
    const QString third = file(u"three/third.mov"_s, "frames");
    file(u"x/alone.txt"_s, "other");
    file(u"y/alone.txt"_s, "other");
    const QList<DuplicateGroup> groups = scanned();
    ASSERT_EQ(groups.size(), 2);
    const qsizetype frames = groups[0].size == 6 ? 0 : 1;
    // recheck() names an unprotected group by the file name of its first file. Which file that is
    // depends on creation dates, so the name is taken from the scan.
    const QString first = localPath(groups[frames].files[0].url).section(u'/', -1);
    QSet<QUrl> all;
    for (const DuplicateFile& copy : groups[frames].files)
        all.insert(copy.url);

    // Every copy marked.
    Recheck result = recheck(groups, all);
    EXPECT_TRUE(result.toTrash.isEmpty());
    EXPECT_TRUE(result.changed.isEmpty());
    EXPECT_EQ(result.unprotected, QStringList{first});

    // The one unmarked copy changed.
    dated(oldest, 5 * kSecond);
    result = recheck(groups, {fileURL(second), fileURL(third)});
    EXPECT_TRUE(result.toTrash.isEmpty());
    EXPECT_EQ(result.unprotected, QStringList{first});

    // Another unmarked copy still unchanged protects the group.
    result = recheck(groups, {fileURL(third)});
    EXPECT_EQ(result.toTrash, QList<QUrl>{fileURL(third)});
    EXPECT_TRUE(result.unprotected.isEmpty());

    // A group without files has no first name to report and is passed over.
    const DuplicateGroup empty{u"0"_s, 6, {}};
    EXPECT_EQ(recheck({empty}, all).unprotected, QStringList{});
    EXPECT_TRUE(recheck(groups, {}).toTrash.isEmpty());
}

TEST_F(DuplicateFinderTest, AKeptCopyEditedWithItsDateRestoredProtectsNothing)
{
    // Same size, same date, other contents: only reading the kept copy
    // again shows that the old contents would be gone with the marked one.
    // A kept copy over 16 MiB is trusted on size and date alone.
    const struct {
        qsizetype size;
        bool edited;
        bool moves;
    } cases[] = {{6, false, true}, {6, true, false}, {200 * 1024, true, false}, {(16 << 20) + 1, true, true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.size);
        const test::TempFolder folder;
        const QByteArray contents = filled(row.size, 'a');
        const QString keep = folder.file(u"keep.mov"_s, contents);
        const QString copy = folder.file(u"copy.mov"_s, contents);
        dated(keep, 0);
        dated(copy, kSecond);
        const QList<DuplicateGroup> groups =
            scan({fileURL(folder.path())}, false, 1, [](qint64, qint64, bool) {}, [] { return false; });
        ASSERT_EQ(groups.size(), 1);
        if (row.edited) {
            QByteArray changed = contents;
            // XOR with a nonzero value is sure to change the byte. It sits in the middle, so a
            // look at the two ends of the 200 KiB file would miss it.
            changed[row.size / 2] = char(changed[row.size / 2] ^ 0x55);
            folder.file(u"keep.mov"_s, changed);
            dated(keep, 0);
        }
        const Recheck result = recheck(groups, {fileURL(copy)});
        EXPECT_EQ(result.toTrash, row.moves ? QList<QUrl>{fileURL(copy)} : QList<QUrl>{});
        const QString first = localPath(groups[0].files[0].url).section(u'/', -1);
        // When the kept copy fails, the group is reported by its first file's name. The marked
        // copy is untouched in these cases, so `changed` stays empty.
        EXPECT_EQ(result.unprotected, row.moves ? QStringList{} : QStringList{first});
        EXPECT_TRUE(result.changed.isEmpty());
    }
}

} // namespace
} // namespace tarnwick::DuplicateFinder
