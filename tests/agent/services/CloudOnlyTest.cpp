/*
 * Exercises the scan that tells which files a planned step would have to download from the cloud,
 * and the note worded from its result. The fixture makes a temporary home with cloud folders and a
 * context that asks the fixture's own set whether a file is cloud-only. A case marks files, builds
 * a preview of a step and hands it to scan() with two shared tables: the files already counted,
 * and the present places of files an earlier step will move. The counted set carries over between
 * scans, so a case that needs a fresh count clears it first.
 */
#include "agent/services/CloudOnly.h"

#include "agent/planner/AgentContext.h"
#include "agent/preview/AgentPreview.h"
#include "core/listing/CloudDisks.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/files/PathKey.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Agent::Preview;
using Agent::Step;
using Agent::Tool;

// Both the default limit and the size of the folders made to reach it. One expected note spells
// 2000 out and has to change with it.
constexpr int kLimit = 2000;

// A home folder with two sync clients' folders, found as cloud disks the way
// the application finds them, and a local folder beside them. The context
// marks the files a test names as cloud-only; every file is real, of the
// size the test gives it (sparse, so gigabytes cost nothing).
class CloudOnlyTest : public test::TempFolderTest {
protected:
    CloudOnlyTest() : context(fileURL(temp.path()))
    {
        temp.folder(u"Google Drive/Done"_s);
        temp.folder(u"Dropbox"_s);
        temp.folder(u"Local"_s);
        // Runs after the folders are made, since the scan has to find them. The second folder is
        // never created, so it adds no disk.
        context.cloudDisks = CloudDisks::scan(fileURL(temp.path()), fileURL(temp / "no-gvfs"));
        // Asks the set at the time of each call, so files marked after the constructor count as
        // well.
        context.dataless = [this](const QUrl& file) { return cloudOnly.contains(pathKey(file)); };
    }

    QUrl url(const QString& relative) const { return fileURL(temp / relative); }

    QUrl file(const QString& relative, qint64 size, bool inCloud = true)
    {
        const QString path = temp.file(relative);
        EXPECT_TRUE(QFile::resize(path, size)) << path.toStdString();
        if (inCloud)
            cloudOnly.insert(pathKey(fileURL(path)));
        return fileURL(path);
    }

    // The files are not marked cloud-only: they use up the scan's limit without adding to its
    // count. Index 7 becomes f0007.txt.
    QUrl folderOf(const QString& relative, int count)
    {
        for (int index = 0; index < count; ++index)
            temp.file(relative + u"/f%1.txt"_s.arg(index, 4, 10, QChar(u'0')), "x");
        return url(relative);
    }

    static Preview preview(Tool tool, const QList<QUrl>& targets, std::optional<QUrl> destination = std::nullopt)
    {
        Preview preview{Step(tool)};
        preview.targets = targets;
        preview.destination = std::move(destination);
        return preview;
    }

    // Adds what it counts to the reported set, so a second call for the same file yields nothing
    // until the set is cleared.
    std::optional<CloudOnly> scan(const Preview& preview, int limit = kLimit)
    {
        return CloudOnly::scan(preview, context, limit, reported, origins);
    }

    Agent::Context context;
    QSet<QString> cloudOnly; // path keys
    QSet<QString> reported;
    QHash<QString, QUrl> origins;
};

TEST_F(CloudOnlyTest, OneCloudOnlyFileIsNamedWithItsSize)
{
    ASSERT_EQ(context.cloudDisks.size(), 2);
    const QUrl cut = file(u"Google Drive/Cut_v3.mov"_s, 2'100'000'000);
    const std::optional<CloudOnly> found = scan(preview(Tool::copy, {cut}, url("Local")));
    ASSERT_TRUE(found);
    // In order: files counted, their bytes, the disk, the name of a lone file, whether the limit
    // cut the scan short, and how many files it looked at. Sizes are decimal, so 2,100,000,000
    // bytes read as 2.1 GB.
    EXPECT_EQ(*found, (CloudOnly{1, 2'100'000'000, u"Google Drive"_s, u"Cut_v3.mov"_s, false, 1}));
    EXPECT_EQ(found->note(),
              u"“Cut_v3.mov” is only in Google Drive — it will be downloaded to this computer (≈ 2.1 GB)"_s);
}

TEST_F(CloudOnlyTest, TheScanStopsAtItsLimit)
{
    const QUrl shots = folderOf(u"Google Drive/Shots"_s, kLimit);
    const QUrl local = folderOf(u"Local/Many"_s, kLimit);
    const QList<QUrl> clips{file(u"Google Drive/c1.mov"_s, 400'000'000), file(u"Google Drive/c2.mov"_s, 400'000'000),
                            file(u"Google Drive/c3.mov"_s, 400'000'000)};
    const QUrl note = file(u"Local/note.txt"_s, 10, false);

    // The clips stand ahead of the folder, so they are counted before the limit ends the scan.
    // Three times 400,000,000 bytes gives the 1.2 GB, told as a lower bound because files remain
    // unseen.
    const std::optional<CloudOnly> some = scan(preview(Tool::checksum, clips + QList<QUrl>{shots}));
    ASSERT_TRUE(some);
    EXPECT_EQ(*some, (CloudOnly{3, 1'200'000'000, u"Google Drive"_s, std::nullopt, true, kLimit}));
    EXPECT_EQ(some->note(), u"At least 3 files are only in Google Drive — they will be downloaded to this computer "
                            u"(≈ 1.2 GB or more)"_s);

    // None of these files is cloud-only, so a result comes just from reaching the limit with a
    // source on a cloud disk. A folder of 2000 files reaches a limit of 2000 and stays under one
    // of 2001.
    const struct {
        const char* what;
        QList<QUrl> targets;
        int limit;
        std::optional<CloudOnly> result;
    } table[] = {
        {"capped on a cloud disk", {shots}, kLimit,
         CloudOnly{0, 0, u"Google Drive"_s, std::nullopt, true, kLimit}},
        {"the disk of the first source on one", {note, shots}, kLimit,
         CloudOnly{0, 0, u"Google Drive"_s, std::nullopt, true, kLimit}},
        {"not capped", {shots}, kLimit + 1, std::nullopt},
        {"capped on no cloud disk", {local}, kLimit, std::nullopt},
    };
    for (const auto& row : table) {
        reported.clear();
        EXPECT_EQ(scan(preview(Tool::copy, row.targets), row.limit), row.result) << row.what;
    }
    EXPECT_EQ(table[0].result->note(),
              u"More than 2000 files in Google Drive — those only in the cloud will be downloaded to this computer"_s);
}

TEST_F(CloudOnlyTest, HiddenFilesAndFilesInHiddenFoldersAreScanned)
{
    // One file is hidden itself, the other has a plain name in a hidden folder. Missing either
    // would show in the sum, 3000 + 2000.
    file(u"Google Drive/Project/.partial.mov"_s, 3000);
    file(u"Google Drive/Project/.cache/frame.tif"_s, 2000);
    const std::optional<CloudOnly> found = scan(preview(Tool::archive, {url("Google Drive/Project")}));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->count, 2);
    EXPECT_EQ(found->bytes, 5000);
}

TEST_F(CloudOnlyTest, AMoveCountsOnlyWhatLeavesItsCloudDisk)
{
    // Only the destination changes from row to row. An unknown one is counted like one off the
    // disk, so the download is not kept quiet when the place can't be told.
    const QUrl cut = file(u"Google Drive/Cut.mov"_s, 5000);
    const struct {
        const char* what;
        std::optional<QUrl> destination;
        bool counted;
    } table[] = {
        {"within the disk", url("Google Drive/Done"), false},
        {"onto the disk's own folder", url("Google Drive"), false},
        {"to a local folder", url("Local"), true},
        {"to another cloud disk", url("Dropbox"), true},
        {"nowhere known", std::nullopt, true},
    };
    for (const auto& row : table) {
        reported.clear();
        const std::optional<CloudOnly> found = scan(preview(Tool::move, {cut}, row.destination));
        EXPECT_EQ(found, row.counted ? std::optional(CloudOnly{1, 5000, u"Google Drive"_s, u"Cut.mov"_s, false, 1})
                                     : std::nullopt)
            << row.what;
    }

    // Organize sends each group's files to the group's folder.
    const QUrl take = file(u"Google Drive/Take.mov"_s, 7000);
    // The preview has no destination of its own, so the groups decide. The first file stays on its
    // disk and is left out; the second goes to Local, so only its 7000 bytes count.
    Preview organize{Step(Tool::organize)};
    organize.targets = {cut, take};
    organize.groups = {Agent::Group{url("Google Drive/Done"), {cut}, true},
                       Agent::Group{url("Local/Takes"), {take}, false}};
    reported.clear();
    EXPECT_EQ(scan(organize), (CloudOnly{1, 7000, u"Google Drive"_s, u"Take.mov"_s, false, 1}));
}

TEST_F(CloudOnlyTest, AFileCountedByAnEarlierStepIsNotCountedAgain)
{
    const QUrl cut = file(u"Google Drive/Cut.mov"_s, 5000);
    ASSERT_TRUE(scan(preview(Tool::copy, {cut}, url("Local"))));
    EXPECT_EQ(reported, QSet<QString>{pathKey(cut)});
    // The dot makes another spelling with the same key. The folder scanned next yields nothing
    // either, since this file is the only one in it.
    EXPECT_EQ(scan(preview(Tool::checksum, {url("Google Drive/./Cut.mov")})), std::nullopt);
    EXPECT_EQ(scan(preview(Tool::checksum, {url("Google Drive")})), std::nullopt);
}

// This volume tells letter case apart: two names that differ only in case
// are two files, each downloaded, each counted.
TEST_F(CloudOnlyTest, NamesThatDifferOnlyInCaseAreTwoFiles)
{
    const QUrl upper = file(u"Google Drive/A.mov"_s, 1000);
    const QUrl lower = file(u"Google Drive/a.mov"_s, 2000);
    EXPECT_EQ(scan(preview(Tool::copy, {upper})), (CloudOnly{1, 1000, u"Google Drive"_s, u"A.mov"_s, false, 1}));
    // The set is not cleared before this scan: if both names had one key, the first scan would
    // have reported it and this one would find nothing.
    EXPECT_EQ(scan(preview(Tool::copy, {lower})), (CloudOnly{1, 2000, u"Google Drive"_s, u"a.mov"_s, false, 1}));

    reported.clear();
    const std::optional<CloudOnly> both = scan(preview(Tool::copy, {url("Google Drive")}));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->count, 2);
    EXPECT_EQ(both->bytes, 3000);
}

// An earlier step of the plan moved or renamed the file: the simulated place
// is not on disk yet, its origin is.
TEST_F(CloudOnlyTest, ASimulatedFileIsReadWhereItLiesNow)
{
    const QUrl cut = file(u"Google Drive/Cut.mov"_s, 5000);
    const QUrl planned = url("Local/Renamed.mov");
    // No file is made at the planned place. The result takes its disk and name from the origin,
    // though the plan has the file in Local under another name.
    origins.insert(pathKey(planned), cut);
    EXPECT_EQ(scan(preview(Tool::convert, {planned})), (CloudOnly{1, 5000, u"Google Drive"_s, u"Cut.mov"_s, false, 1}));
}

// A volume that folds case keys "Renamed.MOV" as the file planned as
// "Renamed.mov"; one that tells case apart keys them as two files.
TEST_F(CloudOnlyTest, ASimulatedFileSpelledInOtherLettersIsReadWhereItLiesOnAFoldingVolume)
{
    // Answers for paths below one folder and gives no answer for the rest. The slash keeps out a
    // sibling whose name merely begins the same way.
    class FoldingLocal : public FileSystemFaults {
    public:
        explicit FoldingLocal(QString folder) : folder_(std::move(folder)) {}
        std::optional<bool> foldsCase(const QString& path) override
        {
            return path.startsWith(folder_ + u'/') ? std::optional(true) : std::nullopt;
        }

    private:
        QString folder_;
    };
    const QUrl cut = file(u"Google Drive/Cut.mov"_s, 5000);
    for (const bool folds : {true, false}) {
        std::optional<FoldingLocal> folding;
        if (folds)
            folding.emplace(temp / u"Local"_s);
        // The key depends on whether the folder folds case, so it is computed after the folding
        // object is set up. With folding, .MOV and .mov share a key and the origin is found;
        // without it, the .MOV path has no origin and no file on disk.
        origins = {{pathKey(url("Local/Renamed.mov")), cut}};
        reported.clear();
        const std::optional<CloudOnly> found = scan(preview(Tool::convert, {url("Local/Renamed.MOV")}));
        EXPECT_EQ(found.has_value(), folds);
    }
}

TEST_F(CloudOnlyTest, OnlyMovesAndToolsThatReadContentsAreScanned)
{
    const QUrl cut = file(u"Google Drive/Cut.mov"_s, 5000);
    for (const Tool::Value value : Tool::allCases) {
        const Tool tool(value);
        Preview step = preview(tool, {cut}, url("Local"));
        // With a destination and a group off the disk, both a move and an organize step have
        // something to count, so an empty result is due to the tool.
        step.groups = {Agent::Group{url("Local/G"), {cut}, false}};
        reported.clear();
        const bool scanned = tool == Tool::move || tool == Tool::organize || tool.readsContents();
        EXPECT_EQ(scan(step).has_value(), scanned) << tool.rawValue().toStdString();
    }
    EXPECT_TRUE(scan(preview(Tool::checksum, {cut})));
    // Cleared so that tag finds nothing because of what it does, not because checksum has just
    // counted the file.
    reported.clear();
    EXPECT_FALSE(scan(preview(Tool::tag, {cut})));
}

TEST_F(CloudOnlyTest, AStepWithAProblemOrNothingToDoIsNotScanned)
{
    const QUrl cut = file(u"Google Drive/Cut.mov"_s, 5000);
    Preview refused = preview(Tool::copy, {cut});
    refused.problem = u"Nothing is selected."_s;
    EXPECT_EQ(scan(refused), std::nullopt);
    EXPECT_EQ(scan(preview(Tool::copy, {})), std::nullopt);
    // A step that is not scanned must not mark files as counted, or a later step that downloads
    // them would leave them out.
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(CloudOnlyTest, ALinkIsFollowedByToolsThatReadAndMovedAsItIs)
{
    file(u"Google Drive/Cut.mov"_s, 5000);
    const QString link = temp / "Local/cut-link.mov";
    ASSERT_TRUE(QFile::link(temp / "Google Drive/Cut.mov", link));
    EXPECT_EQ(scan(preview(Tool::copy, {fileURL(link)}, url("Dropbox"))),
              (CloudOnly{1, 5000, u"Google Drive"_s, u"Cut.mov"_s, false, 1}));
    reported.clear();
    // The move takes the link itself, which lies in Local and is not marked cloud-only; the copy
    // above read through it and named its target.
    EXPECT_EQ(scan(preview(Tool::move, {fileURL(link)}, url("Dropbox"))), std::nullopt);
}

TEST_F(CloudOnlyTest, AnUnknownSizeAddsNothingAndAFileOnNoDiskIsInTheCloud)
{
    // With no size known the files are still counted, and the note leaves out its size part.
    const QUrl empty = file(u"Google Drive/empty.mov"_s, 0);
    const QUrl other = file(u"Google Drive/other.mov"_s, 0);
    const std::optional<CloudOnly> sizeless = scan(preview(Tool::copy, {empty, other}));
    ASSERT_TRUE(sizeless);
    EXPECT_EQ(*sizeless, (CloudOnly{2, 0, u"Google Drive"_s, std::nullopt, false, 2}));
    EXPECT_EQ(sizeless->note(), u"2 files are only in Google Drive — they will be downloaded to this computer"_s);

    const QUrl stray = file(u"Local/stray.mov"_s, 5000);
    const std::optional<CloudOnly> nowhere = scan(preview(Tool::copy, {stray}));
    ASSERT_TRUE(nowhere);
    EXPECT_EQ(nowhere->disk, u"the cloud"_s);
    EXPECT_EQ(nowhere->note(), u"“stray.mov” is only in the cloud — it will be downloaded to this computer (≈ 5 KB)"_s);
}

// A file the Drive client keeps in the cloud-storage folder, carrying its
// item identifier, is shared by its link: nothing is downloaded.
TEST_F(CloudOnlyTest, AOneFileDriveShareOfAFileAlreadyInDriveDownloadsNothing)
{
    context.driveStorage = url("CloudStorage");
    const QUrl inDrive = file(u"CloudStorage/GoogleDrive-ann/My Drive/Cut.mov"_s, 5000);
    const QUrl bare = file(u"CloudStorage/GoogleDrive-ann/My Drive/Bare.mov"_s, 5000);
    // The value is two bytes, passed without its ending null. A file system without user
    // attributes skips the test; another error fails it.
    if (::setxattr(nativePath(inDrive).constData(), "user.com.google.drivefs.item-id#S", "1A", 2, 0) != 0) {
        ASSERT_EQ(errno, ENOTSUP);
        GTEST_SKIP() << "the file system of " << temp.path().toStdString() << " keeps no user extended attributes";
    }
    // The step's own destination comes before the shelf's, as the second and third rows show.
    // Leaving a file out takes Drive as the destination, the identifier on the file and a single
    // target: with two, even the file that carries the identifier is counted.
    const struct {
        const char* what;
        std::optional<ShareDestination> stepDestination;
        std::optional<ShareDestination> shelf;
        QList<QUrl> targets;
        int counted;
    } table[] = {
        {"shelf on Drive", std::nullopt, ShareDestination::googleDrive, {inDrive}, 0},
        {"step on Drive", ShareDestination::googleDrive, ShareDestination::reduvada, {inDrive}, 0},
        {"step elsewhere", ShareDestination::reduvada, ShareDestination::googleDrive, {inDrive}, 1},
        {"no destination", std::nullopt, std::nullopt, {inDrive}, 1},
        {"no item identifier", std::nullopt, ShareDestination::googleDrive, {bare}, 1},
        {"two files", std::nullopt, ShareDestination::googleDrive, {inDrive, bare}, 2},
    };
    for (const auto& row : table) {
        Preview share = preview(Tool::share, row.targets);
        share.step.options.share = row.stepDestination;
        context.shelfDestination = row.shelf;
        reported.clear();
        const std::optional<CloudOnly> found = scan(share);
        EXPECT_EQ(found ? found->count : 0, row.counted) << row.what;
    }
}

TEST_F(CloudOnlyTest, TheNoteTellsOneFileManyAndACappedCount)
{
    // A lone file is named only if the scan was not cut short, so the second row has a name that
    // its note leaves out. With no file counted, the note falls back on the number looked at, here
    // 1, and words it in the singular.
    const struct {
        CloudOnly value;
        QString note;
    } table[] = {
        {{1, 1500, u"Dropbox"_s, u"a.psd"_s, false, 1},
         u"“a.psd” is only in Dropbox — it will be downloaded to this computer (≈ 1.5 KB)"_s},
        {{1, 1500, u"Dropbox"_s, u"a.psd"_s, true, 2000},
         u"At least 1 file is only in Dropbox — it will be downloaded to this computer (≈ 1.5 KB or more)"_s},
        {{1, 0, u"Dropbox"_s, std::nullopt, false, 1}, u"1 file is only in Dropbox — it will be downloaded to this computer"_s},
        {{4, 0, u"Dropbox"_s, std::nullopt, true, 2000},
         u"At least 4 files are only in Dropbox — they will be downloaded to this computer"_s},
        {{2, 2'500'000, u"the cloud"_s, std::nullopt, false, 9},
         u"2 files are only in the cloud — they will be downloaded to this computer (≈ 2.5 MB)"_s},
        {{0, 0, u"Dropbox"_s, std::nullopt, true, 1}, u"More than 1 file in Dropbox — those only in the cloud will be "
                                                       u"downloaded to this computer"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.value.note(), row.note);
}

} // namespace
} // namespace tarnwick
