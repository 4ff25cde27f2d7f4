/*
 * Runs work copies on real folders: making one, listing what changed, sending it to the cloud
 * folder and naming files that are kept twice. The fixture builds a small "Cloud" and a copy of
 * it; tests alter either side and follow changes() into sync(). A sync returns counts and an
 * updated record, whose base stamps are what the next changes() compares with, so tests go on with
 * that record. Faults refuses chosen file system calls while it is in scope, or alters a file in
 * the middle of a run.
 */
#include "remote/workcopies/WorkCopy.h"

#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace Qt::StringLiterals;

namespace {

// A whole second, so that tests can add offsets to it. cloudFile() stamps files with it by
// default, and edit() defaults to a minute later.
constexpr double kBase = 1'700'000'000;

// A file that cannot be opened gives a marker, so a missing file is not mistaken for an empty one.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Hidden and system entries are listed too, so that a leftover temporary file shows up in the
// comparisons. Names sort with capitals first, as in "Cut.fcpbundle" before "a.txt". A path that
// is missing or is a file gives an empty list.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Sets a file's modification time, to the nanosecond.
void dated(const QString& path, double seconds)
{
    // The time is split into whole seconds and nanoseconds: 1'700'000'000.5 becomes 1'700'000'000
    // and 500'000'000. The cast cuts towards zero, so this holds for times from 1970 on. The first
    // entry is the access time, the second the modification time.
    const qint64 whole = qint64(seconds);
    const timespec times[2] = {{whole, long((seconds - double(whole)) * 1e9)},
                               {whole, long((seconds - double(whole)) * 1e9)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0) << path.toStdString();
}

// Calls a test's function for each call the file system makes.
class Faults final : public FileSystemFaults {
public:
    // The answer is 0 to let the call go ahead, or an errno value such as EACCES to make it fail.
    // It runs inside the sync, which lets a test change files at an exact step.
    explicit Faults(std::function<int(Call, const QString&)> answer) : answer_(std::move(answer)) {}
    int error(Call call, const QString& path) override { return answer_(call, path); }

private:
    std::function<int(Call, const QString&)> answer_;
};

// A cloud folder "Cloud" (any folder stands for one) with a few files, and
// its work copy made under "Local".
class WorkCopyTest : public TempHomeTest {
protected:
    // The cloud files must exist and be dated before make(), because it copies them and takes
    // their stamps as the base.
    void SetUp() override
    {
        cloudFile(u"a.txt"_s, "alpha");
        cloudFile(u"b.txt"_s, "bravo");
        cloudFile(u"sub/c.txt"_s, "charlie");
        copy = WorkCopy::make(fileURL(temp / u"Cloud"_s), fileURL(temp / u"Local"_s));
    }

    QString cloud(const QString& relative) const { return temp / (u"Cloud/"_s + relative); }
    // This follows copy.local, so after a test assigns a new copy it points into that one and no
    // longer into the fixture's first copy.
    QString local(const QString& relative) const { return copy.local + u'/' + relative; }

    void cloudFile(const QString& relative, const QByteArray& data, double mtime = kBase)
    {
        temp.file(u"Cloud/"_s + relative, data);
        // The date is set last, since writing the file would move its modification time to now.
        dated(cloud(relative), mtime);
    }
    // Makes a file (and the folders above it) in the copy.
    void localFile(const QString& relative, const QByteArray& data)
    {
        QDir().mkpath(QFileInfo(local(relative)).path());
        QFile file(local(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        file.write(data);
    }
    // Rewrites a file of the copy with new content and a time well after its
    // base.
    void edit(const QString& path, const QByteArray& data, double mtime = kBase + 60)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(data);
        // Closing flushes the buffered data first. Left to the destructor, that write would come
        // after dated() and replace the chosen time with the current one.
        file.close();
        dated(path, mtime);
    }

    // The Trash of the temporary home holds bare names, so "sub/c.txt" is found here as "c.txt".
    QStringList trashed() const
    {
        return entriesOf(home.path() + u"/.local/share/Trash/files"_s);
    }

    WorkCopy copy;
};

TEST_F(WorkCopyTest, AFileAtTheSameSizeChangesOnlyAtOneSecondFromItsBase)
{
    struct Case {
        double offset;
        bool modified;
    };
    // "ALPHA" has the same five bytes in size as "alpha", so only the time can decide. An offset
    // of 0.9 stays below one second and goes unreported although the content differs; 1.0 reaches
    // the limit, in either direction.
    for (const Case& one : {Case{0.9, false}, Case{-0.9, false}, Case{1.0, true}, Case{-1.0, true}}) {
        SCOPED_TRACE(one.offset);
        edit(local(u"a.txt"_s), "ALPHA", kBase + one.offset);
        EXPECT_EQ(copy.changes().modified, one.modified ? QStringList{u"a.txt"_s} : QStringList{});
    }
    // Six bytes against five, with the time exactly at the base, so the size alone must be enough.
    edit(local(u"a.txt"_s), "alpha!", kBase);
    EXPECT_EQ(copy.changes().modified, QStringList{u"a.txt"_s}) << "another size is a change at any time";
}

TEST_F(WorkCopyTest, TheCopyTakesTheFirstFreeNumberedNameAndKeepsHiddenItems)
{
    cloudFile(u".secret"_s, "hidden");
    // With "Cloud" and "Cloud 2" taken, the copy becomes "Cloud 3": numbering starts at 2, and the
    // existing folders are not merged into.
    temp.folder(u"Parent/Cloud"_s);
    temp.folder(u"Parent/Cloud 2"_s);
    const WorkCopy made = WorkCopy::make(fileURL(temp / u"Cloud"_s), fileURL(temp / u"Parent"_s));
    EXPECT_EQ(made.local, QDir(temp / u"Parent/Cloud 3"_s).canonicalPath());
    EXPECT_EQ(made.cloud, temp / u"Cloud"_s);
    EXPECT_FALSE(made.lastSync);
    EXPECT_EQ(contents(made.local + u"/.secret"_s), "hidden");
    // The hidden file was copied, as checked above, but has no stamp. Without a base it can never
    // be reported as deleted or modified later.
    EXPECT_EQ(made.localBase.keys(), (QStringList{u"a.txt"_s, u"b.txt"_s, u"sub/c.txt"_s}));
    EXPECT_EQ(made.cloudBase, made.localBase) << "the copy keeps times and sizes";
    EXPECT_EQ(made.cloudBase.value(u"b.txt"_s), (WorkCopy::Stamp{5, kBase}));
}

TEST_F(WorkCopyTest, AParentThatCannotBeMadeFailsAndStoresNothing)
{
    temp.file(u"Blocker"_s, "a file");
    // A folder cannot be made below a regular file, so make() has to throw and not return a record
    // for a copy that does not exist.
    EXPECT_THROW(WorkCopy::make(fileURL(temp / u"Cloud"_s), fileURL(temp / u"Blocker/Inside"_s)), Error);
    EXPECT_EQ(entriesOf(temp / u"Blocker"_s), QStringList{}) << "Blocker is a file, nothing is made in it";
}

TEST_F(WorkCopyTest, HiddenItemsNeverCountAndAreNeverSent)
{
    localFile(u".notes"_s, "x");
    // "blob" has no dot of its own; it is hidden because the folder above it is.
    localFile(u".cache/blob"_s, "x");
    localFile(u"sub/listed.txt"_s, "x");
    // A file named ".hidden" lists names to hide in its folder, so "listed.txt" counts as hidden
    // although nothing in its own name says so.
    localFile(u"sub/.hidden"_s, "listed.txt\n");

    EXPECT_EQ(copy.changes(), WorkCopy::Changes{});
    const auto [result, updated] = copy.sync(true);
    EXPECT_EQ(result, WorkCopy::SyncResult{});
    EXPECT_EQ(entriesOf(temp / u"Cloud"_s), (QStringList{u"a.txt"_s, u"b.txt"_s, u"sub"_s}));
    EXPECT_EQ(entriesOf(temp / u"Cloud/sub"_s), QStringList{u"c.txt"_s});
}

TEST_F(WorkCopyTest, APackageIsOneEntryAndTravelsWhole)
{
    cloudFile(u"Cut.fcpbundle/info.plist"_s, "one");
    cloudFile(u"Cut.fcpbundle/media/old.mov"_s, "old");
    // The fixture's copy was made before the package existed, so a second one is made whose base
    // includes it.
    copy = WorkCopy::make(fileURL(temp / u"Cloud"_s), fileURL(temp / u"Local2"_s));
    // The package has one key for the whole folder, and the files inside have none.
    ASSERT_TRUE(copy.localBase.contains(u"Cut.fcpbundle"_s));
    EXPECT_FALSE(copy.localBase.contains(u"Cut.fcpbundle/info.plist"_s));

    // One inner file goes and another arrives, yet the report is a single modified entry.
    QFile::remove(local(u"Cut.fcpbundle/media/old.mov"_s));
    localFile(u"Cut.fcpbundle/media/new.mov"_s, "brand new");
    dated(local(u"Cut.fcpbundle/media/new.mov"_s), kBase + 100);
    EXPECT_EQ(copy.changes().modified, QStringList{u"Cut.fcpbundle"_s});

    const auto [result, updated] = copy.sync(false);
    EXPECT_EQ(result.uploaded, 1);
    // "old.mov" is gone from the cloud even though the sync ran without the deletion option: the
    // package is replaced as a whole, not merged file by file.
    EXPECT_EQ(entriesOf(cloud(u"Cut.fcpbundle/media"_s)), QStringList{u"new.mov"_s});
    EXPECT_EQ(contents(cloud(u"Cut.fcpbundle/info.plist"_s)), "one");
    EXPECT_EQ(entriesOf(temp / u"Cloud"_s), (QStringList{u"Cut.fcpbundle"_s, u"a.txt"_s, u"b.txt"_s, u"sub"_s}))
        << "nothing of the swap is left beside it";
    EXPECT_EQ(updated.changes(), WorkCopy::Changes{});
}

TEST_F(WorkCopyTest, KeptBothNamesCountUpAndLeaveNoDotWithoutAnExtension)
{
    struct Case {
        QString target;
        QStringList taken;
        QString expected;
    };
    // The addition goes before the last extension only, so "Photos.tar.gz" splits into
    // "Photos.tar" and ".gz". The first name has no number, and the next one tried is 2.
    const QList<Case> cases{
        {u"a.txt"_s, {}, u"a (from Tarnwick).txt"_s},
        {u"a.txt"_s, {u"a (from Tarnwick).txt"_s}, u"a (from Tarnwick 2).txt"_s},
        {u"a.txt"_s, {u"a (from Tarnwick).txt"_s, u"a (from Tarnwick 2).txt"_s}, u"a (from Tarnwick 3).txt"_s},
        {u"README"_s, {}, u"README (from Tarnwick)"_s},
        {u"Photos.tar.gz"_s, {}, u"Photos.tar (from Tarnwick).gz"_s},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.expected.toStdString());
        TempFolder folder;
        for (const QString& name : one.taken)
            folder.file(name);
        const QUrl kept = WorkCopy::keptBothURL(fileURL(folder / one.target));
        EXPECT_EQ(localPath(kept), folder / one.expected);
    }
    TempFolder folder;
    // The link's target does not exist, so a check that follows links would call this name free.
    // The link itself has to count as taken.
    ASSERT_EQ(::symlink("nowhere", nativePath(folder / u"b (from Tarnwick).txt"_s).constData()), 0);
    EXPECT_EQ(localPath(WorkCopy::keptBothURL(fileURL(folder / u"b.txt"_s))), folder / u"b (from Tarnwick 2).txt"_s)
        << "a dangling link holds its name";
}

TEST_F(WorkCopyTest, AFileChangedOnBothSidesStaysInTheCloudAndTheLocalOneGoesBesideIt)
{
    // Two ways into a conflict: "a.txt" differs from its base on both sides, while "new.txt" has
    // no base and appeared on both. The first kept-both name for "a.txt" is taken as well, so its
    // local version must move on to number 2.
    edit(local(u"a.txt"_s), "local a");
    edit(cloud(u"a.txt"_s), "cloud a", kBase + 30);
    cloudFile(u"a (from Tarnwick).txt"_s, "taken");
    localFile(u"new.txt"_s, "local new");
    cloudFile(u"new.txt"_s, "cloud new");

    const WorkCopy::Changes changes = copy.changes();
    EXPECT_EQ(changes.modified, QStringList{u"a.txt"_s});
    EXPECT_EQ(changes.added, QStringList{u"new.txt"_s});
    EXPECT_EQ(changes.conflicts, (QStringList{u"a.txt"_s, u"new.txt"_s}));

    const auto [result, updated] = copy.sync(false);
    // A file sent beside the cloud's version counts as kept both and not as uploaded.
    EXPECT_EQ(result, (WorkCopy::SyncResult{.uploaded = 0, .keptBoth = 2, .trashed = 0, .failed = {}}));
    EXPECT_EQ(contents(cloud(u"a.txt"_s)), "cloud a");
    EXPECT_EQ(contents(cloud(u"a (from Tarnwick).txt"_s)), "taken");
    EXPECT_EQ(contents(cloud(u"a (from Tarnwick 2).txt"_s)), "local a");
    EXPECT_EQ(contents(cloud(u"new.txt"_s)), "cloud new");
    EXPECT_EQ(contents(cloud(u"new (from Tarnwick).txt"_s)), "local new");
    EXPECT_EQ(contents(local(u"a.txt"_s)), "local a");
    // "a.txt" still differs between the two sides, but each side's present stamp is now its base.
    // Otherwise the same conflict would return on the next run and leave yet another copy.
    EXPECT_EQ(updated.changes(), WorkCopy::Changes{});
    ASSERT_TRUE(updated.lastSync);
}

TEST_F(WorkCopyTest, LocalEditsReplaceTheCloudVersionAndNewFilesArriveInNewFolders)
{
    edit(local(u"b.txt"_s), "bravo two");
    // Neither "deep" nor "deep/er" exists in the cloud, so sending the file has to make both.
    localFile(u"deep/er/d.txt"_s, "delta");
    const auto [result, updated] = copy.sync(false);
    EXPECT_EQ(result, (WorkCopy::SyncResult{.uploaded = 2, .keptBoth = 0, .trashed = 0, .failed = {}}));
    EXPECT_EQ(contents(cloud(u"b.txt"_s)), "bravo two");
    EXPECT_EQ(contents(cloud(u"deep/er/d.txt"_s)), "delta");
    EXPECT_EQ(entriesOf(temp / u"Cloud"_s), (QStringList{u"a.txt"_s, u"b.txt"_s, u"deep"_s, u"sub"_s}));
    EXPECT_EQ(updated.changes(), WorkCopy::Changes{});
    // "bravo two" is nine bytes, so the cloud base was taken from the version just sent and not
    // left at the old size of five.
    EXPECT_EQ(updated.cloudBase.value(u"b.txt"_s).size, 9);
}

TEST_F(WorkCopyTest, ADeletionWithoutTheOptionStaysInTheCloudAndNoLongerCounts)
{
    QFile::remove(local(u"a.txt"_s));
    EXPECT_EQ(copy.changes().deleted, QStringList{u"a.txt"_s});
    // Without the option the cloud keeps its file, and the deletion adds to none of the counts.
    const auto [result, updated] = copy.sync(false);
    EXPECT_EQ(result, WorkCopy::SyncResult{});
    EXPECT_EQ(contents(cloud(u"a.txt"_s)), "alpha");
    // The updated record no longer reports the deletion, so a later sync with the option on has
    // nothing to trash here.
    EXPECT_EQ(updated.changes(), WorkCopy::Changes{});
}

TEST_F(WorkCopyTest, ADeletedFolderSendsEachOfItsFilesToTheTrashAndLeavesTheFolder)
{
    temp.file(u"Cloud/sub/e.txt"_s, "echo");
    // The copy is made again so that its base includes "sub/e.txt".
    copy = WorkCopy::make(fileURL(temp / u"Cloud"_s), fileURL(temp / u"Local2"_s));
    QDir(local(u"sub"_s)).removeRecursively();
    EXPECT_EQ(copy.changes().deleted, (QStringList{u"sub/c.txt"_s, u"sub/e.txt"_s}));

    // Deletions are handled file by file, so the count is 2 for one removed folder, and the folder
    // itself is not sent.
    const auto [result, updated] = copy.sync(true);
    EXPECT_EQ(result, (WorkCopy::SyncResult{.uploaded = 0, .keptBoth = 0, .trashed = 2, .failed = {}}));
    EXPECT_EQ(entriesOf(cloud(u"sub"_s)), QStringList{}) << "the emptied folder stays";
    EXPECT_EQ(trashed(), (QStringList{u"c.txt"_s, u"e.txt"_s}));
    EXPECT_EQ(updated.changes(), WorkCopy::Changes{});
}

TEST_F(WorkCopyTest, ADeletionTheCloudChangedMeanwhileIsNeitherTrashedNorCounted)
{
    QFile::remove(local(u"a.txt"_s));
    QFile::remove(local(u"b.txt"_s));
    // Both files are gone locally, but this one no longer matches its cloud base. Trashing it
    // would lose content the copy never had, so only "b.txt" goes.
    edit(cloud(u"a.txt"_s), "cloud a", kBase + 30);
    const auto [result, updated] = copy.sync(true);
    EXPECT_EQ(result.trashed, 1);
    EXPECT_TRUE(result.failed.isEmpty());
    EXPECT_EQ(contents(cloud(u"a.txt"_s)), "cloud a");
    EXPECT_EQ(trashed(), QStringList{u"b.txt"_s});
    EXPECT_EQ(updated.changes(), WorkCopy::Changes{});
}

TEST_F(WorkCopyTest, AParentInsideTheSourceIsRefusedByItsIdentity)
{
    temp.folder(u"Cloud/sub/deeper"_s);
    temp.folder(u"Elsewhere"_s);
    // The path of the link lies outside "Cloud", so comparing path text would accept it. Only
    // following it to the real folder shows that the copy would land inside its own source.
    ASSERT_EQ(::symlink(nativePath(cloud(u"sub"_s)).constData(), nativePath(temp / u"Shortcut"_s).constData()), 0);
    struct Case {
        QString parent;
        bool refused;
    };
    // "Cloud 2" is never created here, so a parent that does not exist yet is accepted too.
    const QList<Case> cases{
        {temp / u"Cloud"_s, true},
        {cloud(u"sub/deeper"_s), true},
        {temp / u"Shortcut"_s, true},          // a link elsewhere that leads inside
        {temp / u"Shortcut/deeper"_s, true},
        {temp / u"Elsewhere"_s, false},
        {temp.path(), false},
        {temp / u"Cloud 2"_s, false},          // shares the name's beginning only
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.parent.toStdString());
        const std::optional<QString> problem = WorkCopy::problem(fileURL(temp / u"Cloud"_s), fileURL(one.parent));
        if (one.refused) {
            EXPECT_EQ(problem, u"Choose a folder outside “Cloud” — the copy can't go inside the folder itself."_s);
        } else {
            EXPECT_EQ(problem, std::nullopt);
        }
    }
}

TEST_F(WorkCopyTest, TheProposedParentIsTheRememberedOneElseTarnwickSyncAtHome)
{
    Defaults defaults(temp / u"defaults.json"_s);
    EXPECT_EQ(localPath(WorkCopy::parentFolder(defaults)), QDir::homePath() + u"/Tarnwick Sync"_s);
    // The remembered folder does not exist, and it is still proposed as it stands.
    defaults.set(u"workcopy.parent"_s, u"/srv/nowhere/Copies"_s);
    EXPECT_EQ(localPath(WorkCopy::parentFolder(defaults)), u"/srv/nowhere/Copies"_s);
}

// A folder that is missing or cannot be read walks as empty: taken at its
// word, every file of the base would be deleted, and with the option its
// cloud twin trashed.
TEST_F(WorkCopyTest, AMissingOrUnreadableFolderRefusesTheSyncAndCountsNoDeletions)
{
    // One edit is waiting to be sent, so the final check on "b.txt" proves that the refusal comes
    // before any upload, not just before the deletions.
    edit(local(u"b.txt"_s), "bravo two");
    struct Case {
        const char* what;
        std::function<void()> breakIt; // none: the folder's listing is refused
        bool localSide;
    };
    const QString localRoot = copy.local;
    const QString cloudRoot = temp / u"Cloud"_s;
    const QList<Case> cases{
        {"local unreadable", {}, true},
        {"cloud unreadable", {}, false},
        {"local missing", [&] { QDir().rename(localRoot, localRoot + u" moved"_s); }, true},
        {"cloud missing", [&] { QDir().rename(cloudRoot, cloudRoot + u" moved"_s); }, false},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        // When a folder is moved away this stays empty, so no listing is refused and the move
        // alone causes the failure.
        const QString unreadable = one.breakIt ? QString() : one.localSide ? localRoot : cloudRoot;
        Faults faults([&](FileSystemFaults::Call call, const QString& path) {
            return call == FileSystemFaults::Call::list && path == unreadable ? EACCES : 0;
        });
        if (one.breakIt)
            one.breakIt();
        // Nothing was removed locally in the cloud cases, so only a broken local side can produce
        // false deletions.
        if (one.localSide) {
            EXPECT_EQ(copy.changes().deleted, QStringList{});
        }
        try {
            // The deletion option is on, which is the costly case: a walk wrongly taken as empty
            // would send the cloud's files to the Trash.
            copy.sync(true);
            ADD_FAILURE() << "the sync went on";
        } catch (const WorkCopy::Failure& failure) {
            EXPECT_EQ(failure.message(), u"The work copy folder can't be read; nothing was sent."_s);
        }
        // Puts the moved folder back for the next round. In the other rounds there is nothing
        // under the " moved" name, and the rename just returns false.
        QDir().rename(localRoot + u" moved"_s, localRoot);
        QDir().rename(cloudRoot + u" moved"_s, cloudRoot);
    }
    EXPECT_EQ(trashed(), QStringList{});
    EXPECT_EQ(contents(cloud(u"b.txt"_s)), "bravo");
    EXPECT_EQ(entriesOf(cloudRoot), (QStringList{u"a.txt"_s, u"b.txt"_s, u"sub"_s}));
}

TEST_F(WorkCopyTest, FilesInALocalFolderThatCannotBeReadAreNotDeleted)
{
    const QString sub = local(u"sub"_s);
    // Only the subfolder's listing is refused. The root can still be read, so the sync goes on,
    // unlike with an unreadable root.
    Faults faults([&](FileSystemFaults::Call call, const QString& path) {
        return call == FileSystemFaults::Call::list && path == sub ? EACCES : 0;
    });
    EXPECT_EQ(copy.changes(), WorkCopy::Changes{});
    const auto [result, updated] = copy.sync(true);
    EXPECT_EQ(result, WorkCopy::SyncResult{});
    EXPECT_EQ(contents(cloud(u"sub/c.txt"_s)), "charlie");
    EXPECT_TRUE(updated.localBase.contains(u"sub/c.txt"_s)) << "what could not be seen keeps its base";
}

// A sent file whose cloud side refuses (a read-only cloud file; the tests
// run as root, so the refusal is injected).
TEST_F(WorkCopyTest, APathThatFailedKeepsItsOldStampsSoItStillCountsAndIsTriedAgain)
{
    // The set-up gives every kind of work at once: two modified files, one added and one deleted.
    // Each is then refused at its own step.
    edit(local(u"a.txt"_s), "alpha two");
    edit(local(u"b.txt"_s), "bravo two");
    localFile(u"new.txt"_s, "new");
    QFile::remove(local(u"sub/c.txt"_s));
    const QString cloudFolder = temp / u"Cloud"_s;
    WorkCopy after;
    {
        Faults faults([&](FileSystemFaults::Call call, const QString& path) {
            const bool intoCloud = path.startsWith(cloudFolder + u'/');
            // A replacement is written under a temporary name containing ".vl-sync-" and then
            // renamed over the target. Refusing the rename fails it at the last step, when the
            // temporary file already exists.
            if (call == FileSystemFaults::Call::rename && path.contains(u".vl-sync-"_s))
                return EACCES;  // b.txt's replacement
            if (call == FileSystemFaults::Call::create && intoCloud && path.endsWith(u"/new.txt"_s))
                return EACCES;
            if (call == FileSystemFaults::Call::rename && intoCloud && path.endsWith(u"/c.txt"_s))
                return EACCES;  // the move to the Trash
            return 0;
        });
        auto [result, updated] = copy.sync(true);
        // a.txt's replacement is refused too: both modified files fail.
        EXPECT_EQ(result.uploaded, 0);
        // The order shows the order of work: added files, then modified, then deleted ones.
        EXPECT_EQ(result.failed, (QStringList{u"new.txt"_s, u"a.txt"_s, u"b.txt"_s, u"sub/c.txt"_s}));
        after = updated;
    }
    EXPECT_EQ(contents(cloud(u"b.txt"_s)), "bravo");
    EXPECT_EQ(contents(cloud(u"sub/c.txt"_s)), "charlie");
    EXPECT_EQ(entriesOf(cloudFolder), (QStringList{u"a.txt"_s, u"b.txt"_s, u"sub"_s}))
        << "a failed replacement removes its own temporary file";
    // With no stamp on either side the file still counts as added. A stamp recorded now would make
    // it look as if it had been sent.
    EXPECT_FALSE(after.localBase.contains(u"new.txt"_s));
    EXPECT_FALSE(after.cloudBase.contains(u"new.txt"_s));
    // The old stamps have to stay: with the edited file's stamp as the base, the edit would look
    // already sent and never reach the cloud.
    EXPECT_EQ(after.localBase.value(u"b.txt"_s), copy.localBase.value(u"b.txt"_s));
    EXPECT_EQ(after.cloudBase.value(u"b.txt"_s), copy.cloudBase.value(u"b.txt"_s));
    const WorkCopy::Changes still = after.changes();
    EXPECT_EQ(still.added, QStringList{u"new.txt"_s});
    EXPECT_EQ(still.modified, (QStringList{u"a.txt"_s, u"b.txt"_s}));
    EXPECT_EQ(still.deleted, QStringList{u"sub/c.txt"_s});
    EXPECT_TRUE(still.conflicts.isEmpty());

    // The faults ended with the block above, so the same work now succeeds: three uploads and one
    // file to the Trash.
    const auto [again, synced] = after.sync(true);
    EXPECT_EQ(again, (WorkCopy::SyncResult{.uploaded = 3, .keptBoth = 0, .trashed = 1, .failed = {}}));
    EXPECT_EQ(contents(cloud(u"b.txt"_s)), "bravo two");
    EXPECT_EQ(contents(cloud(u"new.txt"_s)), "new");
    EXPECT_EQ(synced.changes(), WorkCopy::Changes{});
}

TEST_F(WorkCopyTest, ACloudFileChangedDuringTheRunIsKeptBesideTheLocalVersion)
{
    edit(local(u"b.txt"_s), "bravo two");
    const QString target = cloud(u"b.txt"_s);
    bool changed = false;
    Faults faults([&](FileSystemFaults::Call call, const QString& path) {
        // While the new version is being written beside it, the cloud
        // rewrites the file.
        if (call == FileSystemFaults::Call::create && path.contains(u".vl-sync-"_s) && !changed) {
            changed = true;
            QFile file(target);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write("cloud rewrote it");
        }
        return 0;
    });
    const auto [result, updated] = copy.sync(false);
    ASSERT_TRUE(changed);
    // The target has to be checked again just before the swap; trusting the earlier look would
    // have replaced the cloud's new content. The local version goes beside it instead.
    EXPECT_EQ(result, (WorkCopy::SyncResult{.uploaded = 0, .keptBoth = 1, .trashed = 0, .failed = {}}));
    EXPECT_EQ(contents(target), "cloud rewrote it");
    EXPECT_EQ(contents(cloud(u"b (from Tarnwick).txt"_s)), "bravo two");
    EXPECT_EQ(entriesOf(temp / u"Cloud"_s), (QStringList{u"a.txt"_s, u"b (from Tarnwick).txt"_s, u"b.txt"_s, u"sub"_s}));
}

TEST_F(WorkCopyTest, AFileTheCloudGrewAfterTheLookIsKeptBothNotReplaced)
{
    // Not in the cloud when the changes were taken, there when it is sent:
    // a file of the cloud's own, never one to write over. The cloud's root
    // has been read by the time its subfolder is, so a file made then is
    // missed by the look.
    localFile(u"late.txt"_s, "local late");
    const QString sub = cloud(u"sub"_s);
    bool grew = false;
    Faults faults([&](FileSystemFaults::Call call, const QString& path) {
        if (call == FileSystemFaults::Call::list && path == sub && !grew) {
            grew = true;
            QFile file(cloud(u"late.txt"_s));
            if (file.open(QIODevice::WriteOnly))
                file.write("cloud late");
        }
        return 0;
    });
    // The look reports "late.txt" as merely added, so it is the check at sending time that turns
    // it into a kept-both file.
    const auto [result, updated] = copy.sync(false);
    ASSERT_TRUE(grew);
    EXPECT_EQ(result, (WorkCopy::SyncResult{.uploaded = 0, .keptBoth = 1, .trashed = 0, .failed = {}}));
    EXPECT_EQ(contents(cloud(u"late.txt"_s)), "cloud late");
    EXPECT_EQ(contents(cloud(u"late (from Tarnwick).txt"_s)), "local late");
}

TEST_F(WorkCopyTest, AFileThatAppearsAsItIsSentIsNeverWrittenOver)
{
    localFile(u"late.txt"_s, "local late");
    bool grew = false;
    Faults faults([&](FileSystemFaults::Call call, const QString& path) {
        if (call == FileSystemFaults::Call::create && path == cloud(u"late.txt"_s) && !grew) {
            grew = true;
            QFile file(cloud(u"late.txt"_s));
            if (file.open(QIODevice::WriteOnly))
                file.write("cloud late");
            // EEXIST is what an exclusive create returns when the name is already taken. The file
            // appears at the last possible moment, later than any check for it could notice.
            return EEXIST;
        }
        return 0;
    });
    const auto [result, updated] = copy.sync(false);
    ASSERT_TRUE(grew);
    EXPECT_EQ(contents(cloud(u"late.txt"_s)), "cloud late");
    // Here the path fails and is not kept both within the same run. It gets no base, so the next
    // changes() finds it on both sides and reports a conflict.
    EXPECT_EQ(result.failed, QStringList{u"late.txt"_s});
    EXPECT_EQ(updated.changes().conflicts, QStringList{u"late.txt"_s}) << "the next run keeps both";
}

TEST_F(WorkCopyTest, ANameThatIsNotUtf8TravelsWithItsBytes)
{
    // The byte 0xE9 followed by a dot is not valid UTF-8. The path is built as bytes, and the file
    // is made with the system call, so no conversion can alter the name.
    const QByteArray name = "caf\xe9.txt";
    const QByteArray path = nativePath(copy.local) + '/' + name;
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "latin", 5), 5);
    ::close(fd);
    const auto [result, updated] = copy.sync(false);
    EXPECT_EQ(result.uploaded, 1);
    struct stat status {};
    // Asking for the same bytes in the cloud folder shows that the name was not re-encoded or
    // given a substitute character on the way.
    EXPECT_EQ(::stat((nativePath(temp / u"Cloud"_s) + '/' + name).constData(), &status), 0);
    EXPECT_EQ(status.st_size, 5);
    EXPECT_EQ(updated.changes(), WorkCopy::Changes{});
    // Qt's removal of the test's folder cannot name these.
    ::unlink(path.constData());
    ::unlink((nativePath(temp / u"Cloud"_s) + '/' + name).constData());
}

} // namespace
