/*
 * Checks sending a file through rclone and getting a share link for it. One fixture uses the real
 * tool against a WebDAV server of the test's own; another puts a script in rclone's place that
 * records its arguments and gives prepared answers, which pins down command lines and failure
 * messages. An upload looks for a free name, runs copyto, then link, and reports ShareStep values
 * on the way. Further tests call the text functions directly and check how streamed output is cut
 * into lines.
 */
#include "remote/rclone/RcloneOutput.h"
#include "remote/rclone/RcloneShareError.h"
#include "remote/rclone/RcloneStreaming.h"
#include "remote/rclone/RcloneUpload.h"
#include "remote/sharing/ShareError.h"
#include "support/TempHome.h"
#include "support/WebDavServer.h"

#include "core/jobs/CancelFlag.h"
#include "platform/files/NativePath.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using Rclone::Remote;

QString script(const TempFolder& folder, const QString& name, const QByteArray& body)
{
    const QString path = folder.file(name, "#!/bin/sh\n" + body);
    // Adds the owner's execute bit to the bits already there; without it the script could not be
    // started in rclone's place.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

// A file that cannot be opened reads as empty text, so a missing file shows up as a failed
// comparison with its expected content.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Catches the rclone share error alone. An exception of another type leaves this function and
// fails the test on its own.
Rclone::ShareError::Kind kindOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Rclone::ShareError& error) {
        return error.kind();
    }
    // Reached when the call did not throw. The failure is recorded here, and the value returned
    // next merely satisfies the return type.
    ADD_FAILURE() << "no rclone share error";
    return Rclone::ShareError::Kind::signInCancelled;
}

// Debian's rclone sending to a WebDAV share that `rclone serve webdav`
// keeps on 127.0.0.1, its password only in the test's own configuration.
class RcloneUploadTest : public TempHomeTest {
protected:
    // This is done in SetUp and not in a constructor because a skip or a fatal assertion here has
    // to keep the test body from running. The server must be up before the configuration is
    // written, since its port goes into the url line.
    void SetUp() override
    {
        served = temp.folder(u"served"_s);
        server.emplace(served, u"ann"_s, u"s3cret pass"_s);
        if (!server->start())
            GTEST_SKIP() << "rclone serve webdav did not start";
        // rclone expects the pass value of a configuration in its obscured form. With "-" the
        // obscure command reads the password from standard input, which also keeps it off the
        // command line.
        QProcess obscure;
        obscure.start(u"/usr/bin/rclone"_s, {u"obscure"_s, u"-"_s});
        obscure.write("s3cret pass\n");
        // Ends the tool's input, so it does not wait for more.
        obscure.closeWriteChannel();
        ASSERT_TRUE(obscure.waitForFinished(10000));
        // The output ends with a line feed, which is trimmed because the value is placed inside a
        // line of the configuration.
        const QByteArray pass = obscure.readAllStandardOutput().trimmed();
        config = temp.file(u"rclone.conf"_s, "[webdav]\ntype = webdav\nurl = http://127.0.0.1:"
                                                 + QByteArray::number(server->port())
                                                 + "/\nvendor = other\nuser = ann\npass = " + pass + "\n");
        qputenv("RCLONE_CONFIG", config.toLocal8Bit());
    }
    // GoogleTest calls this after a skipped or failed SetUp too; unsetting a variable that was
    // never set does no harm.
    void TearDown() override { qunsetenv("RCLONE_CONFIG"); }

    QString served;
    // Optional because the server needs the folder that SetUp makes first.
    std::optional<WebDavServer> server;
    QString config;
    QList<ShareStep> steps;
};

TEST_F(RcloneUploadTest, AFileGoesUnderAFreeNameAndAStorageWithoutLinksSaysWhereItIs)
{
    // The name is already taken on the share, so the upload has to move on to "report 2.pdf" and
    // leave this content alone.
    temp.file(u"served/Shared/report.pdf"_s, "theirs");
    const QUrl file = fileURL(temp.file(u"local/report.pdf"_s, "mine"));
    const QUrl tool = fileURL(u"/usr/bin/rclone"_s);
    EXPECT_EQ(Rclone::remotes(tool), (QList<Remote>{{u"webdav"_s, u"webdav"_s}}));
    // Asked of the real tool with a cancel check that always says no. The taken name and the one
    // still free must give different answers, as the choice of name rests on this.
    EXPECT_TRUE(Rclone::exists(u"webdav:Shared/report.pdf"_s, tool, [] { return false; }));
    EXPECT_FALSE(Rclone::exists(u"webdav:Shared/report 2.pdf"_s, tool, [] { return false; }));
    try {
        // By position: file, tool, remote name, storage type, folder, cancel flag and step
        // callback. The folder is given as "/Shared/ " to show that outer slashes and blanks are
        // cut, giving webdav:Shared/.
        Rclone::upload({file, tool, u"webdav"_s, u"webdav"_s, u"/Shared/ "_s, {},
                        [&](const ShareStep& step) { steps.append(step); }});
        FAIL() << "WebDAV made a link";
    } catch (const Rclone::ShareError& error) {
        // The file has already arrived when the link fails, so the error has its own kind and its
        // message names the place. Otherwise the user might send the file again.
        EXPECT_EQ(error.kind(), Rclone::ShareError::Kind::noLink);
        EXPECT_TRUE(error.message().startsWith(u"Uploaded to webdav:Shared/report 2.pdf, but rclone made no share "
                                               u"link: "_s))
            << qPrintable(error.message());
    }
    EXPECT_EQ(readAll(served + u"/Shared/report.pdf"_s), u"theirs"_s);
    EXPECT_EQ(readAll(served + u"/Shared/report 2.pdf"_s), u"mine"_s);
    // Guards the first and last element read below.
    ASSERT_GE(steps.size(), 2);
    // The 4 bytes are the content "mine". The fraction starts at 0.0 and reaches 1.0 with the link
    // step, which carries no size.
    EXPECT_EQ(steps.first(), (ShareStep{u"Uploading 4 B to webdav…"_s, 0.0, false, 4}));
    EXPECT_EQ(steps.last(), (ShareStep{u"Making a link…"_s, 1.0, false, std::nullopt}));
    EXPECT_FALSE(readAll(config).contains(u"s3cret"_s)) << "the password is kept obscured";
}

TEST_F(RcloneUploadTest, AFolderSettingThatLeavesItsPlaceIsRefusedBeforeRcloneRuns)
{
    const QUrl file = fileURL(temp.file(u"local/a.txt"_s, "a"));
    // A parent segment, a dot segment and an empty segment are each refused as an upload failure
    // instead of being tidied into some other path.
    for (const QString& folder : {u"../outside"_s, u"Shared/./x"_s, u"a//b"_s}) {
        EXPECT_EQ(kindOf([&] {
                      Rclone::upload({file, fileURL(u"/usr/bin/rclone"_s), u"webdav"_s, u"webdav"_s, folder, {}, {}});
                  }),
                  Rclone::ShareError::Kind::uploadFailed)
            << qPrintable(folder);
    }
    // This is where "../outside" would lead from the served folder. Together with the empty served
    // folder it shows that nothing was written in either place.
    EXPECT_FALSE(QFile::exists(temp / u"outside"_s));
    EXPECT_EQ(QDir(served).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A stand-in rclone that writes its arguments to args.txt, one per line,
// and answers each subcommand as the test says.
class RcloneLinkTest : public TempHomeTest {
protected:
    // Arguments are appended because one upload starts the tool several times. The answer of
    // status 3 to lsf makes a name count as free, so clip.mov keeps its name. Both parameters are
    // pasted into a case branch as shell code and may span several lines.
    QUrl fake(const QByteArray& copyto, const QByteArray& link = "echo https://x.test/l")
    {
        return fileURL(script(temp, u"tools/rclone"_s,
                              "printf '%s\\n' \"$@\" >> " + QFile::encodeName(temp / u"args.txt"_s)
                                  + "\ncase \"$1\" in\n lsf) exit 3 ;;\n copyto) " + copyto + " ;;\n link) " + link
                                  + " ;;\nesac\n"));
    }
    // Holds the arguments of all runs so far in one list. Tests therefore find a subcommand by its
    // word and read on from there.
    QStringList arguments() const { return readAll(temp / u"args.txt"_s).split(u'\n', Qt::SkipEmptyParts); }

    QString upload(const QUrl& tool, const QString& type, const QString& folder = u"Transfers"_s)
    {
        return Rclone::upload({file, tool, u"cloud"_s, type, folder, cancel,
                               [this](const ShareStep& step) { steps.append(step); }});
    }

    // Initialised after the base class, so the temporary folder already exists. The 2000 bytes
    // appear as "2 KB" in the step text.
    QUrl file = fileURL(temp.file(u"local/clip.mov"_s, QByteArray(2000, 'm')));
    // Shared with the upload, so a step callback can set it while the upload is running.
    std::shared_ptr<CancelFlag> cancel = std::make_shared<CancelFlag>();
    QList<ShareStep> steps;
};

TEST_F(RcloneLinkTest, StatisticsBecomeStepsBelowOneAndTheLastAddressIsTheLink)
{
    // The line with 27% gives 0.27, while the checks line has a percentage but no " / " and gives
    // no step. The 100% line is held at 0.99, because 1.0 is kept for the link step. Of the link
    // output the last line with an https address wins, trimmed, although "done" follows it.
    const QUrl tool = fake("echo '1 KiB / 2 KiB, 27%, 1 KiB/s, ETA 1s'\necho 'Checks: 45% done'\n"
                           "echo '2 KiB / 2 KiB, 100%, 1 KiB/s, ETA 0s'",
                           "echo 'NOTICE: made'\necho '  http://old.test/a  '\necho ' https://x.test/share?id=1 '\n"
                           "echo 'done'");
    EXPECT_EQ(upload(tool, u"dropbox"_s), u"https://x.test/share?id=1"_s);
    QList<std::optional<double>> fractions;
    for (const ShareStep& step : steps)
        fractions.append(step.fraction);
    EXPECT_EQ(fractions, (QList<std::optional<double>>{0.0, 0.27, 0.99, 1.0}));
    EXPECT_EQ(steps[1].text, u"Uploading 2 KB to cloud…"_s);
    const QStringList args = arguments();
    const qsizetype copyAt = args.indexOf(u"copyto"_s);
    ASSERT_GE(copyAt, 0);
    // Nine entries cover the eight of the copyto call and the first of the next one, so an
    // additional option or a run in between would be noticed.
    EXPECT_EQ(args.mid(copyAt, 9),
              (QStringList{u"copyto"_s, localPath(file), u"cloud:Transfers/clip.mov"_s, u"--stats"_s, u"1s"_s,
                           u"--stats-one-line"_s, u"--stats-log-level"_s, u"NOTICE"_s, u"link"_s}));
    // Reads to the end of the record, so the link call has the path as its one argument and
    // nothing runs after it.
    EXPECT_EQ(args.mid(copyAt + 8), (QStringList{u"link"_s, u"cloud:Transfers/clip.mov"_s}))
        << "no expiry outside S3";
}

TEST_F(RcloneLinkTest, OnlyS3LinksExpire)
{
    EXPECT_EQ(upload(fake("exit 0"), u"s3"_s, u"bucket/shared"_s), u"https://x.test/l"_s);
    const QStringList args = arguments();
    // For S3 the lifetime stands between the subcommand and the path. The first part of the folder
    // is the bucket and stays in the path unchanged.
    EXPECT_EQ(args.mid(args.indexOf(u"link"_s)),
              (QStringList{u"link"_s, u"--expire"_s, u"7d"_s, u"cloud:bucket/shared/clip.mov"_s}));
}

TEST_F(RcloneLinkTest, FailuresGiveTheTellingLineOrRcloneFailed)
{
    struct Case {
        QByteArray copyto;
        QByteArray link;
        QString message;
    };
    // A failed copy without output falls back to "rclone failed". In the second case "later" is
    // the last line, but the error line before it is more telling and is used without its log
    // prefix. The link run fails in two ways: status 0 without an address, where the printed text
    // is not quoted, and status 2, where the line from standard error is.
    const QList<Case> cases{
        {"exit 1", "exit 0", u"Upload failed: rclone failed"_s},
        {"echo '2024/05/02 10:11:12 ERROR : clip.mov: Failed to copy: permission denied'\necho 'later'\nexit 1",
         "exit 0", u"Upload failed: clip.mov: Failed to copy: permission denied"_s},
        {"exit 0", "echo 'no address here'", u"Uploaded to cloud:Transfers/clip.mov, but rclone made no share link: "
                                              u"rclone failed"_s},
        {"exit 0", "echo 'Error: link not supported' >&2\nexit 2",
         u"Uploaded to cloud:Transfers/clip.mov, but rclone made no share link: Error: link not supported"_s},
    };
    for (const Case& each : cases) {
        try {
            upload(fake(each.copyto, each.link), u"onedrive"_s);
            ADD_FAILURE() << "no failure for " << each.copyto.constData();
        } catch (const Rclone::ShareError& error) {
            EXPECT_EQ(error.message(), each.message);
        }
    }
}

TEST_F(RcloneLinkTest, ACancelStopsTheUploadPromptlyAndEndsAsStopped)
{
    // With exec the sleep takes the place of the shell, so ending the tool's process ends the
    // sleep as well. As a child of the shell it could live on and hold the output open.
    const QUrl tool = fake("echo '1 KiB / 2 KiB, 50%'\nexec sleep 30");
    steps.clear();
    const auto started = std::chrono::steady_clock::now();
    try {
        // The cancel is given from inside the step callback, once the 50% line has arrived as 0.5,
        // and so surely in the middle of the copy. The empty folder setting means the top of the
        // remote.
        Rclone::upload({file, tool, u"cloud"_s, u"dropbox"_s, {}, cancel, [this](const ShareStep& step) {
                            if (step.fraction == 0.5)
                                cancel->cancel();
                        }});
        FAIL() << "a cancelled upload made a link";
    } catch (const ShareService::ShareError& error) {
        // A cancel comes as the general sharing error and not as an rclone error, so callers can
        // tell a stop from a failure.
        EXPECT_EQ(error.kind(), ShareService::ShareError::Kind::cancelled);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // After a stop the link command must not run, or a file that was only partly sent could be
    // shared.
    EXPECT_FALSE(arguments().contains(u"link"_s));
}

TEST_F(RcloneLinkTest, AFreeNameIsProbedAtMostFiftyTimes)
{
    // Everything exists: 50 probes, then the next name unprobed.
    const QUrl tool = fileURL(script(temp, u"tools/rclone"_s,
                                     "printf '%s\\n' \"$2\" >> " + QFile::encodeName(temp / u"args.txt"_s)
                                         + "\necho x\n"));
    // The probes cover report.pdf and "report 2.pdf" to "report 50.pdf", which makes 50. The
    // script records its second argument, the path, so the record has one line per probe.
    EXPECT_EQ(Rclone::freeName(u"report.pdf"_s, tool, u"r"_s, {}, [] { return false; }), u"report 51.pdf"_s);
    const QStringList probed = arguments();
    EXPECT_EQ(probed.size(), 50);
    EXPECT_EQ(probed.value(0), u"r:report.pdf"_s);
    EXPECT_EQ(probed.value(1), u"r:report 2.pdf"_s);
}

TEST(RcloneLink, AccountsPathsProgressAndLinksAreReadAsTheStorageMeansThem)
{
    // Two accounts of one type make the choice visible: the saved name wins, and without one the
    // first in the list is taken.
    const QList<Remote> remotes{{u"a"_s, u"onedrive"_s}, {u"b"_s, u"onedrive"_s}, {u"s"_s, u"s3"_s}};
    EXPECT_EQ(Rclone::remote(remotes, u"onedrive"_s, u"b"_s, u"OneDrive"_s).name, u"b"_s);
    EXPECT_EQ(Rclone::remote(remotes, u"onedrive"_s, {}, u"OneDrive"_s).name, u"a"_s);
    try {
        // A saved account that is gone is an error although "a" could serve, because the file
        // would otherwise go to an account the user did not pick.
        Rclone::remote(remotes, u"onedrive"_s, u"c"_s, u"OneDrive / SharePoint"_s);
        ADD_FAILURE() << "a gone account was used";
    } catch (const Rclone::ShareError& error) {
        EXPECT_EQ(error.message(), u"The OneDrive / SharePoint account “c” is no longer in rclone, so nothing was "
                                   u"uploaded. Pick an account in Settings › Share Shelf."_s);
    }
    try {
        // No remote has this type, so the advice is to set one up, and the saved name plays no
        // part in the message.
        Rclone::remote(remotes, u"dropbox"_s, u"c"_s, u"Dropbox"_s);
        ADD_FAILURE() << "a storage without accounts was used";
    } catch (const Rclone::ShareError& error) {
        EXPECT_EQ(error.message(), u"No Dropbox account in rclone yet. In Terminal: rclone config"_s);
    }

    // "/ /" is nothing but slashes and blanks, so it counts as no folder. S3 then has no bucket to
    // write to and refuses, while WebDAV can use its top level, which gives "w:a.txt" below.
    EXPECT_EQ(kindOf([] { Rclone::requireBucket(u"s3"_s, u"/ /"_s); }), Rclone::ShareError::Kind::needsBucket);
    EXPECT_NO_THROW(Rclone::requireBucket(u"webdav"_s, u"/ /"_s));
    EXPECT_EQ(Rclone::remotePath(u"w"_s, u"/ /"_s, u"a.txt"_s), u"w:a.txt"_s);
    EXPECT_EQ(Rclone::remotePath(u"s"_s, u" my-bucket/transfers/ "_s, u"a.txt"_s), u"s:my-bucket/transfers/a.txt"_s);

    // A progress line needs both " / " and a percentage, so "Checks: 45% done" does not count,
    // while a count of files such as "3 / 10, 30%" does.
    const QList<std::pair<QString, std::optional<double>>> lines{
        {u"12.3 MiB / 45.6 MiB, 27%, 1.2 MiB/s, ETA 27s"_s, 0.27},
        {u"Transferred: 3 / 10, 30%"_s, 0.3},
        {u"Checks: 45% done"_s, std::nullopt},
        {u"a / b, no percentage"_s, std::nullopt},
        {u"x / y, 100%"_s, 1.0},
    };
    // The doubles are compared exactly. That holds when the percentage is divided by 100, since 27
    // / 100.0 and the literal 0.27 round to the same value.
    for (const auto& [line, fraction] : lines)
        EXPECT_EQ(Rclone::progress(line), fraction) << qPrintable(line);
    // Surrounding blanks and tabs are cut, and the later of the two https lines is returned.
    EXPECT_EQ(Rclone::shareLink(u"\n https://a.test/1\nnotice\n\thttps://b.test/2 \n\n"_s), u"https://b.test/2"_s);
    EXPECT_EQ(Rclone::shareLink(u"ftp://a.test\nnothing"_s), std::nullopt);
}

TEST(RcloneLink, NoToolSaysHowToInstallItHere)
{
    TempFolder empty;
    try {
        // The list given here replaces the usual search folders, so an rclone installed on the
        // machine is not found.
        Rclone::requireTool({empty.path()});
        FAIL() << "a tool was found in an empty folder";
    } catch (const Rclone::ShareError& error) {
        EXPECT_EQ(error.kind(), Rclone::ShareError::Kind::noTool);
        EXPECT_EQ(error.message(), u"rclone is not installed. In Terminal: sudo apt install rclone"_s);
    }
}

// Runs a script body and keeps what the callback saw apart from what the call returned, since the
// two may differ.
class SplitLine : public TempHomeTest {
protected:
    struct Run {
        QStringList streamed;
        Rclone::Streamed result;
    };
    Run run(const QByteArray& body)
    {
        Run run;
        // The callback writes into the local result by reference, which works because lines are
        // delivered before runStreaming returns.
        run.result = Rclone::runStreaming(fileURL(script(temp, u"printing"_s, body)), {},
                                          {std::nullopt, {}, [&](const QString& line) { run.streamed << line; }});
        return run;
    }
};

TEST_F(SplitLine, CarriageReturnsAndLineFeedsEndLinesAndOnlyTheLastFortyStay)
{
    struct Case {
        QByteArray body;
        QStringList lines;
    };
    // The doubled backslashes leave the escapes for the shell's printf. A carriage return followed
    // by a line feed ends one line, not two, so no empty line stands between x and y.
    const QList<Case> cases{
        {"printf 'a\\rb\\n'", {u"a"_s, u"b"_s}},
        {"printf 'x\\r\\ny\\n'", {u"x"_s, u"y"_s}},
        {"exit 0", {}},
    };
    for (const Case& each : cases) {
        const Run done = run(each.body);
        EXPECT_EQ(done.streamed, each.lines) << each.body.constData();
        EXPECT_EQ(done.result.lines, each.lines) << each.body.constData();
    }
    // All 100 lines are streamed, but only 61 to 100 are returned. A caller that needs the earlier
    // ones has to collect them in its callback.
    const Run hundred = run("i=1; while [ $i -le 100 ]; do echo $i; i=$((i+1)); done");
    QStringList last;
    for (int line = 61; line <= 100; ++line)
        last.append(QString::number(line));
    EXPECT_EQ(hundred.result.lines, last);
    EXPECT_EQ(hundred.streamed.size(), 100);
}

TEST_F(SplitLine, ALineWrittenInTwoPiecesArrivesWholeAndAnUnendedLastLineIsKeptNotStreamed)
{
    // The first piece has no line end and is held back until the rest arrives; the doubled percent
    // sign prints as one. "last words" never gets its line end, so the callback does not see it,
    // but it is added to the returned lines when the output closes.
    const Run done = run("printf '12 MiB / 45 Mi'\nsleep 0.3\nprintf 'B, 27%%\\n'\nprintf 'last words'");
    EXPECT_EQ(done.streamed, QStringList{u"12 MiB / 45 MiB, 27%"_s});
    EXPECT_EQ(done.result.lines, (QStringList{u"12 MiB / 45 MiB, 27%"_s, u"last words"_s}));
}

} // namespace
} // namespace tarnwick::test
