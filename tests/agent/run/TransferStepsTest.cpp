/*
 * Runs move and copy steps over a real temporary tree and checks the files on disk together with
 * the report's lines, failures, journal and result. Most tests use the normal transfer; some pass
 * an engine of their own to make items fail, to change the tree between two items or to stop the
 * run. The same rules return throughout: a taken name is never written over, an item already in
 * place is passed over silently, and the journal lists only what really happened. Tests that need
 * a second volume or a mount skip themselves where there is none.
 */
#include "agent/run/FileStepFixture.h"
#include "agent/run/TransferTask.h"
#include "platform/files/FileSystemFaults.h"
#include "support/LockingFaults.h"
#include "support/RealRefusals.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Adds two shortcuts to the file step fixture: a transfer preview from relative paths, and an
// engine set whose transfer is a function of the test.
class TransferStepsTest : public test::FileStepTest {
protected:
    // Inputs and destination are relative to the temporary folder. Places outside it, such as
    // another volume, need `preview` with full URLs.
    Preview transfer(Tool tool, const QStringList& inputs, const QString& destination)
    {
        return preview(tool, Source::selection, urls(inputs), url(destination));
    }

    // A transfer engine that answers for every item without the copier.
    static RunEngines engine(std::function<std::optional<QString>(const TransferRequest&)> transfer)
    {
        // The function gets one request per item and answers with a failure text, or with nothing
        // for success.
        RunEngines engines;
        engines.set(TransferEngine{std::move(transfer)});
        return engines;
    }
};

TEST_F(TransferStepsTest, NoDestinationOrNoInputsLeaveNoTraceAndHandOnNothing)
{
    temp.file(u"a.psd"_s, "a");
    temp.folder(u"Docs"_s);
    // Three ways to have nothing to do: no destination, no inputs, and an input that does not
    // exist.
    for (Preview step : {preview(Tool::move, Source::selection, urls({u"a.psd"_s})),
                         transfer(Tool::copy, {}, u"Docs"_s), transfer(Tool::copy, {u"gone.psd"_s}, u"Docs"_s)}) {
        // The select step picks a.psd beforehand, so "Showing 0 items" proves that the transfer
        // handed on an empty list rather than letting the earlier files through.
        const Report report = run({preview(Tool::select, Source::selection, urls({u"a.psd"_s})), step, showPrevious()});
        EXPECT_EQ(report.lines, (QStringList{u"Selected 1 item"_s, u"Showing 0 items"_s}));
        EXPECT_TRUE(report.failures.isEmpty());
        EXPECT_TRUE(report.journal.isEmpty());
        EXPECT_TRUE(progress.isEmpty());
        // Run again without the show step, so that the result read here is what stood after the
        // transfer step.
        EXPECT_EQ(run({preview(Tool::select, Source::selection, urls({u"a.psd"_s})), step}).result,
                  urls({u"a.psd"_s}))
            << "the result stays the select step's";
    }
    // Docs was there beforehand and stays empty after six runs.
    EXPECT_EQ(test::tree(temp.path()), (QStringList{u"Docs/"_s, u"a.psd=a"_s}));
}

TEST_F(TransferStepsTest, AMissingDestinationIsMadeWithItsParentsAndJournaledOnceFirst)
{
    temp.file(u"a.psd"_s, "a");
    temp.file(u"b.tif"_s, "b");
    const Report report = run({transfer(Tool::copy, {u"a.psd"_s, u"b.tif"_s}, u"New/Deep/Docs"_s)});
    // Three folders are made, New, Deep and Docs, but the journal has one entry, for the
    // innermost. It comes before the copies that went into it.
    EXPECT_EQ(report.journal, (Journal{Entry::createdFolder(url(u"New/Deep/Docs"_s)),
                                       Entry::copied(url(u"New/Deep/Docs/a.psd"_s)),
                                       Entry::copied(url(u"New/Deep/Docs/b.tif"_s))}));
    EXPECT_EQ(report.lines, QStringList{u"Copied 2 items to “Docs”"_s});
    EXPECT_EQ(progress, (QStringList{u"Copying 1 of 2: a.psd"_s, u"Copying 2 of 2: b.tif"_s}));
    EXPECT_EQ(test::tree(temp / u"New"_s),
              (QStringList{u"Deep/"_s, u"Deep/Docs/"_s, u"Deep/Docs/a.psd=a"_s, u"Deep/Docs/b.tif=b"_s}));
    EXPECT_EQ(report.result, urls({u"New/Deep/Docs/a.psd"_s, u"New/Deep/Docs/b.tif"_s}));
}

TEST_F(TransferStepsTest, ADestinationThatIsAFileFailsTheStepAndStaysAsItWas)
{
    temp.file(u"a.psd"_s, "a");
    temp.file(u"Docs"_s, "a file");
    const Report report = run({preview(Tool::select, Source::selection, urls({u"a.psd"_s})),
                               transfer(Tool::move, {u"a.psd"_s}, u"Docs"_s), showPrevious()});
    ASSERT_EQ(report.failures.size(), 1);
    EXPECT_TRUE(report.failures[0].startsWith(u"Couldn't create “Docs”: "_s)) << report.failures[0].toStdString();
    // The reason after the colon is not fixed text, so the test only asks that there is one.
    EXPECT_GT(report.failures[0].size(), u"Couldn't create “Docs”: "_s.size());
    EXPECT_EQ(report.lines, (QStringList{u"Selected 1 item"_s, u"Showing 0 items"_s}));
    EXPECT_TRUE(report.journal.isEmpty());
    EXPECT_EQ(test::tree(temp.path()), (QStringList{u"Docs=a file"_s, u"a.psd=a"_s}));
}

TEST_F(TransferStepsTest, TakenNamesGiveTheFirstFreeNumberedNameAndTheHoldersStayUntouched)
{
    // An input, whether it is a folder, and the name it must get when its own is taken in the
    // destination.
    struct Case {
        QString input;
        bool folder;
        QString placed;
    };
    // The number goes before the extension, and "tar.gz" counts as one. For folders it depends on
    // the ending: Deck.key is treated as a document and becomes "Deck 2.key", while Notes.old
    // becomes "Notes.old 2". Counting starts at 2 and goes on to the first free name, hence
    // "Report 3.pdf".
    const QList<Case> cases{
        {u"Report.pdf"_s, false, u"Report 3.pdf"_s},   // Report.pdf and Report 2.pdf are there
        {u"Photos"_s, true, u"Photos 2"_s},
        {u"Deck.key"_s, true, u"Deck 2.key"_s},       // a document kept as a folder
        {u"Notes.old"_s, true, u"Notes.old 2"_s},
        {u"site.tar.gz"_s, false, u"site 2.tar.gz"_s},
        {u"notes"_s, false, u"notes 2"_s},
        {u"Shot.jpg"_s, false, u"Shot 2.jpg"_s},      // the name is held by a link to nothing
    };
    temp.file(u"Out/Report.pdf"_s, "old report");
    temp.file(u"Out/Report 2.pdf"_s, "old report 2");
    // A test for existence that follows links would call this name free, because the link's target
    // is missing. The link itself still holds the name.
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(temp / u"Out/Shot.jpg"_s).constData()), 0);
    QStringList inputs;
    for (const Case& item : cases) {
        inputs.append(u"In/"_s + item.input);
        if (item.folder) {
            temp.file(u"In/"_s + item.input + u"/inside.txt"_s, "new");
            temp.file(u"Out/"_s + item.input + u"/inside.txt"_s, "old");
        } else {
            temp.file(u"In/"_s + item.input, "new");
            // These two names are already held in Out. Writing through the dangling Shot.jpg would
            // even create the file it points to.
            if (item.input != u"Report.pdf"_s && item.input != u"Shot.jpg"_s)
                temp.file(u"Out/"_s + item.input, "old");
        }
    }
    const QStringList before = test::tree(temp / u"Out"_s);
    // The inode shows whether the file is still the same one, which equal contents alone would not
    // prove.
    const ino_t reportInode = inode(temp / u"Out/Report.pdf"_s);

    const Report report = run({transfer(Tool::copy, inputs, u"Out"_s)});
    EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join(u'\n').toStdString();
    Journal expected;
    for (const Case& item : cases)
        expected.append(Entry::copied(url(u"Out/"_s + item.placed)));
    EXPECT_EQ(report.journal, expected);
    EXPECT_EQ(report.lines, QStringList{u"Copied 7 items to “Out”"_s});
    QStringList after = test::tree(temp / u"Out"_s);
    // Taking every earlier entry out of the new listing checks that it is still there with the
    // same content.
    for (const QString& entry : before)
        EXPECT_TRUE(after.removeOne(entry)) << "changed: " << entry.toStdString();
    for (const Case& item : cases)
        EXPECT_TRUE(after.removeOne(item.placed + (item.folder ? u"/"_s : u"=new"_s))) << item.placed.toStdString();
    EXPECT_EQ(inode(temp / u"Out/Report.pdf"_s), reportInode);
}

TEST_F(TransferStepsTest, AHardLinkOfTheSourceAtTheTargetIsNeverWrittenOver)
{
    temp.file(u"Report.pdf"_s, "report");
    temp.folder(u"Out"_s);
    // Both names now belong to one file. rename() between two links of the same file does nothing
    // and still reports success, so the taken name has to be noticed beforehand for the move to
    // happen at all.
    ASSERT_EQ(::link(QFile::encodeName(temp / u"Report.pdf"_s).constData(),
                     QFile::encodeName(temp / u"Out/Report.pdf"_s).constData()),
              0);
    const ino_t shared = inode(temp / u"Report.pdf"_s);
    const Report report = run({transfer(Tool::move, {u"Report.pdf"_s}, u"Out"_s)});
    EXPECT_EQ(report.journal, (Journal{Entry::moved(url(u"Report.pdf"_s), url(u"Out/Report 2.pdf"_s))}));
    // The link that was there stays, and the source arrives beside it under the next free name.
    EXPECT_EQ(inode(temp / u"Out/Report.pdf"_s), shared);
    EXPECT_EQ(inode(temp / u"Out/Report 2.pdf"_s), shared) << "a move on one volume is one rename";
    EXPECT_EQ(test::tree(temp.path()),
              (QStringList{u"Out/"_s, u"Out/Report 2.pdf=report"_s, u"Out/Report.pdf=report"_s}));
}

TEST_F(TransferStepsTest, ItemsAlreadyThereOrThatWouldGoIntoThemselvesArePassedOverKeepingPositions)
{
    temp.file(u"Docs/x.psd"_s, "x");
    temp.file(u"a.psd"_s, "a");
    temp.file(u"b.psd"_s, "b");
    // "Docs/../Docs/x.psd" is the same item as "Docs/x.psd".
    const Report report = run({transfer(Tool::move, {u"Docs/../Docs/x.psd"_s, u"a.psd"_s, u"b.psd"_s}, u"Docs"_s)});
    // x.psd is already in Docs and gives no progress text, yet it keeps its place in the count:
    // the texts start at 2 of 3. The line counts only the two files that moved.
    EXPECT_EQ(progress, (QStringList{u"Moving 2 of 3: a.psd"_s, u"Moving 3 of 3: b.psd"_s}));
    EXPECT_EQ(report.lines, QStringList{u"Moved 2 items to “Docs”"_s});
    EXPECT_TRUE(report.failures.isEmpty());
    EXPECT_EQ(test::tree(temp.path()),
              (QStringList{u"Docs/"_s, u"Docs/a.psd=a"_s, u"Docs/b.psd=b"_s, u"Docs/x.psd=x"_s}));
}

TEST_F(TransferStepsTest, AFolderThatALinkLeadsIntoOrAlreadyHoldsAnInputIsPassedOverAsByItsOwnPath)
{
    temp.file(u"Photos/2024/a.jpg"_s, "a");
    temp.file(u"Photos/b.jpg"_s, "b");
    // Alias leads to Photos, so each destination below is Photos or its subfolder 2024 under
    // another spelling.
    ASSERT_TRUE(QFile::link(temp / u"Photos"_s, temp / u"Alias"_s));
    const QStringList before = test::tree(temp / u"Photos"_s);
    // Compared by their spelling alone, these paths look unrelated. Only resolving the link shows
    // that the item is already there or would go into itself.
    const struct {
        const char* what;
        QString input;
        QString destination;
    } cases[] = {
        {"a folder into its own subfolder", u"Photos"_s, u"Alias/2024"_s},
        {"a folder into itself", u"Photos"_s, u"Alias"_s},
        {"an item already there", u"Photos/b.jpg"_s, u"Alias"_s},
    };
    for (const auto& c : cases) {
        // Copy needs the check as much as move: without it, a folder would be copied into itself,
        // and an item already there would get a numbered twin.
        for (const Tool tool : {Tool::copy, Tool::move}) {
            Preview step = transfer(tool, {c.input}, c.destination);
            // As the preview notes a destination that is a link itself.
            step.destinationLink = QFileInfo(temp / c.destination).isSymLink();
            const Report report = run({step});
            EXPECT_TRUE(report.failures.isEmpty()) << c.what << ": " << report.failures.join(u'\n').toStdString();
            EXPECT_TRUE(report.journal.isEmpty()) << c.what;
            EXPECT_TRUE(progress.isEmpty()) << c.what;
            EXPECT_EQ(test::tree(temp / u"Photos"_s), before) << c.what;
        }
    }
    // A link among the inputs goes as a link, never followed.
    const Report link = run({transfer(Tool::move, {u"Alias"_s}, u"Photos/2024"_s)});
    // Alias moves into a folder below its own target. That is allowed, since the link itself is
    // moved and not the folder it leads to.
    EXPECT_EQ(link.journal, (Journal{Entry::moved(url(u"Alias"_s), url(u"Photos/2024/Alias"_s))}));
    EXPECT_TRUE(QFileInfo(temp / u"Photos/2024/Alias"_s).isSymLink());
}

TEST_F(TransferStepsTest, ADestinationSwappedForALinkToAFolderIsNotFollowedUnlessThePreviewShowedTheLink)
{
    temp.file(u"a.psd"_s, "a");
    temp.file(u"b.psd"_s, "b");
    temp.folder(u"Elsewhere"_s);
    // The %1 stays unfilled. The comparison uses only the part before the bracket and the closing
    // words, so the path shown in between is not checked.
    const QString sentence = u"“Renders” is a link to a folder elsewhere (%1). Open that folder in a pane and "
                             "ask again — I don't act through links."_s;

    // Swapped before the step.
    ASSERT_TRUE(QFile::link(temp / u"Elsewhere"_s, temp / u"Renders"_s));
    // The refused move leaves a.psd in place, so the copy that follows starts from the same tree.
    for (const Tool tool : {Tool::move, Tool::copy}) {
        const Report report = run({transfer(tool, {u"a.psd"_s}, u"Renders"_s), showPrevious()});
        ASSERT_EQ(report.failures.size(), 1);
        EXPECT_TRUE(report.failures[0].startsWith(sentence.section(u'(', 0, 0))) << report.failures[0].toStdString();
        EXPECT_TRUE(report.failures[0].endsWith(u"I don't act through links."_s));
        EXPECT_TRUE(report.journal.isEmpty());
        EXPECT_EQ(report.lines, QStringList{u"Showing 0 items"_s});
    }
    // Nothing reached the folder behind the link.
    EXPECT_EQ(test::tree(temp / u"Elsewhere"_s), QStringList{});

    // Swapped after the first item (the folder set aside, a link to it in
    // its place): the rest stays.
    ASSERT_TRUE(QFile::remove(temp / u"Renders"_s));
    // A real folder this time, so the step starts with a valid destination and the change comes
    // only between its two items.
    temp.folder(u"Renders"_s);
    const QString renders = temp / u"Renders"_s;
    const QString elsewhere = temp / u"Elsewhere"_s;
    const Report swapped = run({transfer(Tool::move, {u"a.psd"_s, u"b.psd"_s}, u"Renders"_s)},
                               engine([&](const TransferRequest& request) {
                                   // The first item is really transferred before the folder is
                                   // exchanged, so it arrives properly and the second item is the
                                   // one that meets the link.
                                   const std::optional<QString> failure = transferTask(request);
                                   QFile::rename(renders, renders + u" old"_s);
                                   QFile::link(renders + u" old"_s, renders);
                                   return failure;
                               }));
    // The entry keeps the path at which a.psd arrived, although the folder has been renamed since.
    EXPECT_EQ(swapped.journal, (Journal{Entry::moved(url(u"a.psd"_s), url(u"Renders/a.psd"_s))}));
    ASSERT_EQ(swapped.failures.size(), 1) << swapped.failures.join(u'\n').toStdString();
    EXPECT_TRUE(swapped.failures[0].endsWith(u"I don't act through links."_s));
    // The new link leads to the very folder the step began with, and b.psd is still refused: what
    // counts is that a link now stands there, not where it leads.
    EXPECT_EQ(test::tree(temp / u"Renders old"_s), QStringList{u"a.psd=a"_s});
    EXPECT_TRUE(QFileInfo::exists(temp / u"b.psd"_s));
    // This removes the link, not the folder behind it. The new one leads to Elsewhere for the last
    // part.
    ASSERT_TRUE(QFile::remove(renders));
    ASSERT_TRUE(QFile::link(elsewhere, renders));

    // The link the preview showed is the destination the user chose.
    Preview shown = transfer(Tool::copy, {u"b.psd"_s}, u"Renders"_s);
    // The same link was refused above. The only difference is that the preview has noted it, so
    // the step may follow it.
    shown.destinationLink = true;
    const Report followed = run({shown});
    EXPECT_TRUE(followed.failures.isEmpty());
    EXPECT_EQ(test::tree(elsewhere), QStringList{u"b.psd=b"_s});
}

// A volume that folds letter case, which the tests cannot mount.
class FoldingFaults final : public FileSystemFaults {
public:
    // Answers yes for every path, so this suits only tests in which no other name depends on exact
    // letter case.
    std::optional<bool> foldsCase(const QString&) override { return true; }
};

TEST_F(TransferStepsTest, AnInputSpelledInOtherLetterCaseIsAlreadyThereOnlyWhereTheVolumeFoldsCase)
{
    temp.file(u"Docs/x.psd"_s, "x");
    // Two folders whose names differ only in case can stand side by side because the temporary
    // volume tells case apart.
    temp.folder(u"docs"_s);
    // Exact on this volume: Docs and docs are two folders, x goes over.
    const Report exact = run({transfer(Tool::copy, {u"Docs/x.psd"_s}, u"docs"_s)});
    EXPECT_EQ(exact.lines, QStringList{u"Copied 1 item to “docs”"_s});
    EXPECT_EQ(QFile(temp / u"docs/x.psd"_s).size(), 1);

    // With the first copy removed, docs is empty again. The second run therefore passes the item
    // over because of the folding and not because its name is taken.
    QFile::remove(temp / u"docs/x.psd"_s);
    // The object is handed to nobody; it takes effect by existing and has to live through the run.
    const FoldingFaults folding;
    const Report folded = run({transfer(Tool::copy, {u"Docs/x.psd"_s}, u"docs"_s)});
    EXPECT_EQ(folded.lines, QStringList{u"Copied 0 items to “docs”"_s});
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_TRUE(folded.journal.isEmpty());
}

TEST_F(TransferStepsTest, AFolderIntoItsOwnSubfolderLeavesOnlyTheEmptyNewFolder)
{
    temp.file(u"Photos/a.jpg"_s, "a");
    const Report report = run({transfer(Tool::move, {u"Photos"_s}, u"Photos/Sub/New"_s),
                               transfer(Tool::copy, {u"Photos"_s}, u"Photos"_s)});
    // The destination is made before the items are looked at, so New stays behind, empty and
    // journaled, though Photos cannot go into it. The copy of Photos into itself adds no entry.
    EXPECT_EQ(report.journal, (Journal{Entry::createdFolder(url(u"Photos/Sub/New"_s))}));
    EXPECT_EQ(report.lines, (QStringList{u"Moved 0 items to “New”"_s, u"Copied 0 items to “Photos”"_s}));
    EXPECT_TRUE(report.failures.isEmpty());
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(test::tree(temp.path()),
              (QStringList{u"Photos/"_s, u"Photos/Sub/"_s, u"Photos/Sub/New/"_s, u"Photos/a.jpg=a"_s}));
}

TEST_F(TransferStepsTest, EveryTransferFailingStillWritesTheLineAndHandsOnNothing)
{
    temp.file(u"a.psd"_s, "a");
    temp.file(u"b.psd"_s, "b");
    temp.folder(u"Out"_s);
    const Report report = run({transfer(Tool::copy, {u"a.psd"_s, u"b.psd"_s}, u"Out"_s), showPrevious()},
                              engine([](const TransferRequest&) { return u"The disk is full."_s; }));
    // One failure per item, each with its file name in front: the first one does not end the step.
    EXPECT_EQ(report.failures, (QStringList{u"a.psd: The disk is full."_s, u"b.psd: The disk is full."_s}));
    // Unlike a step without inputs, this one did start, so it writes its line even with a count of
    // 0.
    EXPECT_EQ(report.lines, (QStringList{u"Copied 0 items to “Out”"_s, u"Showing 0 items"_s}));
    EXPECT_TRUE(report.result.isEmpty());
    EXPECT_TRUE(report.journal.isEmpty());
}

TEST_F(TransferStepsTest, AReportedTransferThatIsNotInPlaceDidNotArrive)
{
    temp.file(u"a.psd"_s, "a");
    temp.file(u"b.psd"_s, "b");
    temp.folder(u"Out"_s);
    // a: copied instead of moved, the source still there; b: nothing done at all.
    const Report report = run({transfer(Tool::move, {u"a.psd"_s, u"b.psd"_s}, u"Out"_s)},
                              engine([](const TransferRequest& request) -> std::optional<QString> {
                                  // The engine reports success for both items. For a.psd the
                                  // target exists but so does the source, which is no finished
                                  // move; for b.psd there is no target at all. The step checks the
                                  // disk itself instead of relying on the answer.
                                  if (request.source.fileName() == u"a.psd"_s)
                                      QFile::copy(request.source.toLocalFile(), request.target.toLocalFile());
                                  return std::nullopt;
                              }));
    EXPECT_EQ(report.failures, (QStringList{u"a.psd: didn't arrive in “Out”."_s, u"b.psd: didn't arrive in “Out”."_s}));
    EXPECT_EQ(report.lines, QStringList{u"Moved 0 items to “Out”"_s});
    // What did not arrive is not journaled either, not even the copy of a.psd that now lies in
    // Out.
    EXPECT_TRUE(report.journal.isEmpty());
}

TEST_F(TransferStepsTest, AMoveToAnotherVolumeCopiesChecksAndOnlyThenRemovesTheOriginal)
{
    // Null where no second volume can be written to. The move across volumes cannot be shown then,
    // so the test is skipped.
    const std::unique_ptr<QTemporaryDir> away = test::folderOnAnotherVolume(temp.path());
    if (!away)
        GTEST_SKIP() << "no second volume to write to";
    temp.file(u"Shoot/raw/a.cr2"_s, QByteArray(70000, 'r'));
    temp.file(u"Shoot/notes.txt"_s, "notes");
    // One link leads to a file of the same folder and one to nothing. Both belong to the tree that
    // has to arrive; following the second would fail.
    ASSERT_EQ(::symlink("notes.txt", QFile::encodeName(temp / u"Shoot/link"_s).constData()), 0);
    ASSERT_EQ(::symlink("missing", QFile::encodeName(temp / u"Shoot/dangling"_s).constData()), 0);
    // Taken before the run, because the source is gone after a successful move.
    const QStringList before = test::tree(temp / u"Shoot"_s);
    Preview step = preview(Tool::move, Source::selection, urls({u"Shoot"_s}), fileURL(away->path() + u"/Out"_s));
    const Report report = run({step});
    EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join(u'\n').toStdString();
    // A move that had to copy and delete is journaled as one move of the whole folder, with no
    // entries for the files inside.
    EXPECT_EQ(report.journal, (Journal{Entry::createdFolder(fileURL(away->path() + u"/Out"_s)),
                                       Entry::moved(url(u"Shoot"_s), fileURL(away->path() + u"/Out/Shoot"_s))}));
    EXPECT_EQ(test::tree(away->path() + u"/Out/Shoot"_s), before);
    EXPECT_FALSE(QFileInfo::exists(temp / u"Shoot"_s));
}

TEST_F(TransferStepsTest, AMoveOntoAFullVolumeLeavesNoHalfCopyAndTheOriginalWhole)
{
    const QString small = temp.folder(u"Small"_s);
    // Mounting needs privileges that a test run often lacks, so a refusal skips the test.
    if (::mount("tarnwick-test", QFile::encodeName(small).constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "mounting a tmpfs is refused here";
    // The destructor unmounts on every way out of the test, including a failed assertion, before
    // the fixture clears its folder. MNT_DETACH lets this succeed even while something still uses
    // the mount.
    const struct Unmount {
        QByteArray place;
        ~Unmount() { ::umount2(place.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(small)};
    // Two files of 600,000 bytes make 1,200,000, more than the 1,048,576 of the volume. One would
    // fit alone, so the space runs out with the folder partly copied.
    temp.file(u"Film/take1.mov"_s, QByteArray(600'000, 'a'));
    temp.file(u"Film/take2.mov"_s, QByteArray(600'000, 'b'));
    temp.file(u"small.txt"_s, "fits");
    const QStringList before = test::tree(temp / u"Film"_s);
    const Report report = run({transfer(Tool::move, {u"Film"_s, u"small.txt"_s}, u"Small"_s)});
    ASSERT_EQ(report.failures.size(), 1);
    EXPECT_TRUE(report.failures[0].startsWith(u"Film: "_s)) << report.failures[0].toStdString();
    // The step goes on after the failed folder, and small.txt still fits because the partial copy
    // has been cleared away.
    EXPECT_EQ(report.journal, (Journal{Entry::moved(url(u"small.txt"_s), url(u"Small/small.txt"_s))}));
    EXPECT_EQ(test::tree(temp / u"Film"_s), before);
    EXPECT_EQ(test::tree(small), QStringList{u"small.txt=fits"_s});
}

TEST_F(TransferStepsTest, ALockedItemThatWouldLeaveItsVolumeStaysWholeAndIsOneFailure)
{
    const std::unique_ptr<QTemporaryDir> away = test::folderOnAnotherVolume(temp.path());
    if (!away)
        GTEST_SKIP() << "no second volume to write to";
    temp.file(u"Deck.pdf"_s, "deck");
    temp.file(u"b.pdf"_s, "b");
    // Deck.pdf counts as locked while this object lives, so it has to outlast the run.
    const test::LockingFaults locked(temp / u"Deck.pdf"_s);
    Preview step = preview(Tool::move, Source::selection, urls({u"Deck.pdf"_s, u"b.pdf"_s}), fileURL(away->path()));
    const Report report = run({step});
    ASSERT_EQ(report.failures.size(), 1);
    EXPECT_TRUE(report.failures[0].startsWith(u"Deck.pdf: "_s)) << report.failures[0].toStdString();
    EXPECT_EQ(report.journal, (Journal{Entry::moved(url(u"b.pdf"_s), fileURL(away->path() + u"/b.pdf"_s))}));
    EXPECT_EQ(test::tree(temp.path()), QStringList{u"Deck.pdf=deck"_s});
    // No copy of the locked file is left on the other volume, so it does not end up in both
    // places. b.pdf is moved as usual.
    EXPECT_EQ(test::tree(away->path()), QStringList{u"b.pdf=b"_s});
}

TEST_F(TransferStepsTest, NamesThatAreNotUtf8KeepTheirBytesAndAreShownReadably)
{
    // The byte 0xE9 followed by a full stop is not valid UTF-8, so this name cannot pass through a
    // QString and come back unchanged.
    const QByteArray name = "caf\xe9.psd";
    const QByteArray root = QFile::encodeName(temp.path());
    {
        // Opened by its raw bytes, since the fixture's own helper takes a QString and could not
        // spell the name.
        const int descriptor = ::open((root + '/' + name).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(::write(descriptor, "c", 1), 1);
        ::close(descriptor);
    }
    // This is how the name looks once the bad byte has been replaced in decoding. With it already
    // in Out, a step that worked on the decoded name would run into this file and choose another
    // one.
    temp.file(u"Out/caf\uFFFD.psd"_s, "not the same name");
    const Report report =
        run({preview(Tool::copy, Source::selection, {fileURL(root + '/' + name)}, url(u"Out"_s))});
    EXPECT_EQ(report.journal, (Journal{Entry::copied(fileURL(root + "/Out/" + name))}));
    // Only the text shown to the user has the replacement character; the journal entry above keeps
    // the original byte.
    EXPECT_EQ(progress, QStringList{u"Copying 1 of 1: caf\uFFFD.psd"_s});
    struct stat status {};
    // Looked up by raw bytes as well. The size of 1 tells the copy from the longer file with the
    // similar name.
    EXPECT_EQ(::lstat((root + "/Out/" + name).constData(), &status), 0);
    EXPECT_EQ(status.st_size, 1);
    // QTemporaryDir cannot remove what its own names cannot spell.
    ::unlink((root + '/' + name).constData());
    ::unlink((root + "/Out/" + name).constData());
}

TEST_F(TransferStepsTest, APipeAmongTheInputsIsCopiedAsAPipeWithoutWaitingForAWriter)
{
    // Opening a pipe for reading blocks until someone opens it for writing, and nobody does here.
    // A copier that read it like a file would hang the test, so the step has to make a new pipe
    // instead.
    ASSERT_EQ(::mkfifo(QFile::encodeName(temp / u"pipe"_s).constData(), 0644), 0);
    temp.file(u"a.psd"_s, "a");
    const Report report = run({transfer(Tool::copy, {u"pipe"_s, u"a.psd"_s}, u"Out"_s)});
    EXPECT_EQ(report.lines, QStringList{u"Copied 2 items to “Out”"_s}) << report.failures.join(u'\n').toStdString();
    // The listing marks a pipe with "|" instead of giving contents.
    EXPECT_EQ(test::tree(temp / u"Out"_s), (QStringList{u"a.psd=a"_s, u"pipe|"_s}));
}

TEST_F(TransferStepsTest, TheMoveTaskMovesButNeverOntoSomethingThere)
{
    temp.file(u"a.psd"_s, "a");
    temp.file(u"Group/b.psd"_s, "b");
    // No text means success.
    EXPECT_EQ(moveTask(url(u"a.psd"_s), url(u"Group/a.psd"_s)), std::nullopt);
    temp.file(u"c.psd"_s, "c");
    // The target name is taken by another file. Unlike the step, the task does not look for a free
    // name: it refuses, and the tree below shows both files unchanged.
    const std::optional<QString> refused = moveTask(url(u"c.psd"_s), url(u"Group/b.psd"_s));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->isEmpty());
    EXPECT_EQ(test::tree(temp.path()), (QStringList{u"Group/"_s, u"Group/a.psd=a"_s, u"Group/b.psd=b"_s, u"c.psd=c"_s}));
}

TEST_F(TransferStepsTest, TheRunsStopEndsTheStepAfterTheItemInHand)
{
    temp.file(u"a.psd"_s, "a");
    temp.file(u"b.psd"_s, "b");
    temp.folder(u"Out"_s);
    const Report report = run({transfer(Tool::copy, {u"a.psd"_s, u"b.psd"_s}, u"Out"_s)},
                              engine([this](const TransferRequest& request) -> std::optional<QString> {
                                  // The stop comes while the first item is in hand. The item is
                                  // still transferred, and b.psd is never begun.
                                  cancel->cancel();
                                  return transferTask(request);
                              }));
    EXPECT_EQ(report.journal, (Journal{Entry::copied(url(u"Out/a.psd"_s))}));
    // The step still writes its line for what was done, 1 of 2 items, before the run adds that it
    // was stopped.
    EXPECT_EQ(report.lines, (QStringList{u"Copied 1 item to “Out”"_s, u"Stopped during step 1 of 1."_s}));
}

} // namespace
} // namespace tarnwick::Agent
