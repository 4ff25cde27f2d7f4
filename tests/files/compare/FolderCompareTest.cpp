/*
 * Checks the comparison of two folder trees: each side is walked into an inventory of relative
 * paths, and the two inventories are matched into entries that say what is only on one side,
 * differs or is identical. Tests build the trees "L" and "R" with fixed dates, compare them
 * through the fixture and check the entries, often as one line of text each. The fixture also
 * takes a listing of the whole temporary folder before and after, so a comparison that changed
 * something fails the test. Faults put in place of the file system's answers, and runs without
 * privileges, cover folders and files that can't be read.
 */
#include "files/compare/FolderCompare.h"

#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/FolderTree.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::FolderCompare {
namespace {

using Status = CompareEntry::Status;

constexpr qint64 kSecond = 1'000'000'000;
// A whole second, in nanoseconds, so an offset added to it shows directly in the seconds and
// nanoseconds of the file's date. At 1.7e18 it still fits a qint64.
constexpr qint64 kBase = 1'700'000'000 * kSecond;

// Two folders "L" and "R" side by side; every test checks that comparing
// them left them as they were.
class FolderCompareTest : public test::TempFolderTest {
protected:
    QString left(const QString& relative = {}) const { return relative.isEmpty() ? temp / u"L"_s : temp / (u"L/"_s + relative); }
    QString right(const QString& relative = {}) const { return relative.isEmpty() ? temp / u"R"_s : temp / (u"R/"_s + relative); }

    // A file with `content`, last changed at kBase plus `offset` nanoseconds.
    void file(const QString& path, const QByteArray& content, qint64 offset = 0) const
    {
        // temp.file wants a path relative to the temporary folder, so that folder's path and the
        // slash after it are cut off.
        const QString relative = path.mid(temp.path().size() + 1);
        temp.file(relative, content);
        dated(path, offset);
    }
    static void dated(const QString& path, qint64 offset)
    {
        // kBase is far larger than the negative offsets used here, so the quotient and remainder
        // below stay positive: an offset of -1.5 s gives 1699999998 s and 500000000 ns.
        const qint64 when = kBase + offset;
        const timespec times[2] = {{when / kSecond, when % kSecond}, {when / kSecond, when % kSecond}};
        // With AT_SYMLINK_NOFOLLOW a link would get the date itself, not its target. The ASSERT
        // only leaves this helper; the test calling it goes on.
        ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    }

    // By default names are matched exactly, identical items are left out and no contents are read,
    // so a test names only what it turns on.
    QList<CompareEntry> compared(bool foldCase = false, bool identical = false, bool contents = false,
                                 std::function<bool(const QUrl&)> dataless = {})
    {
        const QStringList before = test::tree(temp.path());
        CompareOptions options;
        options.ignoresCase = foldCase;
        options.leftRoot = fileURL(left());
        options.rightRoot = fileURL(right());
        options.includeIdentical = identical;
        options.checkContents = contents;
        options.isDataless = std::move(dataless);
        // Both walks leave hidden items out.
        QList<CompareEntry> entries =
            compare(inventory(options.leftRoot, false), inventory(options.rightRoot, false), options);
        EXPECT_EQ(test::tree(temp.path()), before);
        return entries;
    }

    static QStringList rows(const QList<CompareEntry>& entries)
    {
        QStringList lines;
        for (const CompareEntry& entry : entries) {
            // Indexed by the number of the status, so this order must follow that of
            // CompareEntry::Status.
            static const char* const names[] = {"onlyLeft", "onlyRight", "differs", "identical"};
            QString line = entry.relPath + u' ' + QLatin1StringView(names[int(entry.status)]);
            // The arrows mark the path an item has, or would get, on the other side: → on the
            // right, ← on the left. They are shown only when the entry carries one.
            if (entry.rightRelPath)
                line += u" →"_s + *entry.rightRelPath;
            if (entry.leftRelPath)
                line += u" ←"_s + *entry.leftRelPath;
            lines.append(line);
        }
        return lines;
    }
};

TEST_F(FolderCompareTest, IdenticalTreesGiveNothingUnlessIdenticalItemsAreAsked)
{
    for (const QString& side : {left(), right()}) {
        file(side + u"/a.jpg"_s, "aaa");
        temp.folder(side.mid(temp.path().size() + 1) + u"/Shots"_s);
        file(side + u"/Shots/b.jpg"_s, "bb");
    }
    // A folder is identical whatever its own date.
    dated(left(u"Shots"_s), 0);
    // Set after the files were written, since adding a file changes its folder's date. A gap of
    // 100 s would make two files differ.
    dated(right(u"Shots"_s), 100 * kSecond);
    EXPECT_TRUE(compared().isEmpty());
    EXPECT_EQ(rows(compared(false, true)),
              (QStringList{u"a.jpg identical"_s, u"Shots identical"_s, u"Shots/b.jpg identical"_s}));
}

TEST_F(FolderCompareTest, AFileAgainstAFolderDiffersAndTheFolderContentsAreOnlyThere)
{
    file(left(u"x"_s), "1");
    file(right(u"x/in.txt"_s), "2");
    const QList<CompareEntry> entries = compared();
    // The pair at "x" is one entry of two kinds, and what lies in the right folder is listed
    // separately, as nothing on the left can match it.
    EXPECT_EQ(rows(entries), (QStringList{u"x differs"_s, u"x/in.txt onlyRight"_s}));
    ASSERT_EQ(entries.size(), 2);
    // isDirectory tells of the left item here, rightIsDirectory of the right one.
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_EQ(entries[0].rightIsDirectory, true);
    // The side that lacks the item has size 0 and no date.
    EXPECT_EQ(entries[1].leftSize, 0);
    EXPECT_EQ(entries[1].rightSize, 1);
    EXPECT_FALSE(entries[1].leftDate);
}

TEST_F(FolderCompareTest, FilesOfOneSizeAreIdenticalWhenTheirDatesLieUnderOneAndAHalfSecondsApart)
{
    // The limit itself is outside: 1.4 s apart is identical, 1.5 s is not, whichever side is
    // later. "sized.txt" has equal dates but 4 bytes against 3, so size alone makes it differ.
    const struct {
        const char* name;
        qint64 offset;
        QByteArray rightContent;
        Status status;
    } cases[] = {
        {"same.txt", 0, "abc", Status::identical},
        {"close.txt", 1'400'000'000, "abc", Status::identical},
        {"edge.txt", 1'500'000'000, "abc", Status::differs},
        {"earlier.txt", -1'500'000'000, "abc", Status::differs},
        {"sized.txt", 0, "abcd", Status::differs},
    };
    for (const auto& c : cases) {
        file(left(QString::fromLatin1(c.name)), "abc");
        file(right(QString::fromLatin1(c.name)), c.rightContent, c.offset);
    }
    // Identical items are included, or the search below would not find the pairs expected to
    // match.
    const QList<CompareEntry> entries = compared(false, true);
    for (const auto& c : cases) {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const CompareEntry& e) { return e.relPath == QLatin1StringView(c.name); });
        ASSERT_NE(found, entries.end()) << c.name;
        EXPECT_EQ(found->status, c.status) << c.name;
        // Contents were not checked, so a pair that differs by size or date must not claim to
        // differ by content.
        EXPECT_FALSE(found->contentDiffers) << c.name;
    }
}

TEST_F(FolderCompareTest, TheContentCheckDecidesSameSizePairsByTheirBytes)
{
    file(left(u"same bytes.txt"_s), "hello");
    // A day apart but the same bytes: the content check overrules the dates, and the pair is
    // missing from the rows below.
    file(right(u"same bytes.txt"_s), "hello", 86400 * kSecond);
    file(left(u"other bytes.txt"_s), "hello");
    file(right(u"other bytes.txt"_s), "jello");
    file(left(u"other and later.txt"_s), "hello");
    file(right(u"other and later.txt"_s), "jello", 86400 * kSecond);
    file(left(u"cloud.mov"_s), "12345");
    // Same size, other bytes, 10 s apart. The right file counts as cloud-only, so it is not read
    // and the dates decide.
    file(right(u"cloud.mov"_s), "54321", 10 * kSecond);
    // Pipes of one size (0) on both sides are never opened: no hang.
    for (const QString& side : {left(u"pipe"_s), right(u"pipe"_s)}) {
        // Equal in size and date, the pipes count as identical without a look inside, so they are
        // not among the rows.
        ASSERT_EQ(::mkfifo(nativePath(side).constData(), 0644), 0);
        dated(side, 0);
    }
    const QString cloud = right(u"cloud.mov"_s);
    const QList<CompareEntry> entries =
        compared(false, false, true, [&](const QUrl& url) { return localPath(url) == cloud; });
    EXPECT_EQ(rows(entries), (QStringList{u"cloud.mov differs"_s, u"other and later.txt differs"_s,
                                          u"other bytes.txt differs"_s}));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].notCompared, CompareEntry::NotCompared(CompareEntry::CloudOnly{}));
    // Both pairs have other bytes, but contentDiffers is set only for the one whose size and date
    // would have passed as identical. Here the dates already differ.
    EXPECT_FALSE(entries[1].contentDiffers);
    EXPECT_TRUE(entries[2].contentDiffers);
}

TEST_F(FolderCompareTest, AFileThatCannotBeReadIsDecidedByDatesAndSaysWhy)
{
    file(left(u"a.txt"_s), "hello");
    file(right(u"a.txt"_s), "jello");
    // The unprivileged user must be able to pass through the temporary folder, so that only the
    // file's own mode, 0600 below, stands in the way.
    ASSERT_EQ(::chmod(nativePath(temp.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(nativePath(right(u"a.txt"_s)).constData(), 0600), 0);
    // This test calls compare itself, so it takes the listing the fixture's helper would otherwise
    // take.
    const QStringList before = test::tree(temp.path());
    const std::optional<QByteArray> seen = test::runAsNobody([&] {
        CompareOptions options;
        options.leftRoot = fileURL(left());
        options.rightRoot = fileURL(right());
        options.checkContents = true;
        const QList<CompareEntry> entries =
            compare(inventory(options.leftRoot, false), inventory(options.rightRoot, false), options);
        // The size and date are equal, so without readable bytes the pair counts as identical
        // though "hello" and "jello" differ; notCompared is what tells the user so.
        if (entries.size() != 1 || entries[0].status != Status::identical || !entries[0].notCompared)
            return QByteArray("not as expected");
        const auto* unreadable = std::get_if<CompareEntry::Unreadable>(&*entries[0].notCompared);
        return unreadable ? unreadable->message.toUtf8() : QByteArray("no reason");
    });
    if (!seen)
        GTEST_SKIP() << "privileges cannot be dropped here";
    EXPECT_EQ(QString::fromUtf8(*seen), u"“a.txt”: Permission denied"_s);
    EXPECT_EQ(test::tree(temp.path()), before);
}

TEST_F(FolderCompareTest, FoldingCaseMatchesPathsAndTellsWhereAnItemLandsOnTheOtherSide)
{
    file(left(u"Photos/a.jpg"_s), "1");
    file(right(u"photos/a.jpg"_s), "1");
    file(left(u"Photos/new.jpg"_s), "2");
    const QList<CompareEntry> entries = compared(true, true);
    // Matched entries keep the left spelling and carry the right one. The new file has no partner,
    // so its landing path is built from its folder's: "Photos" is "photos" there, hence
    // "photos/new.jpg".
    EXPECT_EQ(rows(entries), (QStringList{u"Photos identical →photos"_s, u"Photos/a.jpg identical →photos/a.jpg"_s,
                                          u"Photos/new.jpg onlyLeft →photos/new.jpg"_s}));
    // Exactly compared, they are two trees.
    EXPECT_EQ(rows(compared()), (QStringList{u"Photos onlyLeft"_s, u"photos onlyRight"_s, u"Photos/a.jpg onlyLeft"_s,
                                             u"photos/a.jpg onlyRight"_s, u"Photos/new.jpg onlyLeft"_s}));
}

TEST_F(FolderCompareTest, TwoNamesOfOneSideThatFoldAlikeAreLeftOutOnBothSides)
{
    file(left(u"A.txt"_s), "1");
    file(left(u"a.txt"_s), "2");
    file(right(u"a.txt"_s), "3");
    file(left(u"Dup/x.txt"_s), "1");
    file(left(u"dup/y.txt"_s), "1");
    file(right(u"DUP/z.txt"_s), "1");
    file(left(u"kept.txt"_s), "1");
    // "a.txt" on the right could belong to either left file, so all three are dropped. The same
    // goes for the folders "Dup" and "dup" against "DUP", with everything in them. Only the name
    // without a double is reported.
    EXPECT_EQ(rows(compared(true)), QStringList{u"kept.txt onlyLeft"_s});
}

TEST_F(FolderCompareTest, ACombiningAccentEqualsThePrecomposedLetter)
{
    // The left names spell é as e plus a combining accent, the right ones as a single character:
    // different bytes on disk, but the same text.
    file(left(u"Cafe\u0301/me\u0301nu.txt"_s), "1");
    file(right(u"Caf\u00e9/m\u00e9nu.txt"_s), "1");
    // Unicode forms are matched whether or not case is folded.
    for (const bool fold : {false, true}) {
        const QList<CompareEntry> entries = compared(fold, true);
        ASSERT_EQ(entries.size(), 2) << fold;
        for (const CompareEntry& entry : entries) {
            EXPECT_EQ(entry.status, Status::identical) << fold;
            EXPECT_FALSE(entry.leftRelPath) << fold;
        }
    }
}

TEST_F(FolderCompareTest, AnItemLandsInTheFolderTheOtherSideSpellsInTheOtherUnicodeForm)
{
    // The shared file is on both sides, so it and its folder are identical and don't show in the
    // rows. The other two files are each missing on one side and get a path in the folder as that
    // side spells it.
    file(left(u"Caf\u00e9/shared.txt"_s), "1");
    file(right(u"Cafe\u0301/shared.txt"_s), "1");
    file(left(u"Caf\u00e9/new.txt"_s), "2");
    file(right(u"Cafe\u0301/old.txt"_s), "3");
    for (const bool fold : {false, true})
        EXPECT_EQ(rows(compared(fold)), (QStringList{u"Caf\u00e9/new.txt onlyLeft \u2192Cafe\u0301/new.txt"_s,
                                                     u"Cafe\u0301/old.txt onlyRight \u2190Caf\u00e9/old.txt"_s}))
            << fold;
}

TEST_F(FolderCompareTest, APackageIsOneFileOfItsBytesAndNewestDate)
{
    file(left(u"Cut.fcpbundle/media/a.mov"_s), "12345", 5 * kSecond);
    file(left(u"Cut.fcpbundle/info.plist"_s), "xml", 9 * kSecond);
    // The package's folders are dated far later than its files, to show that their dates don't
    // count.
    dated(left(u"Cut.fcpbundle/media"_s), 500 * kSecond);
    dated(left(u"Cut.fcpbundle"_s), 600 * kSecond);
    const Inventory items = inventory(fileURL(left()), false);
    EXPECT_EQ(items.keys(), QStringList{u"Cut.fcpbundle"_s});
    // 5 + 3 bytes, the date of the newest file at 9 s and not the folders' 500 or 600 s, and no
    // directory.
    EXPECT_EQ(items.value(u"Cut.fcpbundle"_s), (InventoryItem{8, kBase + 9 * kSecond, false}));
    // A plain file of the same size and date but with other bytes. The empty result shows that a
    // package is matched by size and date even when contents are to be checked.
    file(right(u"Cut.fcpbundle"_s), "87654321", 9 * kSecond);
    EXPECT_TRUE(compared(false, false, true).isEmpty());
}

TEST_F(FolderCompareTest, HiddenItemsAndLinksAreWalkedAsTheFileModelShowsThem)
{
    file(left(u".secret"_s), "1");
    file(left(u".cache/inside.txt"_s), "1");
    file(left(u"listed.txt"_s), "1");
    // A file named .hidden lists further names to hide in its folder, so "listed.txt" is hidden
    // without a leading dot.
    file(left(u".hidden"_s), "listed.txt\n");
    file(left(u"shown.txt"_s), "1");
    temp.folder(u"Elsewhere/deep"_s);
    ASSERT_EQ(::symlink(nativePath(temp / u"Elsewhere"_s).constData(), nativePath(left(u"to folder"_s)).constData()), 0);
    EXPECT_EQ(QSet<QString>(inventory(fileURL(left()), false).keyBegin(), inventory(fileURL(left()), false).keyEnd()),
              (QSet<QString>{u"shown.txt"_s, u"to folder"_s}));
    const Inventory all = inventory(fileURL(left()), true);
    // The seven are .secret, .cache, .cache/inside.txt, listed.txt, .hidden, shown.txt and the
    // link. "deep" is not among them: a link to a folder is listed as an item and not walked into.
    EXPECT_EQ(all.size(), 7);
    EXPECT_FALSE(all.value(u"to folder"_s).isDirectory);
    // A root that is a link is walked at its target.
    ASSERT_EQ(::symlink(nativePath(left()).constData(), nativePath(temp / u"L link"_s).constData()), 0);
    // The same two items as through the folder's own path: "shown.txt" and "to folder".
    EXPECT_EQ(inventory(fileURL(temp / u"L link"_s), false).size(), 2);
}

TEST_F(FolderCompareTest, AnUnreadableRootIsEmptySoEverythingElseIsOnlyThere)
{
    file(right(u"a.txt"_s), "1");
    file(right(u"b/c.txt"_s), "1");
    // "L" was never created in this test, so the walk starts at a missing folder and yields
    // nothing rather than an error.
    EXPECT_TRUE(inventory(fileURL(left()), false).isEmpty());
    EXPECT_EQ(rows(compared()), (QStringList{u"a.txt onlyRight"_s, u"b onlyRight"_s, u"b/c.txt onlyRight"_s}));

    // A folder nobody may list is as empty.
    ASSERT_EQ(::chmod(nativePath(temp.path()).constData(), 0755), 0);
    // Mode 0700 shuts out the unprivileged user, while the temporary folder above it stays open to
    // pass through.
    ASSERT_EQ(::chmod(nativePath(right()).constData(), 0700), 0);
    const std::optional<QByteArray> seen = test::runAsNobody(
        [&] { return QByteArray::number(inventory(fileURL(right()), false).size()); });
    if (!seen)
        GTEST_SKIP() << "privileges cannot be dropped here";
    EXPECT_EQ(*seen, "0");
}

TEST_F(FolderCompareTest, EntriesAreSortedWithDigitsByValue)
{
    for (const char* name : {"shot10.jpg", "shot2.jpg", "Shot1.jpg", "b.jpg"})
        file(left(QString::fromLatin1(name)), "1");
    // Compared as text, "shot10" would come before "shot2", and a capital S before b. Here numbers
    // count by value and case is ignored.
    EXPECT_EQ(rows(compared()), (QStringList{u"b.jpg onlyLeft"_s, u"Shot1.jpg onlyLeft"_s, u"shot2.jpg onlyLeft"_s,
                                             u"shot10.jpg onlyLeft"_s}));
}

TEST_F(FolderCompareTest, AVolumeIgnoresCaseAsPathKeysFoldThere)
{
    temp.folder(u"L"_s);
    // Asked before the fault exists, so this is the real file system's answer; the test needs a
    // temporary folder where case matters.
    EXPECT_FALSE(ignoresCase(fileURL(left())));
    class Folding : public FileSystemFaults {
    public:
        explicit Folding(QString root) : root_(std::move(root)) {}
        // Answers true for the root and what lies below it, false elsewhere, so the parent folder
        // asked about last still tells case apart.
        std::optional<bool> foldsCase(const QString& path) override { return path.startsWith(root_); }

    private:
        QString root_;
    };
    const Folding folding(left());
    EXPECT_TRUE(ignoresCase(fileURL(left())));
    EXPECT_FALSE(ignoresCase(fileURL(temp.path())));
}

// Refuses listing one folder, as a folder the user may not read.
class UnlistedFolder : public FileSystemFaults {
public:
    explicit UnlistedFolder(QString folder) : folder_(std::move(folder)) {}
    // Only the exact path is refused; other folders, and other calls on this one, get no error.
    int error(Call call, const QString& path) override { return call == Call::list && path == folder_ ? EACCES : 0; }

private:
    QString folder_;
};

// An empty walk can mean an empty folder, only hidden items, or a listing that failed, and only
// the last must be reported. So a folder holding just ".h" looks fine with hidden items left out,
// but one that can't be listed is unreadable even when it is empty.
TEST_F(FolderCompareTest, AnEmptyWalkIsDistrustedOnlyWhenTheFolderIsNotEmpty)
{
    struct Case {
        const char* name;
        QStringList files;
        bool unlisted;
        bool includeHidden;
        bool looks;
    };
    const QList<Case> cases{
        {"an empty folder", {}, false, false, false},
        {"a folder with a file", {u"a.txt"_s}, false, false, false},
        {"only hidden items, hidden left out", {u".h"_s}, false, false, false},
        {"only hidden items, hidden included", {u".h"_s}, false, true, false},
        {"a folder that cannot be listed", {u"a.txt"_s}, true, false, true},
        {"an empty one that cannot be listed", {}, true, false, true},
    };
    for (qsizetype index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.name);
        // Each case has its own folder, numbered by its index, so no files are left over from the
        // one before.
        const QString folder = temp.folder(u"case%1"_s.arg(index));
        for (const QString& file : c.files)
            temp.file(u"case%1/"_s.arg(index) + file, "x");
        // Filled only for the cases that need it, after their files are written, and gone at the
        // end of each round, so the next case lists normally.
        std::optional<UnlistedFolder> faults;
        if (c.unlisted)
            faults.emplace(folder);
        EXPECT_EQ(looksUnreadable(fileURL(folder), c.includeHidden), c.looks);
    }
    // A folder that does not exist counts as unreadable too, not as empty.
    EXPECT_TRUE(looksUnreadable(fileURL(temp / u"missing"_s), false));
}

} // namespace
} // namespace tarnwick::FolderCompare
