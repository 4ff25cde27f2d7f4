/*
 * Runs rename and trash steps on real files, with a Trash in a temporary home, and checks the
 * report, the journal and the resulting trees. Renames follow the names planned by the preview, or
 * are planned during the run when the files come from an earlier step. Refusals that are hard to
 * bring about on an ordinary volume come from fault objects, which act while they are in scope,
 * and from a replaced trash engine. The last case runs in a child process as another user, because
 * it depends on real permissions.
 */
#include "agent/run/FileStepFixture.h"
#include "agent/run/RenameTrashSteps.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/store/XdgFolders.h"
#include "support/CaseCopy.h"
#include "support/RealRefusals.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The helpers build steps from paths below the temporary folder; trashFiles gives the place where
// trashed items are expected to arrive.
class RenameTrashStepsTest : public test::FileStepTest {
protected:
    // The planned pairs map a path to a bare new name. They are a list and not a map, so a test
    // can plan the same file twice and rely on the order.
    Preview renaming(const QStringList& inputs, const QList<QPair<QString, QString>>& planned)
    {
        Preview made = preview(Tool::rename, Source::selection, urls(inputs));
        for (const auto& [from, to] : planned)
            made.renames.append({url(from), to});
        return made;
    }
    Preview trashing(const QStringList& inputs) { return preview(Tool::trash, Source::selection, urls(inputs)); }

    QString trashFiles() const { return XdgFolders::dataHome() + u"/Trash/files"_s; }

    test::TempHome home; // the real freedesktop Trash, in a home of the test's own
};

// A volume that folds letter case, which the tests cannot mount.
class FoldingFaults final : public FileSystemFaults {
public:
    // The answer is the same for any path, so the whole run sees a folding volume.
    std::optional<bool> foldsCase(const QString&) override { return true; }
};

TEST_F(RenameTrashStepsTest, OnlyInputsWithAPlannedNameAreRenamedFirstPlanOfAKeyWinning)
{
    temp.file(u"A.jpg"_s, "a");
    temp.file(u"B.jpg"_s, "b");
    // ./A.jpg and A.jpg are the same file once compared as keys, so the second plan, Other.jpg, is
    // ignored. B.jpg has no plan and is passed over without a failure.
    const Report report =
        run({renaming({u"A.jpg"_s, u"B.jpg"_s}, {{u"A.jpg"_s, u"Alps.jpg"_s}, {u"./A.jpg"_s, u"Other.jpg"_s}})});
    EXPECT_EQ(report.lines, QStringList{u"Renamed 1 item"_s});
    EXPECT_TRUE(report.failures.isEmpty());
    EXPECT_EQ(report.journal, (Journal{Entry::renamed(url(u"A.jpg"_s), url(u"Alps.jpg"_s))}));
    // B.jpg was an input but was not renamed, so it is not handed on.
    EXPECT_EQ(report.result, urls({u"Alps.jpg"_s}));
    EXPECT_EQ(test::tree(temp.path()), (QStringList{u"Alps.jpg=a"_s, u"B.jpg=b"_s}));
}

TEST_F(RenameTrashStepsTest, APlanKeyedInOtherLetterCaseAppliesOnlyWhereTheVolumeFoldsCase)
{
    temp.file(u"Shots/A.jpg"_s, "a");
    // Both the folder and the file name of the plan's key differ in case from the input.
    const Preview step = renaming({u"Shots/A.jpg"_s}, {{u"shots/a.jpg"_s, u"Alps.jpg"_s}});
    // With no matching plan, the input counts as having none: 0 renamed and no file touched, which
    // lets the same step run again below.
    EXPECT_EQ(run({step}).lines, QStringList{u"Renamed 0 items"_s});
    EXPECT_EQ(test::tree(temp.path()), (QStringList{u"Shots/"_s, u"Shots/A.jpg=a"_s}));

    // The object is passed to nothing; it takes effect by being constructed and must be alive
    // during the run.
    const FoldingFaults folding;
    EXPECT_EQ(run({step}).lines, QStringList{u"Renamed 1 item"_s});
    EXPECT_EQ(test::tree(temp.path()), (QStringList{u"Shots/"_s, u"Shots/Alps.jpg=a"_s}));
}

TEST_F(RenameTrashStepsTest, ANameTakenSinceThePreviewOrUnusableFailsAndTheOthersGoOn)
{
    temp.file(u"A.jpg"_s, "a");
    temp.file(u"B.jpg"_s, "b");
    temp.file(u"C.jpg"_s, "c");
    temp.file(u"Taken.jpg"_s, "someone else's");
    // One input for each outcome: Taken.jpg already exists, ../B.jpg contains a slash and would
    // lead out of the folder, and Cliffs.jpg is free. The good one comes last to show that the
    // failures before it do not end the step.
    const Report report = run({renaming({u"A.jpg"_s, u"B.jpg"_s, u"C.jpg"_s},
                                        {{u"A.jpg"_s, u"Taken.jpg"_s},
                                         {u"B.jpg"_s, u"../B.jpg"_s},
                                         {u"C.jpg"_s, u"Cliffs.jpg"_s}})});
    EXPECT_EQ(report.failures, (QStringList{u"A.jpg: “Taken.jpg” is already taken in this folder."_s,
                                            u"B.jpg: A name can't contain “/” or “:”."_s}));
    EXPECT_EQ(report.lines, QStringList{u"Renamed 1 item"_s});
    EXPECT_EQ(report.journal, (Journal{Entry::renamed(url(u"C.jpg"_s), url(u"Cliffs.jpg"_s))}));
    // Taken.jpg keeps its contents, so the refused rename replaced nothing.
    EXPECT_EQ(test::tree(temp.path()),
              (QStringList{u"A.jpg=a"_s, u"B.jpg=b"_s, u"Cliffs.jpg=c"_s, u"Taken.jpg=someone else's"_s}));
}

TEST_F(RenameTrashStepsTest, AnUnchangedNameCountsAndIsJournaledFromAndToItself)
{
    temp.file(u"A.jpg"_s, "a");
    const ino_t before = inode(temp / u"A.jpg"_s);
    // The planned name loses its outer spaces before use, which makes it equal to the present one.
    const Report report = run({renaming({u"A.jpg"_s}, {{u"A.jpg"_s, u" A.jpg "_s}})});
    EXPECT_EQ(report.lines, QStringList{u"Renamed 1 item"_s});
    EXPECT_EQ(report.journal, (Journal{Entry::renamed(url(u"A.jpg"_s), url(u"A.jpg"_s))}));
    // The same inode shows that the file was left as it was, not copied and put back.
    EXPECT_EQ(inode(temp / u"A.jpg"_s), before);
}

TEST_F(RenameTrashStepsTest, AfterAnEarlierStepNamesArePlannedNowAndAStopIsOneFailureLine)
{
    temp.file(u"a.jpg"_s, "a");
    temp.file(u"b.jpg"_s, "b");
    temp.file(u"c.jpg"_s, "c");
    temp.file(u"Out/Trip 02.jpg"_s, "held");
    // Because the source is the step before, the inputs are the copies in Out, and their names are
    // made from newName during the run.
    Preview rename = preview(Tool::rename, Source::previous);
    rename.step.newName = u"Trip {n}"_s;
    // What the preview planned for the originals is not used for the copies.
    rename.renames = {{url(u"Out/a.jpg"_s), u"Wrong.jpg"_s}};
    const Report report = run({preview(Tool::copy, Source::selection, urls({u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s}),
                                       url(u"Out"_s)),
                               rename, showPrevious()});
    // The numbers have two digits and the extension is kept: a.jpg becomes Trip 01.jpg, then b.jpg
    // meets the Trip 02.jpg already there. The step stops at that point, so c.jpg is not tried and
    // gets no line, unlike the planned renames above, which go on after a failure.
    EXPECT_EQ(report.failures, QStringList{u"b.jpg: “Trip 02.jpg” is already taken in “Out”."_s});
    EXPECT_EQ(report.lines, (QStringList{u"Copied 3 items to “Out”"_s, u"Renamed 1 item"_s, u"Showing 1 item"_s}));
    // Just the renamed copy is handed on; b.jpg and c.jpg stay in Out under their copied names.
    EXPECT_EQ(report.result, urls({u"Out/Trip 01.jpg"_s}));
    EXPECT_EQ(test::tree(temp / u"Out"_s),
              (QStringList{u"Trip 01.jpg=a"_s, u"Trip 02.jpg=held"_s, u"b.jpg=b"_s, u"c.jpg=c"_s}));
}

TEST_F(RenameTrashStepsTest, TrashedItemsAreJournaledWithTheirPlaceInTheTrashAndNothingIsHandedOn)
{
    temp.file(u"a.psd"_s, "a");
    temp.file(u"Photos/x.jpg"_s, "x");
    temp.file(u"target.txt"_s, "kept");
    ASSERT_EQ(::symlink("target.txt", QFile::encodeName(temp / u"link"_s).constData()), 0);
    // This link points at nothing. A check that follows links would call it absent, so it shows
    // that the step looks at the link itself.
    ASSERT_EQ(::symlink("missing", QFile::encodeName(temp / u"dangling"_s).constData()), 0);
    const Report report =
        run({trashing({u"a.psd"_s, u"Photos"_s, u"link"_s, u"dangling"_s}), showPrevious()});
    EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join(u'\n').toStdString();
    EXPECT_EQ(report.lines, (QStringList{u"Moved 4 items to the Trash"_s, u"Showing 0 items"_s}));
    // Each entry pairs the old place with the one in the Trash. A folder is one entry, whatever it
    // holds: Photos is listed, Photos/x.jpg is not.
    EXPECT_EQ(report.journal,
              (Journal{Entry::trashed(url(u"a.psd"_s), fileURL(trashFiles() + u"/a.psd"_s)),
                       Entry::trashed(url(u"Photos"_s), fileURL(trashFiles() + u"/Photos"_s)),
                       Entry::trashed(url(u"link"_s), fileURL(trashFiles() + u"/link"_s)),
                       Entry::trashed(url(u"dangling"_s), fileURL(trashFiles() + u"/dangling"_s))}));
    EXPECT_EQ(test::tree(temp.path()), QStringList{u"target.txt=kept"_s}) << "a link goes, never its target";
    // The mark @ stands for a link, so both links arrived as links.
    EXPECT_EQ(test::tree(trashFiles()), (QStringList{u"Photos/"_s, u"Photos/x.jpg=x"_s, u"a.psd=a"_s,
                                                     u"dangling@"_s, u"link@"_s}));
}

// Deck.key is locked (a lock the test's volumes cannot hold, shown as the
// disk is read), so the Trash's rename is refused; stuck.txt is refused
// without a lock.
class RefusedTrashFaults final : public FileSystemFaults {
public:
    // The result is the errno the call should fail with, and 0 lets it go ahead. Calls other than
    // rename are left alone, so the files can still be looked at.
    int error(Call call, const QString& path) override
    {
        const QString name = path.section(u'/', -1);
        return call == Call::rename && (name == u"Deck.key"_s || name == u"stuck.txt"_s) ? EPERM : 0;
    }
    // Changes the status as it is read; the file on disk has no lock.
    void adjust(const QString& path, EntryStatus& status) override
    {
        // The slash in the suffix makes this match the whole name and not some longer name that
        // ends the same way.
        if (path.endsWith(u"/Deck.key"_s))
            status.immutable = true;
    }
};

TEST_F(RenameTrashStepsTest, AnItemLockedAfterThePreviewSaysHowToUnlockItOtherRefusalsSayWhy)
{
    temp.file(u"Deck.key"_s, "deck");
    temp.file(u"stuck.txt"_s, "stuck");
    const RefusedTrashFaults faults;
    // Both items are refused with the same EPERM. What tells them apart is the immutable flag,
    // which has to be read to choose the message.
    const Report report = run({trashing({u"Deck.key"_s, u"stuck.txt"_s})});
    ASSERT_EQ(report.failures.size(), 2);
    // This wording ends in "then delete it again"; an item already locked at the preview gets
    // "then try again" in the next test.
    EXPECT_EQ(report.failures[0], u"Deck.key: It is locked. Unlock it (sudo chattr -i), then delete it again."_s);
    EXPECT_TRUE(report.failures[1].startsWith(u"stuck.txt: "_s)) << report.failures[1].toStdString();
    EXPECT_FALSE(report.failures[1].contains(u"locked"_s));
    EXPECT_EQ(report.lines, QStringList{u"Moved 0 items to the Trash"_s});
    EXPECT_TRUE(report.journal.isEmpty());
    EXPECT_EQ(test::tree(temp.path()), (QStringList{u"Deck.key=deck"_s, u"stuck.txt=stuck"_s}));
}

TEST_F(RenameTrashStepsTest, AnItemLockedAtThePreviewIsTheLoopsLineAndTheStepLeavesItAlone)
{
    temp.file(u"Deck.key"_s, "deck");
    // The locked item is not among the inputs. It is listed in locked alone, and its failure line
    // comes from there.
    Preview step = trashing({});
    step.locked = urls({u"Deck.key"_s});
    const Report report = run({step});
    EXPECT_EQ(report.failures, QStringList{u"Deck.key: It is locked. Unlock it (sudo chattr -i), then try again."_s});
    // The step still runs and writes its line, with a count of 0.
    EXPECT_EQ(report.lines, QStringList{u"Moved 0 items to the Trash"_s});
    EXPECT_EQ(test::tree(temp.path()), QStringList{u"Deck.key=deck"_s});
}

TEST_F(RenameTrashStepsTest, ATrashThatAnswersButLeavesTheItemThereIsStillInPlaceAndNotJournaled)
{
    temp.file(u"a.psd"_s, "a");
    temp.file(u"b.psd"_s, "b");
    RunEngines engines;
    // a.psd: a place in the Trash is answered, the item stays; b.psd: moved, but no place is known.
    engines.set(TrashEngine{[this](const QUrl& item) -> std::optional<QUrl> {
        if (item.fileName() == u"a.psd"_s)
            return fileURL(trashFiles() + u"/a.psd"_s);
        // The temporary home has no Trash folder yet, and a rename does not create the folders it
        // moves into.
        QDir().mkpath(trashFiles());
        QFile::rename(item.toLocalFile(), trashFiles() + u"/b.psd"_s);
        return std::nullopt;
    }});
    const Report report = run({trashing({u"a.psd"_s, u"b.psd"_s})}, engines);
    // Both halves failing give the same line, and neither item is counted or journaled.
    EXPECT_EQ(report.failures, (QStringList{u"a.psd: still in place."_s, u"b.psd: still in place."_s}));
    EXPECT_EQ(report.lines, QStringList{u"Moved 0 items to the Trash"_s});
    EXPECT_TRUE(report.journal.isEmpty());
}

TEST_F(RenameTrashStepsTest, AReadOnlyFolderOfAnOrdinaryUserGoesToTheTrashKeepingItsMode)
{
    // The run hands its work to the work pool, so the forked child starts
    // threads; in a fork of a process whose earlier cases left threads of
    // their own (D-Bus, GLib, the pool), a new thread can wait for ever on
    // a lock one of them held at the fork (GLib's allocator's was seen). The
    // case runs alone in a fresh copy, where only its own threads are there.
    if (test::ranInFreshCopy())
        return;
    // nobody's own folders: the one the album lies in, the album (no owner
    // write, so it cannot be moved as it is), and the home with its Trash.
    QFile::setPermissions(temp.path(), QFile::permissions(temp.path()) | QFileDevice::ExeOther);
    temp.file(u"Mine/Album/a.jpg"_s, "a");
    // The folders must exist before the loop below can hand them over.
    QDir().mkpath(XdgFolders::dataHome());
    // Goes up one level at a time from the data folder and stops once the path has left the home,
    // so each folder on the way, the home included, changes owner.
    for (QString path = XdgFolders::dataHome(); path.startsWith(home.path()); path = QFileInfo(path).path())
        test::giveToNobody(path);
    // Each level is handed over by itself, and the files are written before that. Taking write
    // permission from Album comes last.
    test::giveToNobody(temp / u"Mine"_s);
    test::giveToNobody(temp / u"Mine/Album"_s);
    test::giveToNobody(temp / u"Mine/Album/a.jpg"_s);
    ::chmod(QFile::encodeName(temp / u"Mine/Album"_s).constData(), 0555);

    const Preview step = trashing({u"Mine/Album"_s});
    // The run happens in the child, so its Report cannot be read here. The lines, the failures and
    // the folder's mode come back as one byte string instead.
    const std::optional<QByteArray> said = test::runAsNobody([&] {
        const Report report = run({step});
        // Zeroed first, so that if Album is not in the Trash the mode reads 0 and cannot pass for
        // 555.
        struct stat status {};
        ::lstat(QFile::encodeName(trashFiles() + u"/Album"_s).constData(), &status);
        // The mask drops the file type bits and base 8 prints the mode as it is usually written:
        // 0555 gives "555".
        return (report.lines + report.failures).join(u'\n').toUtf8() + '\n'
            + QByteArray::number(status.st_mode & 07777, 8);
    });
    // No answer means that the change of user did not work, for instance without root rights, and
    // then nothing has been tested.
    if (!said)
        GTEST_SKIP() << "cannot become an ordinary user here";
    // One line and the mode, nothing between: a failure would add a line and break the match. 555
    // shows that the write permission needed for the move was not left on the folder.
    EXPECT_EQ(*said, "Moved 1 item to the Trash\n555");
    EXPECT_FALSE(QFileInfo::exists(temp / u"Mine/Album"_s));
    ::chmod(QFile::encodeName(trashFiles() + u"/Album"_s).constData(), 0755);
}

} // namespace
} // namespace tarnwick::Agent
