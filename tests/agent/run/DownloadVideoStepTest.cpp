/*
 * Runs the video download step against a shell script in place of yt-dlp and checks file names,
 * journal, report lines, progress texts and cleanup. SetUp makes a real clip and passes its path
 * and a scratch folder to the script through CLIP and FAKE_DIR; the link in the step then picks
 * the script's branch. A case that needs the script calls installFakeYtDlp before run(). Two cases
 * without the fixture check the helpers that read a quality and word the progress line.
 */
#include "agent/run/VideoRunFixture.h"
#include "agent/run/VideoSteps.h"
#include "media/download/InstallHints.h"
#include "platform/store/AppFolders.h"
#include "support/FileContents.h"
#include "support/PollUntil.h"
#include "support/ScopedEnvironment.h"
#include "support/VideoClips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <signal.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::Agent {
namespace {

using VideoDownload::Progress;
using VideoDownload::Quality;

// A stand-in for yt-dlp that behaves by its link: "…/unsupported" fails
// as yt-dlp does on a site it does not know, "…/hang" waits until it is
// ended (its process id written to $FAKE_DIR), "…/nofile" ends well
// without a file; any other link is saved as "clip.mp4", a copy of $CLIP,
// after two progress lines, and written to $FAKE_DIR/link.
constexpr const char* kFakeYtDlp = R"(#!/bin/sh
out=""; link=""
while [ $# -gt 0 ]; do
    case "$1" in
        -o) out="$2"; shift 2 ;;
        --) link="$2"; break ;;
        *) shift ;;
    esac
done
dir=$(dirname "$out")
case "$link" in
    *unsupported*) echo "[generic] Extracting URL: $link"; echo "ERROR: Unsupported URL: $link" >&2; exit 1 ;;
    *hang*) echo $$ > "$FAKE_DIR/yt-dlp.pid"; echo "[download]  42.0% of ~ 10.00MiB at 1.00MiB/s ETA 00:05"; exec sleep 600 ;;
    *nofile*) echo "[download] 100% of 0.00MiB"; exit 0 ;;
esac
echo "[download] Destination: $dir/clip.mp4"
echo "[download]  42.0% of 10.00MiB at  1.00MiB/s ETA 00:05"
sleep 1
echo "[download] 100% of 10.00MiB"
printf '%s' "$link" > "$FAKE_DIR/link"
cp "$CLIP" "$dir/clip.mp4"
)";

class DownloadVideoStepTest : public test::VideoRunTest {
protected:
    void SetUp() override
    {
        // The script inherits this variable and leaves the link or its process id in that folder,
        // where the cases read them.
        environment.set("FAKE_DIR", QFile::encodeName(temp.folder(u"fake"_s)));
        // A clip that plays, with picture and sound, so no note follows the line.
        const QString clip = temp.folder(u"fake"_s) + u"/clip.mp4"_s;
        test::makeClip(clip, {.sound = true});
        environment.set("CLIP", QFile::encodeName(clip));
    }

    // Returns void because ASSERT_TRUE can only leave a void function. A failure there ends this
    // helper, not the case that called it.
    void installFakeYtDlp() const
    {
        const QString folder = AppFolders::applicationData() + u"/bin"_s;
        QDir().mkpath(folder);
        QFile program(folder + u"/yt-dlp"_s);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(kFakeYtDlp);
        program.close();
        // Without the execute bit for the owner the script could not be started.
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The link travels in the step's options, the folder in the preview. The creates flag says
    // that the plan expects to make the folder; the folder may be there all the same, as in the
    // case of the taken name.
    Preview download(const QString& link, const QString& destination, bool creates = true) const
    {
        Preview made = preview(Tool::downloadVideo, Source::none);
        made.step.options.link = link;
        made.destination = url(destination);
        made.createsDestination = creates;
        return made;
    }

    // The work folders of the downloads, none of which may stay behind.
    QStringList workFoldersLeft() const
    {
        // QDir lists a missing folder as empty, so this also gives an empty list when no download
        // got as far as making one.
        return QDir(AppFolders::caches() + u"/downloads"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // The script writes this file only on the branch that saves a clip, so it shows which link a
    // finished download ran with.
    QByteArray link() const { return test::fileBytes(temp / u"fake/link"_s); }

    test::ScopedEnvironment environment;
};

TEST(DownloadVideoStepHelpersTest, FormatsNameAQualityOnlyByTheirExactRawValue)
{
    // The match is exact and minds capitals. A value other than the three named ones, the empty
    // one included, gives best instead of an error.
    const std::pair<const char*, Quality> cases[] = {
        {"p720", Quality::p720}, {"p1080", Quality::p1080}, {"audio", Quality::audio}, {"best", Quality::best},
        {"720p", Quality::best}, {"1080", Quality::best},   {"", Quality::best},        {"Audio", Quality::best},
    };
    for (const auto& [format, quality] : cases)
        EXPECT_EQ(qualityOfFormat(QString::fromUtf8(format)), quality) << format;
}

TEST(DownloadVideoStepHelpersTest, PercentagesRoundHalfAwayFromZeroAndAnEmptyDetailDropsTheSeparator)
{
    // 0.125 is 12.5%, which becomes 13 here, where rounding half to even would give 12. NaN and
    // infinity have no percentage to show and come out as 0%.
    const std::pair<double, const char*> cases[] = {
        {0.004, "Downloading… 0%"},  {0.005, "Downloading… 1%"},
        {0.125, "Downloading… 13%"}, {0.995, "Downloading… 100%"},
        {std::numeric_limits<double>::quiet_NaN(), "Downloading… 0%"},
        {std::numeric_limits<double>::infinity(), "Downloading… 0%"},
    };
    for (const auto& [fraction, line] : cases)
        EXPECT_EQ(downloadProgressLine({fraction, {}}), QString::fromUtf8(line)) << fraction;
    EXPECT_EQ(downloadProgressLine({0, u"Starting…"_s}), u"Downloading… 0% · Starting…"_s);
}

TEST_F(DownloadVideoStepTest, AFinishedDownloadIsJournalledWithItsNewFolderAndIsAllThatIsHandedOn)
{
    installFakeYtDlp();
    temp.file(u"old.png"_s);
    // The first step's old.png must not be carried along: the last step gets the downloaded clip
    // alone, hence one selected item and a result of one file.
    const Report report = run({preview(Tool::select, Source::selection, {url(u"old.png"_s)}),
                               download(u"https://example.com/watch?v=1"_s, u"Videos/New"_s), selectPrevious()});
    const QUrl file = url(u"Videos/New/clip.mp4"_s);
    EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join(u'\n').toStdString();
    EXPECT_EQ(report.journal, (Journal{Entry::createdFolder(url(u"Videos/New"_s)), Entry::copied(file)}));
    // mid(1, 2) passes over the first select step's own line.
    EXPECT_EQ(report.lines.mid(1, 2),
              (QStringList{u"Downloaded “clip.mp4” into “New”"_s, u"Selected 1 item"_s}));
    EXPECT_EQ(report.result, QList<QUrl>{file});
    EXPECT_EQ(link(), "https://example.com/watch?v=1");
    EXPECT_EQ(test::fileBytes(file.toLocalFile()), test::fileBytes(temp / u"fake/clip.mp4"_s));
    // The first poll shows the start, a later one the first stream's share.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first(), u"Downloading… 0% · Starting…"_s);
    // The script's 42.0% is that of the video stream, which is only a part of the download, so the
    // whole stands at 36%. The double space before the speed is reduced to one. The script sleeps
    // for a second after printing this line, which gives the polling time to see it.
    EXPECT_TRUE(progress.contains(u"Downloading… 36% · Video: 42.0% of 10.00MiB at 1.00MiB/s ETA 00:05"_s))
        << progress.join(u'\n').toStdString();
    EXPECT_TRUE(workFoldersLeft().isEmpty());
}

TEST_F(DownloadVideoStepTest, ALinkThatLooksLikeAnOptionIsRefusedBeforeYtDlpRuns)
{
    installFakeYtDlp();
    const Report report = run({download(u"--exec=touch pwned"_s, u"Videos"_s)});
    EXPECT_EQ(report.failures,
              QStringList{u"A link to download starts with http:// or https:// and names a site."_s});
    // This link matches none of the script's special branches, so a run of the script would have
    // gone on to its end and written this file.
    EXPECT_FALSE(QFileInfo::exists(temp / u"fake/link"_s));
    EXPECT_TRUE(QDir(temp / u"Videos"_s).isEmpty());
}

TEST_F(DownloadVideoStepTest, ATakenNameIsNumberedAndNeverReplaced)
{
    installFakeYtDlp();
    temp.file(u"Videos/clip.mp4"_s, "mine");
    // The preview says that the folder is to be made although Videos is already there; the journal
    // follows what was really made.
    const Report report = run({download(u"https://example.com/v"_s, u"Videos"_s)});
    // Made by an earlier step of the plan: no second createdFolder entry.
    EXPECT_EQ(report.journal, Journal{Entry::copied(url(u"Videos/clip 2.mp4"_s))});
    EXPECT_EQ(report.lines, QStringList{u"Downloaded “clip 2.mp4” into “Videos”"_s});
    EXPECT_EQ(test::fileBytes(temp / u"Videos/clip.mp4"_s), "mine");
}

TEST_F(DownloadVideoStepTest, ADestinationThatIsAFileStopsTheStepBeforeAnyDownload)
{
    installFakeYtDlp();
    temp.file(u"old.png"_s);
    temp.file(u"x"_s, "a file");
    const Report report = run({preview(Tool::select, Source::selection, {url(u"old.png"_s)}),
                               download(u"https://example.com/v"_s, u"x"_s), selectPrevious()});
    ASSERT_EQ(report.failures.size(), 1);
    // The wording of the reason after the colon is left open; the size check below only makes sure
    // that there is one.
    EXPECT_TRUE(report.failures[0].startsWith(u"Couldn't create “x”: "_s)) << report.failures[0].toStdString();
    EXPECT_GT(report.failures[0].size(), QString(u"Couldn't create “x”: "_s).size());
    EXPECT_TRUE(report.journal.isEmpty());
    EXPECT_TRUE(progress.isEmpty());
    // The result stays the select's; the next step is handed nothing.
    EXPECT_EQ(report.lines, (QStringList{u"Selected 1 item"_s, u"Selected 0 items"_s}));
}

TEST_F(DownloadVideoStepTest, AGoneYtDlpEndsWithItsMessageAndNoProgress)
{
    const QByteArray savedPath = qgetenv("PATH");
    // The script is not installed in this case, and PATH leads to an empty folder, so a yt-dlp on
    // the machine is not found there either. PATH is put back right after the run, before the
    // checks.
    qputenv("PATH", QFile::encodeName(temp.folder(u"empty"_s)));
    const Report report = run({download(u"https://example.com/v"_s, u"Videos"_s)});
    qputenv("PATH", savedPath);
    EXPECT_EQ(report.failures, QStringList{VideoDownload::notInstalledMessage()});
    // The sentence is spelled out too, since the comparison with notInstalledMessage() would pass
    // whatever that function returned.
    EXPECT_EQ(report.failures[0], u"yt-dlp is not installed. In Terminal: sudo apt install yt-dlp ffmpeg"_s);
    EXPECT_TRUE(progress.isEmpty());
    // The folder the step made stays journalled.
    EXPECT_EQ(report.journal, Journal{Entry::createdFolder(url(u"Videos"_s))});
}

TEST_F(DownloadVideoStepTest, FailedDownloadsGiveTheDownloadersSentenceAndLeaveNothingBehind)
{
    installFakeYtDlp();
    // The first link ends with status 1 and an error line, which is turned into a plain sentence.
    // The second ends with status 0, so a good exit status alone does not make a download succeed.
    const std::pair<const char*, const char*> cases[] = {
        {"https://example.com/unsupported", "yt-dlp doesn't know this site or kind of link."},
        {"https://example.com/nofile", "yt-dlp finished, but no file appeared."},
    };
    temp.folder(u"Videos"_s);
    for (const auto& [link, failure] : cases) {
        // The folder exists and the preview says so, which is why the journal has to stay empty.
        const Report report = run({download(QString::fromUtf8(link), u"Videos"_s, false), selectPrevious()});
        EXPECT_EQ(report.failures, QStringList{QString::fromUtf8(failure)});
        // After a failed download the next step still runs, with nothing handed to it.
        EXPECT_EQ(report.lines, QStringList{u"Selected 0 items"_s});
        EXPECT_TRUE(report.journal.isEmpty());
        EXPECT_TRUE(QDir(temp / u"Videos"_s).isEmpty());
        EXPECT_TRUE(workFoldersLeft().isEmpty());
    }
}

TEST_F(DownloadVideoStepTest, StoppingTheRunEndsYtDlpAndKeepsTheMadeFolderJournalled)
{
    installFakeYtDlp();
    // "Video:" appears only once the script's own output has been read, so the cancel comes while
    // the program is running. The script writes its process id before it prints that line, so the
    // id is there to be read below.
    onProgress = [this](const QString& text) {
        if (text.contains(u"Video:"_s))
            cancel->cancel();
    };
    const Report report = run({download(u"https://example.com/hang"_s, u"Videos"_s), selectPrevious()});
    EXPECT_EQ(report.failures, QStringList{u"The download stopped."_s});
    // Unlike a failure, a stop keeps the second step from running, so no "Selected 0 items"
    // follows.
    EXPECT_EQ(report.lines, QStringList{u"Stopped during step 1 of 2."_s});
    EXPECT_EQ(report.journal, Journal{Entry::createdFolder(url(u"Videos"_s))});
    EXPECT_TRUE(QDir(temp / u"Videos"_s).isEmpty());

    const pid_t program = test::fileBytes(temp / u"fake/yt-dlp.pid"_s).trimmed().toInt();
    // toInt() gives 0 for text that is no number, and kill(0, 0) would ask about the test's own
    // process group instead.
    ASSERT_GT(program, 0);
    // Signal 0 delivers nothing and only asks whether the process exists. The script became sleep
    // through exec, so the id is that of the sleep itself. The end of the process and the cleanup
    // each get up to ten seconds after run() has returned.
    EXPECT_TRUE(test::pollUntil([&] { return ::kill(program, 0) != 0; }, 10s));
    EXPECT_TRUE(test::pollUntil([&] { return workFoldersLeft().isEmpty(); }, 10s));
}

} // namespace
} // namespace tarnwick::Agent
