/*
 * Checks the commands behind the indexing controls: choosing folders, indexing the current one,
 * importing, exporting, re-indexing and removing. File and folder panels are replaced by queued
 * `answers`, and what the commands asked is recorded in `questions`, so a test queues an answer
 * before it runs the command. Results show up in the index itself, in the posted notices and in
 * the figures. A command's task, the job it may start and the refresh of the figures end at
 * different times, which is why tests wait for them separately.
 */
#include "ui/visualsearch/IndexCommands.h"

#include "IndexViewsFixture.h"
#include "core/panes/ToolTab.h"
#include "support/EventLoop.h"
#include "support/RunTask.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

class IndexCommandsTest : public test::IndexViewsTest {
protected:
    // Describes a file without touching the disk. Size and dimensions are fixed fillers, so the
    // assets made here differ by path and, if given, by time.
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

    // An index file of its own at `name` with the roots and files given.
    QUrl exported(const QString& name, const QStringList& roots, const QStringList& files)
    {
        const QString path = temp / name;
        {
            // The inner scope closes this index before the raw connection opens the same file.
            VisualIndex other(path);
            for (const QString& file : files)
                other.store(asset(file));
        }
        test::RawDatabase raw(path);
        // Roots are inserted as plain rows, so a folder that does not exist can be recorded as
        // well. Quotes in the path are doubled to keep the SQL literal whole: it's becomes it''s.
        for (const QString& root : roots)
            raw.exec(("INSERT INTO roots(path, added) VALUES ('" + QString(root).replace(u'\'', u"''"_s).toUtf8()
                      + "', 1)")
                         .constData());
        return fileURL(path);
    }

    // Makes paths only, no files; a count of 2 gives shot0.png and shot1.png under the folder.
    QStringList files(const QString& folder, int count)
    {
        QStringList made;
        for (int file = 0; file < count; ++file)
            made << folder + u"/shot%1.png"_s.arg(file);
        return made;
    }
};

TEST_F(IndexCommandsTest, TheChooserRefusesTheWholeDiskWithAFailedNoticeAndIndexesTheProjectFoldersBesideIt)
{
    const QString first = pictures(u"Shoot"_s, 2);
    const QString second = pictures(u"Brand"_s, 1, 5);
    struct Case {
        QList<QUrl> chosen;
        QList<QUrl> roots;
    };
    // The whole disk is refused without dropping the folders chosen with it, so both cases post
    // the same single failed notice while the second still adds two roots.
    const Case cases[] = {
        {{fileURL(u"/"_s)}, {}},
        {{fileURL(u"/"_s), fileURL(first), fileURL(second)}, {fileURL(first), fileURL(second)}},
    };
    for (const Case& given : cases) {
        notices.clear();
        answers.push_back(given.chosen);
        test::runTask(commands().chooseFolders(false));
        // With nothing accepted there is no pass to summarise, so the wait is skipped.
        if (!given.roots.isEmpty())
            jobSummarised();
        settleTarget();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_TRUE(notices.front().failed);
        EXPECT_EQ(notices.front().title, u"Visual Search"_s);
        EXPECT_EQ(notices.front().text,
                  u"The whole disk and system folders aren’t indexed — choose your project folders."_s);
        EXPECT_EQ(index.roots(), given.roots);
        EXPECT_EQ(figures.roots(), given.roots) << "the figures follow";
    }
    // Shoot gives 2 pictures and Brand 1, which makes the 3 new files; the refused first case adds
    // none.
    EXPECT_EQ(job.summary(), u"Indexed 3 new, 0 unchanged"_s);
    EXPECT_EQ(questions.back().kind, IndexPanels::Question::Kind::folders);
    EXPECT_EQ(questions.back().confirmTitle, u"Index Now"_s);
}

TEST_F(IndexCommandsTest, FoldersForTheBackgroundAreQueuedAndNamedByTheirNameOrTheirNumber)
{
    const QString first = pictures(u"Shoot"_s, 1);
    const QString second = pictures(u"Brand"_s, 1, 3);
    answers.push_back({fileURL(first)});
    // The second answer repeats Shoot, so its notice counts 2 folders although one is already a
    // root; the index still lists it once.
    answers.push_back({fileURL(first), fileURL(second)});
    test::runTask(commands().chooseFolders(true));
    test::runTask(commands().chooseFolders(true));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].text, u"Indexing “Shoot” in the background — progress in the status bar"_s);
    EXPECT_EQ(notices[1].text, u"Indexing 2 folders in the background — progress in the status bar"_s);
    EXPECT_FALSE(notices[1].failed);
    EXPECT_EQ(questions.front().confirmTitle, u"Index in Background"_s);
    EXPECT_EQ(index.roots(), QList<QUrl>({fileURL(first), fileURL(second)}));
    EXPECT_FALSE(job.running()) << "the job is not the background's";
}

TEST_F(IndexCommandsTest, ACancelledChooserChangesNothingAndPostsNothing)
{
    // An empty answer stands for a cancelled chooser.
    answers.push_back({});
    test::runTask(commands().chooseFolders(false));
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(index.roots().isEmpty());
    EXPECT_FALSE(job.running());
}

TEST_F(IndexCommandsTest, TheCurrentFolderCanBeIndexedUnlessItIsAListingAnArchiveAServerTheDiskOrASystemFolder)
{
    TabModel& tab = list(PaneSide::left, u"Shoot"_s);
    const QString archive = temp / u"Shoot/pack.zip"_s;
    {
        QFile zip(archive);
        ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
        zip.write("PK");
    }
    const QString server = temp / u"Office.vlserver"_s;
    {
        QFile file(server);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    commands();
    EXPECT_TRUE(commands().target().canIndex);
    EXPECT_EQ(commands().target().name, u"Shoot"_s);

    struct Case {
        QUrl folder;
        bool canIndex;
    };
    const Case cases[] = {
        {fileURL(archive + u"/inner"_s), false},
        {fileURL(server + u"/projects"_s), false},
        {fileURL(u"/"_s), false},
        {fileURL(u"/usr/share"_s), false},
        {fileURL(temp.folder(u"Brand"_s)), true},
    };
    // The target gets nothing but a folder, so these cases rest on the path alone. Paths that run
    // through the .zip or .vlserver file are refused, and so are the root and /usr/share, while a
    // plain folder passes.
    for (const Case& given : cases) {
        IndexTarget target;
        target.folder = given.folder;
        EXPECT_EQ(IndexTarget::indexable(target), given.canIndex) << qPrintable(given.folder.toString());
    }
    // The tab has not navigated; the title alone turns it into a listing and takes canIndex away.
    tab.setVirtualTitle(u"Search Results"_s);
    settleTarget();
    EXPECT_TRUE(commands().target().virtualListing);
    EXPECT_FALSE(commands().target().canIndex);
}

TEST_F(IndexCommandsTest, InBackgroundTheCurrentFolderIsQueuedAndNoticedForSixSeconds)
{
    list(PaneSide::left, u"Shoot"_s);
    test::runTask(commands().indexCurrentInBackground());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.front().text, u"Indexing “Shoot” in the background — progress in the status bar"_s);
    EXPECT_EQ(index.roots(), QList<QUrl>({url(u"Shoot"_s)}));
    // The limit lies at 6000 ms: the notice is still there at 5900 and gone at 5900 + 200 = 6100.
    advance(std::chrono::milliseconds(5900));
    EXPECT_TRUE(state().notice());
    advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(state().notice());
}

TEST_F(IndexCommandsTest, ImportSummariesNameEachFileTheTotalAndEveryMissingFolderOnce)
{
    const QString photos = temp.folder(u"Photos"_s);
    // Just a path that the test does not create, so the import finds this root missing.
    const QString gone = temp / u"Mounted/Gone"_s;
    const QUrl twelve = exported(u"twelve.vlindex"_s, {photos}, files(photos, 12));
    const QUrl none = exported(u"none.vlindex"_s, {photos, gone}, {});
    const QUrl again = exported(u"again.vlindex"_s, {gone}, {});
    const QUrl plain = fileURL(temp / u"notes.txt"_s);
    {
        QFile file(localPath(plain));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("just some words, no tables here");
    }

    EXPECT_EQ(IndexCommands::importSummary(index, {twelve}, VisualIndex::folderExists),
              u"12 files added from “twelve.vlindex”"_s);
    // importSummary carries out the import as well as describing it, which is why the same call on
    // the same file now reports nothing new.
    EXPECT_EQ(IndexCommands::importSummary(index, {twelve}, VisualIndex::folderExists),
              u"Nothing new in “twelve.vlindex” — this index is already up to date"_s);
    const QUrl fresh = exported(u"fresh.vlindex"_s, {photos}, files(photos + u"/more"_s, 2));
    // With several files the total comes first, then a line for each in the order given. `none`
    // and `again` both list the missing folder, yet it is counted and named once.
    EXPECT_EQ(IndexCommands::importSummary(index, {fresh, none, again}, VisualIndex::folderExists),
              u"2 files added from 3 indexes\n“fresh.vlindex”: 2 files\n“none.vlindex”: nothing new\n"
              u"“again.vlindex”: nothing new\nSkipped 1 folder not found on this computer: "_s
                  + gone + u". Mount the disk at the same path and import again."_s);
    // A file that is no index turns into a line of the summary, which names the file and says what
    // to choose instead.
    EXPECT_EQ(IndexCommands::importSummary(index, {plain}, VisualIndex::folderExists),
              u"“notes.txt”: “notes.txt” is not a Tarnwick index. Choose a file made with Visual Search ▸ Manage ▸ "
              u"Export Index…"_s);
}

TEST_F(IndexCommandsTest, AnImportRefreshesTheFiguresAndAnExportLeavesThemAsTheyWere)
{
    const QString photos = temp.folder(u"Photos"_s);
    // The three assets exist as rows only, so the figures come from the imported index and not
    // from a walk of Photos.
    answers.push_back({exported(u"other.vlindex"_s, {photos}, files(photos, 3))});
    test::runTask(commands().importIndexes());
    settleTarget();
    EXPECT_EQ(figures.count(), 3);
    EXPECT_EQ(figures.roots(), QList<QUrl>({fileURL(photos)}));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.back().text, u"3 files added from “other.vlindex”"_s);
    EXPECT_EQ(questions.back().kind, IndexPanels::Question::Kind::files);

    const QString destination = temp.folder(u"Exports"_s) + u"/Tarnwick index.vlindex"_s;
    answers.push_back({fileURL(destination)});
    test::runTask(commands().exportIndex());
    settleTarget();
    EXPECT_EQ(questions.back().suggestedName, u"Tarnwick index.vlindex"_s);
    EXPECT_EQ(notices.back().text, u"Index exported to “Tarnwick index.vlindex” — 3 files from 1 folder"_s);
    EXPECT_TRUE(QFile::exists(destination));
    EXPECT_EQ(figures.count(), 3);
    EXPECT_EQ(figures.roots().size(), 1);
}

TEST_F(IndexCommandsTest, ReIndexingAllLeavesASystemFolderTheIndexHoldsUnwalked)
{
    const QString shoot = pictures(u"Shoot"_s, 2);
    index.addRoot(fileURL(shoot));
    // What an older import left behind: a system folder as a root.
    test::RawDatabase(temp / u"visual-index.sqlite"_s).exec("INSERT INTO roots(path, added) VALUES ('/usr/share', 2)");
    ASSERT_EQ(index.roots().size(), 2);
    test::runTask(commands().reindexAll());
    jobSummarised();
    // Both new files are Shoot's pictures; the path check then confirms that nothing under /usr
    // came in.
    EXPECT_EQ(job.summary(), u"Indexed 2 new, 0 unchanged"_s);
    for (const QString& path : index.allAssetPaths())
        EXPECT_FALSE(path.startsWith(u"/usr/"_s)) << qPrintable(path);
}

TEST_F(IndexCommandsTest, RemovingANestedFolderKeepsTheFilesTheOuterFolderCovers)
{
    const QString outer = pictures(u"Work"_s, 1);
    const QString inner = pictures(u"Work/Shoot"_s, 2, 4);
    answers.push_back({fileURL(outer), fileURL(inner)});
    test::runTask(commands().chooseFolders(false));
    jobSummarised();
    // 1 picture in Work and 2 in Work/Shoot make 3, although both roots cover the inner folder: a
    // file counts once.
    ASSERT_EQ(index.assetCount(), 3);
    test::runTask(commands().removeRoot(fileURL(inner)));
    settleTarget();
    EXPECT_EQ(figures.roots(), QList<QUrl>({fileURL(outer)}));
    EXPECT_EQ(figures.count(), 3) << "the outer folder still covers the inner files";
    test::runTask(commands().removeRoot(fileURL(outer)));
    settleTarget();
    EXPECT_TRUE(figures.roots().isEmpty());
    EXPECT_EQ(figures.count(), 0);
}

TEST_F(IndexCommandsTest, AStaleFiguresAnswerIsDroppedForTheNewerOne)
{
    const QString shoot = pictures(u"Shoot"_s, 1);
    index.addRoot(fileURL(shoot));
    int applied = 0;
    QObject::connect(&figures, &IndexFigures::rootsChanged, [&] { ++applied; });
    // Both reads are requested before the test runs the event loop, so the first is already
    // outdated when its answer could be applied.
    figures.refreshRoots();
    figures.refreshRoots();
    settleTarget();
    EXPECT_EQ(applied, 1) << "only the newest read is applied";
    EXPECT_EQ(figures.roots(), QList<QUrl>({fileURL(shoot)}));
}

TEST_F(IndexCommandsTest, TheFiguresReadTheFoldersAndTheCountOffTheMainThread)
{
    const QString folder = pictures(u"A"_s, 2);
    index.addRoot(fileURL(folder));
    job.start({fileURL(folder)});
    jobSummarised();
    QSignalSpy read(&figures, &IndexFigures::rootsChanged);
    figures.refreshRoots();
    EXPECT_EQ(figures.count(), 0) << "the answer comes later, never while the window waits";
    // The count and the folders are both expected to be in place once this one signal has been
    // seen.
    ASSERT_TRUE(read.wait(int(test::kEventWait.count())));
    EXPECT_EQ(figures.count(), 2);
    EXPECT_EQ(figures.roots(), QList<QUrl>{fileURL(folder)});
}

} // namespace
} // namespace tarnwick
