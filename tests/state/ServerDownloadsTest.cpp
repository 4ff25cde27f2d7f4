/*
 * Runs downloads, fetches and opens against a recording server client and checks what reaches the
 * local disk, the Trash, the notice and the progress line. The client's scripted listing and
 * contents stand for the server, while the local folder "dl" and the Trash are real folders. A
 * test first calls serve(), because sizes, dates and part marks are taken from the listing it
 * caches. It then lays out local files, scripts the prompter's answers and runs the action to its
 * end. The client's recorded calls show which transfers were really asked for.
 */
#include "core/fileops/FileCopierFixture.h"
#include "core/jobs/OperationProgress.h"
#include "platform/files/ExtendedAttributes.h"
#include "remote/servers/DownloadPart.h"
#include "remote/servers/ServerListing.h"
#include "remote/servers/ServerTransferJob.h"
#include "remote/servers/ServerTemporaryFolders.h"
#include "state/ServerActionsFixture.h"
#include "state/servers/Servers.h"
#include "support/RunTask.h"
#include "support/WorkspaceRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tarnwick::test {
namespace {

// Every byte is the same, so a file put together from two pieces equals a whole one of the same
// length: "xxxx" followed by "xxxxxx" compares equal to bytes(10).
QByteArray bytes(qint64 size)
{
    return QByteArray(size, 'x');
}

// A file that can't be opened gives "<missing>", so a comparison tells an absent file from an
// empty one.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The file is opened for reading and writing because setFileTime needs an open file and this mode
// keeps its contents. A failed ASSERT leaves only this helper, and the calling test goes on.
void setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Downloads from the recording server into the local folder "dl", with the
// server's base folder listed so its entries' sizes and dates are known.
class ServerDownloadTest : public ServerActionsTest {
protected:
    void SetUp() override
    {
        ServerActionsTest::SetUp();
        // With this setting a taken name reaches the prompter, so a test that expects no question
        // has to choose another one itself.
        state().setNameConflicts(NameConflicts::ask);
    }
    // Can be called again within a test: the new entries replace the old listing of the folder,
    // and listing it again refreshes the cached sizes that questions and part marks are compared
    // with. Contents are made to match each entry's size; a test that needs other bytes replaces
    // them afterwards.
    void serve(const QList<RemoteEntry>& entries)
    {
        client->folders.insert("/srv", entries);
        for (const RemoteEntry& entry : entries)
            client->contents.insert("/srv/" + entry.name, bytes(entry.size));
        ServerBrowser::list(serverFile, client->connector(client));
        temp.folder("dl");
    }
    // Gives the action's own result. The tests below get false for a failed or stopped run, and
    // true for one in which items were merely skipped or left out.
    bool download(const QStringList& names)
    {
        QList<QUrl> files;
        for (const QString& name : names)
            files.append(at(name));
        return runTask(actions.downloadFromServer(state(), files, url("dl")));
    }
    // The downloads asked of the server, each under the name it is put in
    // (a whole download is written under a part name first).
    QStringList transfers() const
    {
        // Matches the fixed prefix, 36 characters of hex digits and dashes, and a closing dash.
        // Once that is cut out, a whole download to "c 2.mov" reads "get /srv/c.mov -> c 2.mov",
        // whatever part name it was written under.
        static const QRegularExpression part(QStringLiteral("\\.tarnwick-part-[0-9a-f-]{36}-"));
        QStringList lines;
        // Taken by value because remove() changes the string, and the client's record has to stay
        // as it was.
        for (QString call : client->calls)
            if (call.startsWith("get "))
                lines.append(call.remove(part));
        return lines;
    }
    // Marks the local file as what a failed download of the server file
    // kept, as listed now.
    void markAsPart(const QString& local, const QString& name) const
    {
        // The listing's entry is dereferenced unchecked, so serve() must have listed the name
        // before. The local file must exist too, since the mark is kept in its extended
        // attributes.
        ASSERT_TRUE(ServerBrowser::markDownloadPart(QFile::encodeName(temp / local), at(name),
                                                    *ServerBrowser::cachedEntry(at(name))));
    }
    QStringList partsIn(const QString& folder) const
    {
        // Part names begin with a dot, so QDir would leave them out without the Hidden filter.
        return QDir(temp / folder).entryList({".tarnwick-part-*"}, QDir::Files | QDir::Hidden);
    }
    // Looks the item up under the name it had in its folder. That holds while the Trash has no
    // earlier item of that name, so a test that trashes one name repeatedly must remove it in
    // between.
    QString trashed(const QString& name) const { return qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/" + name; }
    static ConflictAnswer answer(ConflictChoice choice, bool applyToAll = false) { return {choice, applyToAll}; }
};

using DownloadFromServer = ServerDownloadTest;
using FetchFromServer = ServerDownloadTest;
using OpenOnServer = ServerDownloadTest;

// Resume needs both a mark and a size between nothing and the whole: 2,000 marked bytes of 5,000
// qualify, while 0 bytes, 5,000 bytes or an unmarked 2,000 do not. A resumable part is asked about
// even when the setting is keep both, which otherwise settles a taken name silently.
TEST_F(DownloadFromServer, ResumeIsOfferedOnlyForAShorterPartThisProgramKeptOfThatFile)
{
    struct Case {
        const char* name;
        qint64 localSize;
        bool marked;
        NameConflicts setting;
        // Decides both whether an answer is scripted and whether exactly one question or none must
        // have been asked.
        bool asked;
        bool canResume;
        // The scripted answer where a question is expected. In the row without one it names what
        // the setting does by itself, and so still selects the checks at the end of the loop.
        ConflictChoice choice;
        // Compared only in the rows that resume; the others leave it empty.
        QString call;
    };
    const std::vector<Case> cases{
        {"a kept part of 2,000 of 5,000 resumes", 2000, true, NameConflicts::ask, true, true, ConflictChoice::resume,
         "get /srv/clip.mov -> clip.mov resumed"},
        {"a kept part is asked about even with keep both", 2000, true, NameConflicts::keepBoth, true, true,
         ConflictChoice::resume, "get /srv/clip.mov -> clip.mov resumed"},
        {"the user's own shorter file can't resume", 2000, false, NameConflicts::ask, true, false,
         ConflictChoice::keepBoth, ""},
        {"the user's own file with keep both is not asked", 2000, false, NameConflicts::keepBoth, false, false,
         ConflictChoice::keepBoth, ""},
        {"an empty file can't resume", 0, true, NameConflicts::ask, true, false, ConflictChoice::keepBoth, ""},
        {"a whole file can't resume", 5000, true, NameConflicts::ask, true, false, ConflictChoice::keepBoth, ""},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        serve({fileEntry("clip.mov", 5000)});
        // Clears what the row before left, above all its "clip 2.mov", which would push this row's
        // second copy to a different name.
        QDir(temp / "dl").removeRecursively();
        temp.file("dl/clip.mov", bytes(one.localSize));
        if (one.marked)
            markAsPart("dl/clip.mov", "clip.mov");
        // Drops the calls made so far, so that transfers() holds this row's downloads alone.
        client->calls.clear();
        prompter.conflicts.clear();
        state().setNameConflicts(one.setting);
        if (one.asked)
            prompter.conflictAnswers = {answer(one.choice)};
        std::vector<double> fractions;
        // The slot writes into a vector that lives for one row, so it has to be disconnected
        // before the row ends.
        const QMetaObject::Connection watching = QObject::connect(
            &state().progress(), &OperationProgress::fractionChanged, [&](double value) {
                // A job that has just started shows a fraction of 0; leaving zeros out makes the
                // first value kept that of a real tick.
                if (value > 0)
                    fractions.push_back(value);
            });

        EXPECT_TRUE(download({"clip.mov"}));
        // A transfer that ends quickly leaves its ticks queued behind it.
        QCoreApplication::processEvents();
        QObject::disconnect(watching);

        // The count is asserted before front() is used, which would be undefined on an empty list.
        ASSERT_EQ(prompter.conflicts.size(), one.asked ? 1u : 0u);
        if (one.asked) {
            const ConflictQuestion& question = prompter.conflicts.front();
            EXPECT_EQ(question.canResume, one.canResume);
            // The source is the server's file and the destination the local one, so the sizes are
            // 5,000 and the row's local size.
            EXPECT_EQ(question.srcSize, 5000);
            EXPECT_EQ(question.dstSize, one.localSize);
            EXPECT_FALSE(question.onServer);
            EXPECT_FALSE(question.isFolder);
        }
        if (one.choice == ConflictChoice::resume) {
            EXPECT_EQ(transfers(), QStringList{one.call});
            ASSERT_FALSE(fractions.empty());
            EXPECT_DOUBLE_EQ(fractions.front(), 0.4) << "the first tick counts the 2,000 bytes already there";
            // The recorder adds its whole contents instead of the missing 3,000 bytes, so 2,000 +
            // 5,000 = 7,000 shows that the file was appended to and not started over.
            EXPECT_EQ(QFileInfo(temp / "dl/clip.mov").size(), 7000) << "the recorder appends its 5,000";
            EXPECT_EQ(extendedAttributeNames(temp / "dl/clip.mov"), QSet<QString>{}) << "a whole file keeps no mark";
        } else {
            // Keeping both puts the whole download under the next free name and leaves the file
            // that was there at its old size.
            EXPECT_EQ(contentsOf(temp / "dl/clip 2.mov"), bytes(5000));
            EXPECT_EQ(QFileInfo(temp / "dl/clip.mov").size(), one.localSize);
        }
    }
}

// At 2,000 of 5,000 bytes the size alone would allow a resume. What rules it out is the mark,
// which was made while the listing still said 4,000.
TEST_F(DownloadFromServer, APartKeptOfAnotherVersionOfTheFileIsNotContinued)
{
    serve({fileEntry("clip.mov", 4000)});
    temp.file("dl/clip.mov", bytes(2000));
    markAsPart("dl/clip.mov", "clip.mov");
    // Must follow the marking: a mark made after this listing would match the new file, and Resume
    // would be offered.
    serve({fileEntry("clip.mov", 5000)});
    prompter.conflictAnswers = {answer(ConflictChoice::skip)};

    EXPECT_TRUE(download({"clip.mov"}));

    ASSERT_EQ(prompter.conflicts.size(), 1u);
    EXPECT_FALSE(prompter.conflicts.front().canResume) << "the server's file changed since the part was kept";
    // Even asked for directly, the run looks at the disk again.
    CancelFlag cancel;
    // Goes past the question and asks for the continuation itself. The run has to throw, and the
    // 2,000 bytes on disk must stay untouched.
    EXPECT_THROW(ServerBrowser::downloadFiles({{at("clip.mov"), url("dl/clip.mov"), true, false}}, {}, cancel,
                                              client->connector(client)),
                 Error);
    EXPECT_EQ(contentsOf(temp / "dl/clip.mov"), bytes(2000));
}

// One answer given for a.mov also settles b.mov, since both hold marked parts. c.mov can't be
// resumed, so the answer doesn't reach it and the keep both setting names its copy "c 2.mov".
TEST_F(DownloadFromServer, ResumeAllSettlesEveryLaterResumableQuestionWhileOthersKeepBoth)
{
    serve({fileEntry("a.mov", 5000), fileEntry("b.mov", 5000), fileEntry("c.mov", 5000)});
    temp.file("dl/a.mov", bytes(2000));
    temp.file("dl/b.mov", bytes(1000));
    // As long as the server's file and without a mark, so it is an ordinary taken name.
    temp.file("dl/c.mov", bytes(5000));
    markAsPart("dl/a.mov", "a.mov");
    markAsPart("dl/b.mov", "b.mov");
    state().setNameConflicts(NameConflicts::keepBoth);
    prompter.conflictAnswers = {answer(ConflictChoice::resume, true)};

    EXPECT_TRUE(download({"a.mov", "b.mov", "c.mov"}));

    EXPECT_EQ(prompter.conflicts.size(), 1u);
    EXPECT_EQ(transfers(), (QStringList{"get /srv/a.mov -> a.mov resumed", "get /srv/b.mov -> b.mov resumed",
                                        "get /srv/c.mov -> c 2.mov"}));
}

// Replacing moves the original away before the transfer, so a failure must undo that: "old" is
// back under its name and the four bytes that arrived are gone, with no part file left behind.
TEST_F(DownloadFromServer, AFailedReplaceBringsTheOriginalBackSaysNothingWasKeptAndNeverOffersToContinueIt)
{
    serve({fileEntry("a.txt", 10)});
    temp.file("dl/a.txt", "old");
    client->failing = {"/srv/a.txt"};
    // The bytes that arrive before the failure, here 4 of the 10 listed.
    client->partial = {{"/srv/a.txt", "xxxx"}};
    prompter.conflictAnswers = {answer(ConflictChoice::replace)};

    EXPECT_FALSE(download({"a.txt"}));

    EXPECT_EQ(contentsOf(temp / "dl/a.txt"), "old");
    EXPECT_EQ(partsIn("dl"), QStringList{});
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Download from studio.example");
    // The notice joins the client's error with a sentence on what became of the file.
    EXPECT_EQ(state().notice()->text, "broken pipe Nothing of the file that failed was kept.");
    EXPECT_FALSE(state().progress().isRunning());

    // The user's original is shorter than the server's file, but it is not
    // a part of it: copying again offers no Resume.
    client->failing.clear();
    // The list still holds the question from the failed run, and the count below is meant for the
    // second run alone.
    prompter.conflicts.clear();
    prompter.conflictAnswers = {answer(ConflictChoice::skip)};
    EXPECT_TRUE(download({"a.txt"}));
    ASSERT_EQ(prompter.conflicts.size(), 1u);
    EXPECT_FALSE(prompter.conflicts.front().canResume);
    EXPECT_EQ(contentsOf(temp / "dl/a.txt"), "old");
}

// The outcome depends on whether bytes arrived. b.txt fails with none and leaves nothing, while
// a.txt fails after four, which are kept under its own name and marked. The next download can
// therefore offer Resume.
TEST_F(DownloadFromServer, AFailedFreshDownloadSaysWhatItLeftAndWhatItKeptIsContinuedNextTime)
{
    serve({fileEntry("a.txt", 10), fileEntry("b.txt", 10)});
    client->failing = {"/srv/b.txt"};

    EXPECT_FALSE(download({"b.txt"}));
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->text, "broken pipe Nothing of the file that failed was kept.");
    EXPECT_FALSE(QFile::exists(temp / "dl/b.txt"));
    EXPECT_EQ(partsIn("dl"), QStringList{});

    // Replaces the list of failing paths, so b.txt would succeed from here on.
    client->failing = {"/srv/a.txt"};
    client->partial = {{"/srv/a.txt", "xxxx"}};
    EXPECT_FALSE(download({"a.txt"}));
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->text,
              "broken pipe The part already downloaded is kept as “a.txt” — copy again and choose Resume.");
    EXPECT_EQ(contentsOf(temp / "dl/a.txt"), "xxxx");
    // The four bytes now stand under the file's real name, so no file with a part name may remain.
    EXPECT_EQ(partsIn("dl"), QStringList{});

    client->failing.clear();
    client->calls.clear();
    // The recorder appends its whole contents on a resume, so it is given only the missing six
    // bytes: 4 + 6 = 10. The folder isn't listed again, so the listing still says 10 and the mark
    // still fits.
    client->contents.insert("/srv/a.txt", "xxxxxx");
    prompter.conflictAnswers = {answer(ConflictChoice::resume)};
    EXPECT_TRUE(download({"a.txt"}));
    ASSERT_EQ(prompter.conflicts.size(), 1u);
    EXPECT_TRUE(prompter.conflicts.front().canResume);
    EXPECT_EQ(transfers(), QStringList{"get /srv/a.txt -> a.txt resumed"});
    EXPECT_EQ(contentsOf(temp / "dl/a.txt"), bytes(10));
    EXPECT_EQ(extendedAttributeNames(temp / "dl/a.txt"), QSet<QString>{}) << "the whole file keeps no mark";
}

// The two files end differently although one answer replaces both. a.txt has arrived, so its
// original stays in the Trash, while b.txt failed and gets its original back. The notice has to
// speak of both.
TEST_F(DownloadFromServer, AFailureAfterAReplacedFileArrivedSaysItsOriginalIsInTheTrash)
{
    serve({fileEntry("a.txt", 10), fileEntry("b.txt", 10)});
    temp.file("dl/a.txt", "old a");
    temp.file("dl/b.txt", "old b");
    client->failing = {"/srv/b.txt"};
    // Applies to all, so b.txt is settled without a second question.
    prompter.conflictAnswers = {answer(ConflictChoice::replace, true)};

    EXPECT_FALSE(download({"a.txt", "b.txt"}));

    EXPECT_EQ(contentsOf(temp / "dl/a.txt"), bytes(10));
    EXPECT_EQ(contentsOf(trashed("a.txt")), "old a");
    EXPECT_EQ(contentsOf(temp / "dl/b.txt"), "old b") << "b's new copy never arrived";
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->text, "broken pipe Nothing of the file that failed was kept. The original is in the "
                                      "Trash.");
}

// Answers take effect one by one: 1.txt is already in the Trash when 2.txt is asked about.
// Transfers wait until the last question is settled, so a stop at the third has only that one move
// to undo.
TEST_F(DownloadFromServer, StopOnTheThirdQuestionPutsTheFirstBackAndTransfersNothing)
{
    serve({fileEntry("1.txt", 4), fileEntry("2.txt", 4), fileEntry("3.txt", 4)});
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
        temp.file(QStringLiteral("dl/") + name, "mine");
    prompter.conflictAnswers = {answer(ConflictChoice::replace), answer(ConflictChoice::skip),
                                answer(ConflictChoice::stop)};
    bool trashedBeforeTheNextQuestion = false;
    // Looks at the disk while a question is open, which is the only time the original can be seen
    // in the Trash, because the stop brings it back.
    prompter.whileAsking = [&](const ConflictQuestion& question) {
        if (question.dst.fileName() == "2.txt")
            trashedBeforeTheNextQuestion = QFile::exists(trashed("1.txt")) && !QFile::exists(temp / "dl/1.txt");
    };

    EXPECT_FALSE(download({"1.txt", "2.txt", "3.txt"}));

    EXPECT_TRUE(trashedBeforeTheNextQuestion);
    EXPECT_EQ(prompter.conflicts.size(), 3u);
    EXPECT_EQ(contentsOf(temp / "dl/1.txt"), "mine");
    // The original has been moved back out, not copied, so the Trash holds nothing of it.
    EXPECT_FALSE(QFile::exists(trashed("1.txt")));
    EXPECT_TRUE(transfers().isEmpty());
    // The run gives false as a failure does, but the user chose to stop, so there is nothing to
    // report.
    EXPECT_FALSE(state().notice());
}

// A server file takes the name of a local folder that its owner may not write to. The folder must
// reach the Trash with its contents and mode 0555, and the file then takes its place.
TEST_F(DownloadFromServer, AFolderWithoutOwnerWriteGoesToTheTrashWithItsPermissions)
{
    serve({fileEntry("Shots", 6)});
    temp.file("dl/Shots/take1.mov", "take");
    // Moving a folder to another parent changes its ".." entry, which is why the system asks for
    // write permission on the folder itself.
    ASSERT_EQ(::chmod(QFile::encodeName(temp / "dl/Shots").constData(), 0555), 0);
    // The refusal the kernel gives a user without write permission on the
    // folder, also when the test runs as root, which is never refused.
    ScriptedFaults faults;
    faults.fail(FileSystemFaults::Call::rename, temp / "dl/Shots", EACCES, 1);
    prompter.conflictAnswers = {answer(ConflictChoice::replace)};

    EXPECT_TRUE(download({"Shots"}));

    ASSERT_EQ(prompter.conflicts.size(), 1u);
    EXPECT_FALSE(prompter.conflicts.front().canResume) << "a folder is never continued";
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(trashed("Shots")).constData(), &status), 0);
    // The mask drops the file type bits, so the permissions alone are compared.
    EXPECT_EQ(status.st_mode & 07777, 0555u);
    EXPECT_EQ(contentsOf(trashed("Shots/take1.mov")), "take");
    EXPECT_EQ(contentsOf(temp / "dl/Shots"), bytes(6));
    ::chmod(QFile::encodeName(trashed("Shots")).constData(), 0755);
}

// An original that can't be moved to the Trash is never overwritten. a.txt keeps its contents and
// isn't even requested from the server, b.txt comes down as usual, and the run still counts as a
// success with a notice about the one left out.
TEST_F(DownloadFromServer, AnItemTheTrashRefusesStaysAndIsLeftOutWhileTheOthersComeDown)
{
    serve({fileEntry("a.txt", 5), fileEntry("b.txt", 5)});
    temp.file("dl/a.txt", "mine");
    ScriptedFaults faults;
    // EXDEV is what rename gives across file systems.
    faults.fail(FileSystemFaults::Call::rename, temp / "dl/a.txt", EXDEV);
    // One answer is enough, because b.txt has no local file in its way.
    prompter.conflictAnswers = {answer(ConflictChoice::replace)};

    EXPECT_TRUE(download({"a.txt", "b.txt"}));

    EXPECT_EQ(contentsOf(temp / "dl/a.txt"), "mine");
    EXPECT_EQ(contentsOf(temp / "dl/b.txt"), bytes(5));
    EXPECT_EQ(transfers(), QStringList{"get /srv/b.txt -> b.txt"});
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Download from studio.example");
    EXPECT_EQ(state().notice()->text,
              "“a.txt” couldn’t be moved to the Trash, so it was left in place and not replaced.");
}

// With the local file at 10:00:04, a server date of 10:00:05 counts as the same age and 10:00:06
// as newer. A server file without a date can't be shown to be newer, so the local one stays.
TEST_F(DownloadFromServer, UpdateReplacesOnlyWhenTheServerIsNewerByTwoSeconds)
{
    const QDateTime local(QDate(2026, 3, 1), QTime(10, 0, 4), Qt::UTC);
    struct Case {
        const char* name;
        std::optional<QDateTime> server;
        bool replaced;
    };
    const std::vector<Case> cases{
        {"1 s newer is the same age", local.addSecs(1), false},
        {"2 s newer replaces", local.addSecs(2), true},
        {"no server date skips", std::nullopt, false},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        // Built by hand because the date is what varies, and it may be missing.
        serve({RemoteEntry{"a.txt", false, 10, one.server, false}});
        // Written anew for each row, since a row that replaces leaves the server's ten bytes here.
        temp.file("dl/a.txt", "mine");
        // Has to come after the writing, which sets the modification time to the present.
        setModified(temp / "dl/a.txt", local);
        client->calls.clear();
        prompter.conflictAnswers = {answer(ConflictChoice::update)};

        EXPECT_TRUE(download({"a.txt"}));

        EXPECT_EQ(contentsOf(temp / "dl/a.txt"), one.replaced ? bytes(10) : QByteArray("mine"));
        EXPECT_EQ(transfers().size(), one.replaced ? 1 : 0);
        EXPECT_EQ(QFile::exists(trashed("a.txt")), one.replaced);
        // Without this, the original trashed by the 2-second row would still be found in the row
        // after it, which expects none.
        QFile::remove(trashed("a.txt"));
    }
}

// The names are checked for the whole batch before the first transfer, so one bad name keeps the
// good one from coming down too.
TEST_F(DownloadFromServer, AnUnsafeNameIsRefusedBeforeAnyPathIsMade)
{
    serve({fileEntry("a.txt", 1)});
    // Linux file systems commonly limit a name to 255 bytes, and this one is a single byte longer.
    const QString tooLong(256, u'a');
    EXPECT_FALSE(runTask(actions.downloadFromServer(state(), {at("a.txt"), at(tooLong)}, url("dl"))));
    ASSERT_TRUE(state().notice());
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_TRUE(transfers().isEmpty()) << "not even the safe name comes down";
    EXPECT_FALSE(QFile::exists(temp / "dl/a.txt"));
}

// Enters through the state's own servers instead of the action, and asks for a move. Files and
// folders come down as for a copy, and the client sees no removal.
TEST_F(DownloadFromServer, TheStatesCopyFromAServerBringsFilesAndFoldersDown)
{
    serve({fileEntry("a.txt", 3), folderEntry("Box")});
    // serve() fills the base folder alone, so what lies inside Box needs its own listing and
    // contents.
    client->folders.insert("/srv/Box", {fileEntry("inside.txt", 2)});
    client->contents.insert("/srv/Box/inside.txt", "in");
    // The state takes ownership of these actions, which reach the same recording client through
    // its connector.
    state().servers().setServerActions(std::make_unique<SavedServerActions>(client->connector(client)));
    runTask(state().servers().transferFromServers({at("a.txt"), at("Box")}, url("dl"), true));
    EXPECT_EQ(contentsOf(temp / "dl/a.txt"), bytes(3));
    EXPECT_EQ(contentsOf(temp / "dl/Box/inside.txt"), "in");
    EXPECT_FALSE(state().notice());
    for (const QString& call : client->calls)
        EXPECT_FALSE(call.startsWith("rm")) << "a move from a server removes nothing there";
}

// Fetching the same file twice must give two copies in separate folders, each directly under the
// temporary root, so that the second can't collide with the first.
TEST_F(FetchFromServer, TheLineReadsTheFolderListFirstAndEachFetchHasItsOwnFolder)
{
    serve({fileEntry("a.txt", 3)});
    QStringList titles;
    QStringList details;
    // Ticks still queued at the end land after the test: the listening ends
    // with the lists it writes into.
    const QObject listening;
    // The listening object is the connection's context, so destroying it ends the connection. It
    // is declared after the lists and therefore goes before them.
    QObject::connect(&state().progress(), &OperationProgress::titleChanged, &listening,
                     [&](const QString& title) { titles.append(title); });
    QObject::connect(&state().progress(), &OperationProgress::detailChanged, &listening,
                     [&](const QString& detail) { details.append(detail); });

    const std::optional<QList<QUrl>> first = runTask(actions.fetchFromServer(state(), {at("a.txt")}));
    const std::optional<QList<QUrl>> second = runTask(actions.fetchFromServer(state(), {at("a.txt")}));

    // value(0) gives an empty string when nothing was received, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(titles.value(0), "Downloading from studio.example");
    EXPECT_EQ(details.value(0), "Reading the folder list…");
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->size(), 1);
    ASSERT_EQ(second->size(), 1);
    const QString root = ServerBrowser::temporaryFoldersRoot();
    // The copy's parent is the folder made for that fetch, and the parent of that has to be the
    // root.
    const QString firstFolder = QFileInfo(first->first().toLocalFile()).path();
    const QString secondFolder = QFileInfo(second->first().toLocalFile()).path();
    EXPECT_EQ(QFileInfo(firstFolder).path(), root);
    EXPECT_EQ(QFileInfo(secondFolder).path(), root);
    EXPECT_NE(firstFolder, secondFolder);
    EXPECT_EQ(contentsOf(first->first().toLocalFile()), bytes(3));
    EXPECT_FALSE(state().notice());
    EXPECT_FALSE(state().progress().isRunning());
}

// Both endings give no value, so only the notice tells them apart: a cancel stays silent and a
// failure shows its error.
TEST_F(FetchFromServer, ACancelGivesNothingAndSaysNothingAndAFailureSays)
{
    serve({fileEntry("a.txt", 3)});
    // Runs while the client is transferring, so the cancel arrives in the middle of the fetch and
    // not before it.
    client->during = [&](const QString&) { state().progress().cancelFlag()->cancel(); };
    EXPECT_EQ(runTask(actions.fetchFromServer(state(), {at("a.txt")})), std::nullopt);
    EXPECT_FALSE(state().notice());
    EXPECT_FALSE(state().progress().isRunning());

    // Removed so that the second fetch fails by itself and isn't cancelled.
    client->during = nullptr;
    client->failing = {"/srv/a.txt"};
    EXPECT_EQ(runTask(actions.fetchFromServer(state(), {at("a.txt")})), std::nullopt);
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Download from studio.example");
    // Just the error, without the sentence on kept parts that a download into the user's folder
    // adds.
    EXPECT_EQ(state().notice()->text, "broken pipe");
}

// With a local file among the sources the fetch ends before the client is called. It gives an
// empty list, which callers can tell from the missing value of a cancel or a failure.
TEST_F(FetchFromServer, NothingBehindAServerGivesAnEmptyListAtOnce)
{
    EXPECT_EQ(runTask(actions.fetchFromServer(state(), {url("local.txt"), at("a.txt")})), QList<QUrl>{});
    EXPECT_TRUE(client->calls.isEmpty());
}

// A link's entry doesn't say whether it leads to a folder, so trying to list it decides. "Current"
// lists and the tab enters it, dropping the file opened along with it; "Gone" doesn't list, so it
// is downloaded and opened like a file.
TEST_F(OpenOnServer, ALinkThatListsIsEnteredAndOneThatDoesNotIsOpenedWithTheFiles)
{
    RemoteEntry folderLink{"Current", false, 0, std::nullopt, true};
    RemoteEntry deadLink{"Gone", false, 0, std::nullopt, true};
    serve({folderLink, deadLink, fileEntry("a.txt", 3), fileEntry("b.txt", 4)});
    // This listing is the one difference that matters between the two links; "Gone" gets contents
    // but no folder.
    client->folders.insert("/srv/Current", {fileEntry("inside.txt", 1)});
    client->contents.insert("/srv/Gone", "was a link");
    showIn(activeTab(), "");
    const auto row = [&](const RemoteEntry& entry) {
        FileItem item(at(entry.name));
        item.isSymlink = entry.isLink;
        return item;
    };

    runTask(actions.openOnServer(state(), {row(folderLink), row(fileEntry("a.txt", 3))}, &activeTab(), false));
    // The tab's listing arrives through the event loop, so it is delivered before the tab's
    // address is checked.
    deliverListings();
    EXPECT_EQ(activeTab().url(), at("Current"));
    EXPECT_TRUE(transfers().isEmpty()) << "entering drops the rest";

    WorkspaceRecorder workspace;
    runTask(actions.openOnServer(state(), {row(deadLink), row(fileEntry("a.txt", 3)), row(fileEntry("b.txt", 4))},
                                 &activeTab(), false));
    const QStringList opened = workspace.opened(3);
    ASSERT_EQ(opened.size(), 3);
    QStringList names;
    for (const QString& path : opened) {
        EXPECT_TRUE(path.startsWith(ServerBrowser::temporaryFoldersRoot())) << path.toStdString();
        names.append(QFileInfo(path).fileName());
    }
    // Sorted so that the check doesn't depend on the order of opening. The default comparison puts
    // capitals first, hence "Gone" before "a.txt".
    names.sort();
    EXPECT_EQ(names, (QStringList{"Gone", "a.txt", "b.txt"}));
    EXPECT_FALSE(state().notice());
}

} // namespace
} // namespace tarnwick::test
