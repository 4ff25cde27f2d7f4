#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/jobs/CancelFlag.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "remote/rclone/Rclone.h"
#include "remote/sharing/ShareError.h"
#include "remote/uschovna/Reduvada.h"
#include "state/AgentContexts.h"
#include "state/AppState.h"
#include "state/sharing/Sharing.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/ManualClock.h"
#include "support/RunTask.h"
#include "support/TempHome.h"
#include "support/ScopedEnvironment.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <thread>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using D = ShareDestination;
using Agent::StepResult;

// A share run against a stand-in rclone in the application's tool folder:
// it logs its arguments to args.txt, lists two remotes, prints one-line
// statistics while copying and answers `link` with link.txt's text. The
// temporary folder (where packages are made) is one of the test's own.
class ShareRun : public TempHomeTest {
protected:
    ShareRun()
    {
        QDir().mkpath(temp / u"tmp"_s);
        // Put back as it was, unset too: an empty TMPDIR left behind fails
        // the LibreOffice runs of later cases.
        environment_.set("TMPDIR", QFile::encodeName(temp / u"tmp"_s));
        // A known text, so a case can show that a failed or stopped run left the clipboard alone.
        QGuiApplication::clipboard()->setText(u"before"_s);
        // The blanks and the newline around the link are there to be trimmed, while its %20 must
        // come through undecoded: cases expect the bare link, ending in a%20b.
        temp.file(u"link.txt"_s, "  https://share.test/s/1?k=a%20b  \n");
    }
    ~ShareRun() override
    {
        // A case may end with a run still copying, such as one with `sleep 30`. It is stopped
        // here, and the loop gets 50 ms to deliver what is still posted, while the state and the
        // temporary folder exist.
        state.sharing().cancelShare();
        runEventLoop(50ms);
    }

    // `copyto` is what the stand-in does when asked to copy.
    void rclone(const QByteArray& copyto = "echo '2 KiB / 4 KiB, 50%, 1 KiB/s, ETA 2s' >&2",
                const QByteArray& remotes = "echo 'cloud: dropbox'; echo 'bucket: s3'")
    {
        const QString tool = AppFolders::toolsPath() + u"/rclone"_s;
        QDir().mkpath(AppFolders::toolsPath());
        // WriteOnly truncates, so a second call in a case replaces the script for the next run.
        // args.txt is not touched and keeps growing until a case removes it.
        QFile file(tool);
        // ASSERT_TRUE only returns from this helper: the calling case is marked as failed but goes
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each argument gets a line of its own, so a path with spaces stays one entry in
        // arguments(). `copyto` and `remotes` are pasted in as shell code, which lets a case pass
        // `exit 1` or `sleep 30`. A command that matches no branch does nothing and ends with 0.
        file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + QFile::encodeName(temp / u"args.txt"_s)
                   + "'\ncase \"$1\" in\n listremotes) " + remotes + " ;;\n lsf) exit 3 ;;\n copyto) " + copyto
                   + " ;;\n link) cat '" + QFile::encodeName(temp / u"link.txt"_s) + "' ;;\nesac\n");
        file.close();
        // A file written by QFile has no execute bit of its own accord, and without it the script
        // could not be started.
        QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    }
    QStringList arguments() const
    {
        // No args.txt means that the script was never started, which gives an empty list. The
        // lines of all calls since the file was last removed are joined into one list, so
        // contains() says that some call had the argument, not which one.
        QFile file(temp / u"args.txt"_s);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }
    QStringList packingFolders() const { return QDir(temp / u"tmp"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
    // Looks at isSharing alone, so it is true for a failed run as much as for a successful one:
    // cases must check shareError or the history as well. After 20 s it gives up and returns
    // false.
    bool runEnds() { return spinUntil([&] { return !state.sharing().isSharing(); }, 20s); }
    QUrl file(const QString& name, const QByteArray& content = "data") const
    {
        return QUrl::fromLocalFile(temp.file(name, content));
    }

    // Declared before the state, because members are built in this order and the state takes the
    // clock in its initializer.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    AppState state{clock};

private:
    // The last member is destroyed first: TMPDIR is put back after the destructor's body has
    // stopped the run, and before the state goes.
    test::ScopedEnvironment environment_;
};

// These add nothing to ShareRun. They give their cases suite names of their own, so that they can
// be chosen with a filter such as CancelShare.*.
class CancelShare : public ShareRun {};
class SendReady : public ShareRun {};

TEST_F(ShareRun, AStorageRunPutsExactlyTheLinkOnTheClipboardAndRecordsIt)
{
    rclone();
    const QUrl a = file(u"a.txt"_s);
    // Leftovers as an earlier run might leave them. Starting a run must replace the status, the
    // error and the estimate mark, which is checked right after the call.
    state.sharing().setShareStatus(u"old"_s);
    state.sharing().setShareError(u"an earlier failure"_s);
    state.sharing().setShareEstimated(true);
    state.sharing().shareSelection({a}, D::dropbox);

    // The event loop has not been turned since shareSelection, so these fields have to be set
    // within the call itself, not by a later step of the run.
    EXPECT_TRUE(state.sharing().isSharing());
    EXPECT_EQ(state.sharing().shareStatus(), u"Preparing…"_s);
    EXPECT_EQ(state.sharing().shareFraction(), std::nullopt);
    EXPECT_FALSE(state.sharing().shareEstimated());
    EXPECT_EQ(state.sharing().shareError(), std::nullopt);
    EXPECT_EQ(state.sharing().shareRunDestination(), D::dropbox);
    const std::shared_ptr<CancelFlag> flag = state.sharing().shareCancel();
    ASSERT_TRUE(flag);

    ASSERT_TRUE(runEnds());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://share.test/s/1?k=a%20b"_s);
    ASSERT_EQ(state.sharing().shareHistory().size(), 1);
    const SharedItem& item = state.sharing().shareHistory().first();
    EXPECT_EQ(item.name, u"a.txt"_s);
    EXPECT_EQ(item.place, u"Dropbox"_s);
    EXPECT_EQ(item.link, u"https://share.test/s/1?k=a%20b"_s);
    EXPECT_EQ(item.paths, QStringList{standardizedPath(a)});
    EXPECT_EQ(state.sharing().copiedShareID(), item.id);
    // Read back from the stored defaults: the entry has to be saved by the time the run ends, not
    // just held in memory.
    EXPECT_EQ(SharedItem::loadHistory(Defaults::standard()), state.sharing().shareHistory());
    EXPECT_EQ(state.sharing().shareStatus(), QString());
    EXPECT_EQ(state.sharing().shareError(), std::nullopt);
    EXPECT_EQ(state.sharing().shareFraction(), std::nullopt);
    EXPECT_EQ(state.sharing().shareTotal(), std::nullopt);
    EXPECT_EQ(state.sharing().shareCancel(), flag) << "the finished run's flag is kept";
    // No remote was chosen, so the run has to pick `cloud`, the listed remote of type dropbox. The
    // target is that remote, the fallback folder and the file's name, logged as a single argument
    // in spite of the space.
    EXPECT_TRUE(arguments().contains(u"cloud:Tarnwick Transfers/a.txt"_s)) << qPrintable(arguments().join(u' '));
}

// The Úschovna service played by a server of the test's own, which
// finishes every package as "FIN".
class UschovnaRun : public ShareRun {
protected:
    // These answers are set once and serve all runs of a case. The answers for the package itself
    // are handed out in turn, so packages() has to be called before each run that should succeed.
    UschovnaRun()
    {
        LoopbackHttpServer::Answer page;
        page.headers = {{"Content-Type", "text/html"}};
        page.body = "<html></html>";
        service.answer("/poslat-zasilku", page);
        service.answer("/ajax/package_target/", LoopbackHttpServer::Answer::json(R"({"status":1,"name":""})"));
        service.answer("/ajax/ajax_upload/*", LoopbackHttpServer::Answer::json(R"({"res":2})"));
        // Sends the runs to the local server; links are built from the same address, as the cases
        // check with service.base().
        Defaults::standard().set(QString(Reduvada::kServiceAddressKey), service.base().toString());
    }
    void packages()
    {
        // A run asks this address twice: the first answer gives the code PKG, the second gives
        // FIN. The link must carry the second one, so a link ending in PKG would show that the
        // closing answer was ignored.
        service.answerInTurn("/ajax/zalozeni_zasilky",
                             {LoopbackHttpServer::Answer::json(R"({"status":1,"code":"PKG"})"),
                              LoopbackHttpServer::Answer::json(R"({"status":1,"code":"FIN"})")});
    }

    LoopbackHttpServer service;
};

TEST_F(UschovnaRun, OneFileIsRecordedByNameSeveralAsItemsAndTheProgressIsShown)
{
    // Collected from the signals, because steps in the middle of a run may be replaced before a
    // polling loop gets to see them.
    QStringList statuses;
    QList<std::optional<double>> fractions;
    QObject::connect(&state.sharing(), &Sharing::shareStatusChanged,
                     [&] { statuses.append(state.sharing().shareStatus()); });
    QObject::connect(&state.sharing(), &Sharing::shareFractionChanged,
                     [&] { fractions.append(state.sharing().shareFraction()); });
    const QUrl a = file(u"a.txt"_s, QByteArray(10, 'a'));
    const std::pair<QList<QUrl>, QString> cases[] = {
        {{a}, u"a.txt"_s},
        {{a, file(u"b.txt"_s), file(u"c.txt"_s)}, u"3 items"_s},
    };
    for (const auto& [files, name] : cases) {
        // Only the last run's statuses are left for the check after the loop. The fractions are
        // not cleared and cover both runs.
        statuses.clear();
        packages();
        state.sharing().setShareEstimated(true);
        state.sharing().shareSelection(files, D::reduvada);
        // Already set when the call returns, and different from the “Preparing…” that a storage
        // run starts with.
        EXPECT_EQ(state.sharing().shareStatus(), u"Connecting to Úschovna…"_s);
        EXPECT_FALSE(state.sharing().shareEstimated());
        ASSERT_TRUE(runEnds());
        ASSERT_EQ(state.sharing().shareError(), std::nullopt);
        const QString link = service.base().toString() + u"/zasilka/FIN"_s;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), link);
        ASSERT_FALSE(state.sharing().shareHistory().isEmpty());
        EXPECT_EQ(state.sharing().shareHistory().first().name, name);
        EXPECT_EQ(state.sharing().shareHistory().first().place, u"Úschovna"_s);
        EXPECT_EQ(state.sharing().shareHistory().first().link, link);
        EXPECT_EQ(state.sharing().shareStatus(), QString());
        EXPECT_EQ(state.sharing().shareTotal(), std::nullopt);
    }
    // The total covers the whole selection: a.txt has 10 bytes, b.txt and c.txt have the default
    // text “data” of 4 bytes each, and 10 + 4 + 4 = 18. The single-file run could not give this
    // status.
    EXPECT_TRUE(statuses.contains(u"Úschovna · 18 B of 18 B"_s)) << qPrintable(statuses.join(u" | "_s));
    EXPECT_TRUE(fractions.contains(std::optional<double>(1.0)));
}

TEST_F(UschovnaRun, AFailedSendShowsTheServicesSentenceAndACancelledOneNothing)
{
    // The very first package request is answered with a 500. Only the presence of an error text is
    // checked, not its wording.
    service.answerInTurn("/ajax/zalozeni_zasilky", {LoopbackHttpServer::Answer::json("{}", 500, "Broken")});
    state.sharing().shareSelection({file(u"a.txt"_s)}, D::reduvada);
    ASSERT_TRUE(runEnds());
    ASSERT_TRUE(state.sharing().shareError());
    EXPECT_FALSE(state.sharing().shareError()->isEmpty());
    EXPECT_EQ(state.sharing().shareStatus(), QString());
    EXPECT_TRUE(state.sharing().shareHistory().isEmpty());

    // With good answers in place, the cancel is the one reason left for the second run to record
    // nothing.
    packages();
    state.sharing().shareSelection({file(u"a.txt"_s)}, D::reduvada);
    state.sharing().cancelShare();
    // A fixed wait, because isSharing is false as soon as a run is cancelled: runEnds() would not
    // wait for a late result to come in.
    runEventLoop(1s);
    // The failure text of the first run must be gone too, so the second start has to have cleared
    // it.
    EXPECT_EQ(state.sharing().shareError(), std::nullopt);
    EXPECT_TRUE(state.sharing().shareHistory().isEmpty()) << "a stopped send records nothing";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_s);
}

TEST_F(ShareRun, SeveralFilesArePackedIntoOneArchiveThatDoesNotOutliveTheRun)
{
    rclone();
    const QList<QUrl> files{file(u"a.txt"_s), file(u"b.txt"_s), file(u"c.txt"_s)};
    state.sharing().setShareFolder(u"bucket/drop"_s, D::s3);
    // The remote and the first part of the folder are both called “bucket” here, so the expected
    // target begins with bucket:bucket/drop/. The part before the colon is the rclone remote, the
    // rest is the path on it.
    state.sharing().setShareRemote(u"bucket"_s, D::s3);
    state.sharing().shareSelection(files, D::s3);
    ASSERT_TRUE(runEnds());
    ASSERT_EQ(state.sharing().shareHistory().size(), 1);
    const SharedItem& item = state.sharing().shareHistory().first();
    // The middle of the archive's name is left open; only its start and its ending are checked.
    EXPECT_TRUE(item.name.startsWith(u"Transfer "_s) && item.name.endsWith(u".zip"_s)) << qPrintable(item.name);
    EXPECT_EQ(item.place, u"S3"_s);
    // The entry keeps the three original files, not the archive, which is gone by now.
    EXPECT_EQ(item.paths->size(), 3);
    EXPECT_TRUE(arguments().contains(u"bucket:bucket/drop/"_s + item.name)) << qPrintable(arguments().join(u' '));
    EXPECT_EQ(packingFolders(), QStringList()) << "the package is removed once sent";
}

TEST_F(ShareRun, StorageFailuresShowTheirTextAndChangeNeitherClipboardNorHistory)
{
    struct Case {
        ShareDestination destination;
        QString folder;
        QByteArray copyto;
        QString error;
        bool listed;  // whether rclone was asked for its remotes
    };
    const QString bucket = u"Set the S3 bucket for the shelf in Settings › Share Shelf."_s;
    // “/” and “  / ” name no bucket once slashes and blanks are taken off, so S3 is refused before
    // rclone is started. Box gets as far as the list of remotes, which has only the types dropbox
    // and s3. Dropbox finds `cloud`, but its copy ends with 1 and prints nothing, so the general
    // “rclone failed” stands in for rclone's own words.
    const QList<Case> cases{
        {D::s3, u"/"_s, "exit 0", bucket, false},
        {D::s3, u"  / "_s, "exit 0", bucket, false},
        {D::box, u"Tarnwick Transfers"_s, "exit 0", u"No Box account in rclone yet. In Terminal: rclone config"_s,
         true},
        {D::dropbox, u"Tarnwick Transfers"_s, "exit 1", u"Upload failed: rclone failed"_s, true},
    };
    for (const Case& each : cases) {
        // The script appends to its log, so without this a `listremotes` from an earlier row would
        // count for the current one.
        QFile::remove(temp / u"args.txt"_s);
        rclone(each.copyto);
        state.sharing().setShareFolder(each.folder, each.destination);
        state.sharing().shareSelection({file(u"a.txt"_s)}, each.destination);
        ASSERT_TRUE(runEnds()) << qPrintable(each.error);
        EXPECT_EQ(state.sharing().shareError(), each.error);
        EXPECT_EQ(state.sharing().shareStatus(), QString());
        EXPECT_EQ(state.sharing().shareFraction(), std::nullopt);
        EXPECT_EQ(arguments().contains(u"listremotes"_s), each.listed) << qPrintable(each.error);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_s);
        EXPECT_TRUE(state.sharing().shareHistory().isEmpty());
    }
}

TEST_F(ShareRun, WithoutRcloneAStorageRunFailsBeforePackingAnything)
{
    if (Rclone::toolURL({u"/usr/local/bin"_s, u"/usr/bin"_s}))
        GTEST_SKIP() << "rclone is installed on this system";
    // Two files would need a package. The empty folder checked below therefore shows that rclone
    // is looked for before any packing begins.
    state.sharing().shareSelection({file(u"a.txt"_s), file(u"b.txt"_s)}, D::webdav);
    ASSERT_TRUE(runEnds());
    EXPECT_TRUE(state.sharing().shareError()->startsWith(u"rclone is not installed. In Terminal: "_s));
    EXPECT_EQ(packingFolders(), QStringList());
}

TEST_F(ShareRun, WithoutADriveClientFolderDriveGoesThroughAnRcloneDriveRemote)
{
    // Google makes no Drive client for Linux: the home folder holds no
    // "GoogleDrive-" folder, so the run asks rclone for a remote of type drive.
    rclone();
    state.sharing().shareSelection({file(u"a.txt"_s)}, D::googleDrive);
    EXPECT_EQ(state.sharing().shareStatus(), u"Preparing…"_s);
    ASSERT_TRUE(runEnds());
    EXPECT_EQ(state.sharing().shareError(), u"No Google Drive account in rclone yet. In Terminal: rclone config"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_s);
    EXPECT_TRUE(state.sharing().shareHistory().isEmpty());
    EXPECT_EQ(packingFolders(), QStringList());

    QFile::remove(temp / u"args.txt"_s);
    // Two remotes have the type drive and `work` is listed first. The chosen `home` must win,
    // which the target home:Tarnwick Transfers/b.txt shows.
    rclone("exit 0", "echo 'cloud: dropbox'; echo 'work: drive'; echo 'home: drive'");
    state.sharing().setShareRemote(u"home"_s, D::googleDrive);
    const QUrl b = file(u"b.txt"_s);
    state.sharing().shareSelection({b}, D::googleDrive);
    ASSERT_TRUE(runEnds());
    EXPECT_EQ(state.sharing().shareError(), std::nullopt);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://share.test/s/1?k=a%20b"_s);
    ASSERT_EQ(state.sharing().shareHistory().size(), 1);
    EXPECT_EQ(state.sharing().shareHistory().first().place, u"Drive"_s);
    EXPECT_EQ(state.sharing().shareHistory().first().paths, QStringList{standardizedPath(b)});
    EXPECT_TRUE(arguments().contains(u"home:Tarnwick Transfers/b.txt"_s)) << qPrintable(arguments().join(u' '));
}

TEST_F(ShareRun, FilesSharedDuringARunWaitAndADestinationOnlyBeeps)
{
    // The copy outlasts the case, so the run stays active until cancelShare ends it.
    rclone("sleep 30");
    const QUrl a = file(u"a.txt"_s), b = file(u"b.txt"_s), c = file(u"c.txt"_s);
    state.sharing().shareSelection({a}, D::dropbox);
    ASSERT_TRUE(state.sharing().isSharing());
    state.sharing().setShareQueue({{}, {b}});
    // Of these four only c is left to wait: b is already among the ready files, gone.txt does not
    // exist, and the second c is a repeat.
    state.sharing().shareSelection({b, c, QUrl::fromLocalFile(temp / u"gone.txt"_s), c}, std::nullopt);
    EXPECT_EQ(state.sharing().shareQueue(), (ShareQueue{{c}, {b}}));
    state.sharing().shareSelection({a}, D::googleDrive);
    EXPECT_EQ(state.sharing().shareQueue(), (ShareQueue{{c}, {b}})) << "a destination during a run queues nothing";
    EXPECT_EQ(state.sharing().shareRunDestination(), D::dropbox);

    state.sharing().cancelShare();
    // Ending the run by a cancel also releases the waiting files. They go behind the ready ones,
    // so {c} and {b} become {b, c}, and this has happened by the time cancelShare returns.
    EXPECT_EQ(state.sharing().shareQueue(), (ShareQueue{{}, {b, c}}));
}

// A run stopped and followed at once by another one: the first run's rclone
// is stopped and its end, and any step it reports late, leave the second
// run's fields alone.
TEST_F(ShareRun, AStoppedRunsLateEndAndStepsLeaveTheNextRunAlone)
{
    // `exec` puts sleep in the place of the shell, so the number written by `echo $$` belongs to
    // the process that keeps running. Without it the shell would have that number and sleep
    // another.
    rclone("echo $$ > '" + QFile::encodeName(temp / u"pid.txt"_s) + "'; exec sleep 30");
    state.sharing().shareSelection({file(u"a.txt"_s)}, D::dropbox);
    const std::shared_ptr<CancelFlag> first = state.sharing().shareCancel();
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(temp / u"pid.txt"_s); }, 20s));
    QFile pidFile(temp / u"pid.txt"_s);
    // The shell creates the file before echo fills it, so its mere existence does not mean that
    // there is a number to read.
    ASSERT_TRUE(spinUntil([&] { return pidFile.size() > 0; }));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pidFile.readAll().trimmed().toInt();
    // toInt gives 0 for text that is no number, and kill() takes 0 or a negative number as a group
    // of processes, so such a value must not get that far.
    ASSERT_GT(pid, 0);

    state.sharing().cancelShare();
    rclone("sleep 30");
    // Started without turning the event loop after the cancel, so the first run's end is still to
    // be dealt with when the second run begins.
    state.sharing().shareSelection({file(u"b.txt"_s)}, D::dropbox);
    const std::shared_ptr<CancelFlag> second = state.sharing().shareCancel();
    ASSERT_NE(second, first);

    // Signal 0 sends nothing and only asks whether the process is there. It fails once the process
    // has ended and been collected; one that has ended but was not waited for would still be
    // found.
    ASSERT_TRUE(spinUntil([&] { return ::kill(pid, 0) != 0; }, 20s)) << "the stopped run's rclone is ended";
    ASSERT_TRUE(spinUntil([&] { return state.sharing().shareStatus().startsWith(u"Uploading"_s); }, 20s))
        << "the second run's own first step: " << qPrintable(state.sharing().shareStatus()) << " / "
        << qPrintable(state.sharing().shareError().value_or(QString())) << " / " << state.sharing().isSharing() << " / "
        << qPrintable(arguments().join(u' '));
    // Time for the first run's late end to arrive, so that the checks below cover it as well as
    // the posted step.
    runEventLoop(300ms);
    const QPointer<AppState> target(&state);
    std::thread late([&] {
        Sharing::postShareStep(target, {u"Uploading 1 GB to cloud…"_s, 0.5, false, 1'000'000'000}, first);
    });
    late.join();
    runEventLoop(50ms);
    EXPECT_TRUE(state.sharing().isSharing());
    EXPECT_EQ(state.sharing().shareCancel(), second);
    EXPECT_NE(state.sharing().shareStatus(), u"Uploading 1 GB to cloud…"_s);
    EXPECT_NE(state.sharing().shareTotal(), 1'000'000'000);
    EXPECT_NE(state.sharing().shareFraction(), 0.5);
    EXPECT_EQ(state.sharing().shareError(), std::nullopt);

    // The counterpart: the same call with the second run's flag has to show. Otherwise the check
    // above would also pass if steps were never delivered at all.
    std::thread current([&] {
        Sharing::postShareStep(target, {u"Uploading 9 B to cloud…"_s, 0.25, false, 9}, second);
    });
    current.join();
    runEventLoop(50ms);
    EXPECT_EQ(state.sharing().shareStatus(), u"Uploading 9 B to cloud…"_s) << "the current run's steps still show";
    EXPECT_EQ(state.sharing().shareFraction(), 0.25);
    EXPECT_EQ(state.sharing().shareTotal(), 9);
}

TEST_F(ShareRun, AStepOfAFinishedRunIsDroppedDuringTheNextRun)
{
    rclone();
    state.sharing().shareSelection({file(u"a.txt"_s)}, D::dropbox);
    const std::shared_ptr<CancelFlag> finished = state.sharing().shareCancel();
    ASSERT_TRUE(runEnds());
    // This run ended by itself, so its flag was never raised. A test for isCancelled() alone would
    // let its late step through; the step has to be told apart by the flag object it carries.
    ASSERT_FALSE(finished->isCancelled());

    rclone("sleep 30");
    state.sharing().shareSelection({file(u"b.txt"_s)}, D::dropbox);
    // Waits until the second run has set its own status. If that came after the late step, it
    // could cover up a step that wrongly got through.
    ASSERT_TRUE(spinUntil([&] { return state.sharing().shareStatus().startsWith(u"Uploading"_s); }, 20s))
        << "the second run's own first step";
    const QPointer<AppState> target(&state);
    std::thread late([&] {
        Sharing::postShareStep(target, {u"Making a link…"_s, 1.0, false, std::nullopt}, finished);
    });
    late.join();
    runEventLoop(50ms);
    EXPECT_NE(state.sharing().shareStatus(), u"Making a link…"_s);
    EXPECT_NE(state.sharing().shareFraction(), 1.0);
}

TEST_F(CancelShare, CancellingWhilePreparingClearsAtOnceShowsNoErrorAndSendsNothing)
{
    rclone();
    const QList<QUrl> files{file(u"a.txt"_s), file(u"b.txt"_s)};
    state.sharing().shareSelection(files, D::dropbox);
    const std::shared_ptr<CancelFlag> flag = state.sharing().shareCancel();
    state.sharing().cancelShare();
    // All of this holds before the event loop is turned again: cancelShare clears the fields
    // itself and does not wait for the work in the background to stop. The flag stays in place,
    // now raised, so that this work can still see it.
    EXPECT_FALSE(state.sharing().isSharing());
    EXPECT_EQ(state.sharing().shareStatus(), QString());
    EXPECT_EQ(state.sharing().shareFraction(), std::nullopt);
    EXPECT_EQ(state.sharing().shareTotal(), std::nullopt);
    EXPECT_FALSE(state.sharing().shareEstimated());
    EXPECT_EQ(state.sharing().shareCancel(), flag);
    EXPECT_TRUE(flag->isCancelled());

    // The cancelled run still gets as far as asking for the remotes. Waiting for that call shows
    // that the work had really begun, so the missing `copyto` is due to the cancel and not to a
    // run that never started.
    ASSERT_TRUE(spinUntil([&] { return arguments().contains(u"listremotes"_s); }, 20s));
    // Nothing signals that an upload did not happen, so the case allows a fixed time in which a
    // wrong one would show up in the log.
    runEventLoop(1500ms);
    EXPECT_FALSE(arguments().contains(u"copyto"_s)) << "a stopped run uploads nothing";
    EXPECT_EQ(state.sharing().shareError(), std::nullopt);
    EXPECT_EQ(state.sharing().shareStatus(), QString());
    EXPECT_EQ(packingFolders(), QStringList());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_s);
}

TEST_F(ShareRun, TheSameLinkTwiceKeepsOneEntryNowFirstWithinTheLimit)
{
    rclone();
    QList<SharedItem> earlier;
    for (int index = 0; index < 12; ++index)
        earlier.append({QUuid::createUuid(), u"f%1"_s.arg(index), u"https://l.test/%1"_s.arg(index),
                        QDateTime::currentDateTimeUtc(), u"Box"_s, std::nullopt});
    earlier.insert(3, {QUuid::createUuid(), u"old"_s, u"https://share.test/s/1?k=a%20b"_s,
                       QDateTime::currentDateTimeUtc(), u"Box"_s, std::nullopt});
    // The limit set and the number of entries expected after the run: 25 is held to 10, and 0 is
    // raised to 1. With 4 the result is a.txt, f0, f1, f2, where “old” would have dropped off the
    // end anyway; only with 10 does the count of one show that it was taken out.
    const std::pair<int, qsizetype> limits[] = {{25, 10}, {0, 1}, {4, 4}};
    for (const auto& [limit, kept] : limits) {
        // Each limit starts from the same thirteen entries, whatever the run before has left.
        state.sharing().setShareHistory(earlier);
        state.sharing().setShareHistoryLimit(limit);
        state.sharing().shareSelection({file(u"a.txt"_s)}, D::dropbox);
        ASSERT_TRUE(runEnds());
        ASSERT_EQ(state.sharing().shareHistory().size(), kept) << limit;
        EXPECT_EQ(state.sharing().shareHistory().first().name, u"a.txt"_s);
        EXPECT_EQ(std::count_if(state.sharing().shareHistory().cbegin(), state.sharing().shareHistory().cend(),
                                [](const SharedItem& item) { return item.link == u"https://share.test/s/1?k=a%20b"_s; }),
                  1);
        // With room for one entry there is no second one to look at.
        if (kept > 1) {
            EXPECT_EQ(state.sharing().shareHistory()[1].name, u"f0"_s) << "the others keep their order";
        }
    }
}

TEST_F(SendReady, AFailedBatchGoesBackToTheFrontOfReadyAndASentOneDoesNot)
{
    const QUrl a = file(u"a.txt"_s), b = file(u"b.txt"_s), later = file(u"later.txt"_s);
    state.sharing().setShareDestination(D::dropbox);

    rclone("exit 1");
    state.sharing().setShareQueue({{}, {a, b}});
    state.sharing().sendReadyShares();
    EXPECT_TRUE(state.sharing().isSharing());
    // The batch leaves the ready list when the run starts. That makes room for `later`, added
    // during the run, which shows where a returned batch is put.
    EXPECT_EQ(state.sharing().shareQueue().ready, QList<QUrl>());
    state.sharing().setShareQueue({{}, {later}});
    // Waits for the queue itself, so it does not matter whether the batch returns before or after
    // isSharing turns false.
    ASSERT_TRUE(spinUntil([&] { return state.sharing().shareQueue().ready.size() == 3; }, 20s));
    EXPECT_EQ(state.sharing().shareQueue().ready, (QList<QUrl>{a, b, later}));
    EXPECT_EQ(state.sharing().shareError(), u"Upload failed: rclone failed"_s);

    rclone();
    state.sharing().sendReadyShares();
    ASSERT_TRUE(spinUntil([&] { return !state.sharing().isSharing(); }, 20s));
    // The wait above ends as soon as the run does. This gives a batch that wrongly comes back the
    // time to do so.
    runEventLoop(700ms);
    EXPECT_EQ(state.sharing().shareQueue().ready, QList<QUrl>()) << "a sent batch is done";
    // The three files went out as one package and the failed run recorded nothing, which leaves a
    // single entry.
    EXPECT_EQ(state.sharing().shareHistory().size(), 1);
}

TEST_F(SendReady, ACancelledBatchGoesBackAndNothingReadyDoesNothing)
{
    const QUrl a = file(u"a.txt"_s);
    state.sharing().setShareDestination(D::dropbox);
    // With an empty ready list no run is started, even though a destination is set.
    state.sharing().sendReadyShares();
    EXPECT_FALSE(state.sharing().isSharing());

    rclone("sleep 30");
    state.sharing().setShareQueue({{}, {a}});
    state.sharing().sendReadyShares();
    ASSERT_TRUE(state.sharing().isSharing());
    state.sharing().cancelShare();
    // As with a failed batch, the case waits for the file to return to the ready list, but a
    // cancel must leave no error text.
    ASSERT_TRUE(spinUntil([&] { return !state.sharing().shareQueue().ready.isEmpty(); }, 5s));
    EXPECT_EQ(state.sharing().shareQueue().ready, QList<QUrl>{a});
    EXPECT_EQ(state.sharing().shareError(), std::nullopt);
}

} // namespace

// The agent's share service over the real state: its sentence and its three
// refusals, through the sharer a submitted command's tools carry.
class AgentShare : public ShareRun {
protected:
    // Without `via` the sharer takes the default destination. The answer comes once the run has
    // started, not when it has ended, so a case that needs the link must still wait with
    // runEnds().
    StepResult<QString> share(const QList<QUrl>& files, std::optional<D> via = std::nullopt)
    {
        Agent::Context context = Agent::makeContext(state, state.activeSide(), {});
        Agent::completeForCommand(context, state, u"share it"_s, Agent::Tools(context.driveStorage));
        return runTask(context.tools.sharer(files, via));
    }
};

TEST_F(AgentShare, OneFileGoesToTheDefaultDestinationAndIsNamedInTheSentence)
{
    rclone();
    state.sharing().setShareDestination(D::dropbox);
    const StepResult<QString> answer = share({file(u"a.mov"_s)});
    ASSERT_TRUE(answer.value());
    EXPECT_EQ(*answer.value(), u"Sending “a.mov” via Dropbox — the link is copied when it's ready (see the share shelf)."_s);
    EXPECT_TRUE(state.sharing().isSharing());
    EXPECT_EQ(state.sharing().shareRunDestination(), D::dropbox);
    ASSERT_TRUE(runEnds());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://share.test/s/1?k=a%20b"_s);
}

TEST_F(AgentShare, SeveralFilesAreCountedAndAGivenDestinationWins)
{
    // The default list has no box remote, so one is added here; without it the run would end with
    // an error and no history entry.
    rclone("echo '2 KiB / 4 KiB, 50%, 1 KiB/s, ETA 2s' >&2", "echo 'cloud: dropbox'; echo 'work: box'");
    const StepResult<QString> answer = share({file(u"a.txt"_s), file(u"b.txt"_s), file(u"c.txt"_s)}, D::box);
    ASSERT_TRUE(answer.value());
    EXPECT_EQ(*answer.value(), u"Sending 3 items via Box — the link is copied when it's ready (see the share shelf)."_s);
    EXPECT_EQ(state.sharing().shareRunDestination(), D::box);
    EXPECT_EQ(state.sharing().shareDestination(), D::googleDrive) << "the default is left as it was";
    ASSERT_TRUE(runEnds());
    ASSERT_FALSE(state.sharing().shareHistory().isEmpty())
        << qPrintable(state.sharing().shareError().value_or(QString()));
    EXPECT_EQ(state.sharing().shareHistory().first().place, u"Box"_s);
}

TEST_F(AgentShare, ABusyShelfAndNoFilesAreRefusedAndNothingIsQueued)
{
    rclone("sleep 30");
    state.sharing().shareSelection({file(u"first.txt"_s)}, D::dropbox);
    ASSERT_TRUE(state.sharing().isSharing());
    const ShareQueue queue = state.sharing().shareQueue();

    // shareSelection without a destination would let b.txt wait during a run. The agent's share
    // refuses instead, and the queue must be the same as before.
    const StepResult<QString> busy = share({file(u"b.txt"_s)});
    ASSERT_TRUE(busy.failure());
    EXPECT_EQ(*busy.failure(), u"The share shelf is still sending something — try again when it's done."_s);
    EXPECT_EQ(state.sharing().shareQueue(), queue);

    // The cancel clears isSharing at once, so the next refusal comes from the empty list and not
    // from a busy shelf.
    state.sharing().cancelShare();
    const StepResult<QString> none = share({});
    ASSERT_TRUE(none.failure());
    EXPECT_EQ(*none.failure(), u"Nothing to send — the files aren't there any more."_s);
    EXPECT_FALSE(state.sharing().isSharing());
}

TEST_F(AgentShare, AStateThatIsGoneIsNotKeptAliveAndRefuses)
{
    auto gone = std::make_unique<AppState>(clock);
    // Taken while the state still exists and used again after it is destroyed. The lookup must
    // then come up empty, and share() has to answer with a refusal instead of reaching into the
    // old state.
    const Agent::ShelfLookup shelf = Agent::shelfOf(*gone);
    ASSERT_TRUE(shelf());
    gone.reset();
    const StepResult<QString> answer = runTask(Agent::share({file(u"a.mov"_s)}, std::nullopt, shelf));
    ASSERT_TRUE(answer.failure());
    EXPECT_EQ(*answer.failure(), u"Sharing isn't available here."_s);
}
