/*
 * Runs the downloader against a shell script that plays yt-dlp, so processes, work folders and
 * delivered files are real but no network is needed. A start() launches the script, and the last
 * part of the link picks what it does. The script leaves its arguments and process id in $FAKE_DIR
 * and its files in the work folder; the tests then compare the downloader's state with what lies
 * in the cache and in Videos. The script gets its paths from the environment, so these must be set
 * before a start. The end of a run reaches the downloader through the event loop, which a test has
 * to turn to see it.
 */
#include "media/download/VideoDownloader.h"

#include "media/download/DownloadClips.h"
#include "media/download/InstallHints.h"
#include "media/download/MediaTracks.h"
#include "platform/files/NativePath.h"
#include "platform/process/LoginShellPath.h"
#include "platform/store/AppFolders.h"
#include "support/EventLoop.h"
#include "support/FileContents.h"
#include "support/PollUntil.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

using VideoDownload::Quality;

// A stand-in for yt-dlp, first on the tool path of the test. It writes its
// arguments, one a line, to $FAKE_DIR/arguments and its process id to
// $FAKE_DIR/yt-dlp.pid, then does what the link's path says, in the work
// folder it is started in, with the streams of $CLIPS.
constexpr const char* kFakeYtDlp = R"(#!/bin/sh
: > "$FAKE_DIR/arguments"
for argument in "$@"; do printf '%s\n' "$argument" >> "$FAKE_DIR/arguments"; done
while [ $# -gt 1 ]; do shift; done
link="$1"
echo $$ > "$FAKE_DIR/yt-dlp.pid"
case "${link#https://example.com/}" in
    hang)
        printf 'half' > clip.mp4.part
        echo "[download]  12.5% of 1.00MiB"
        exec sleep 600 ;;
    split)
        mkdir 137 140
        echo "[download] Destination: 137/Pic.mp4"
        cp "$CLIPS/picture.mp4" 137/Pic.mp4
        echo "[download] Destination: 140/Snd.m4a"
        cp "$CLIPS/sound 60.m4a" 140/Snd.m4a ;;
    both)
        mkdir 18; cp "$CLIPS/both.mp4" "18/Both Streams.mp4" ;;
    sound)
        mkdir 140; cp "$CLIPS/sound 60.m4a" 140/Snd.m4a ;;
    sizes)
        head -c 10000000 /dev/zero > small.mp4
        head -c 30000000 /dev/zero > large.mp4 ;;
    leftovers)
        mkdir sub
        for name in a.mp4.part B.MP4.PART c.ytdl D.YTDL e.f137.mp4.part-Frag12 F.PART-FRAG3.PART g.temp.mp4 \
                    H.TEMP.M4A; do
            printf 'x' > "sub/$name"
        done
        mkdir .hidden; cp "$CLIPS/both.mp4" .hidden/seen.mp4
        printf 'x' > .seen.mp4
        if [ "$UPPER" = 1 ]; then cp "$CLIPS/both.mp4" sub/UPPER.MP4; fi ;;
    signin)
        echo "[youtube] abc: Downloading webpage"
        echo "ERROR: [youtube] abc: Sign in to confirm your age. This video may be inappropriate for some users."
        exit 1 ;;
    lines)
        echo "ERROR: an old error"
        echo "WARNING: No supported JavaScript runtime could be found"
        for line in 1 2 3 4 5; do printf ' \tline %s  \n' $line; done
        exit 1 ;;
    path)
        printf '%s' "$PATH" > "$FAKE_DIR/path"
        exit 1 ;;
    *)
        exit 3 ;;
esac
)";

// Gives a test the script, a folder for its notes, an empty Videos folder as the destination and a
// set of programs without ffmpeg. A test that wants ffmpeg calls withFfmpeg() before it starts a
// download.
class VideoDownloaderTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        const QString path = temp.file(u"bin/yt-dlp"_s, kFakeYtDlp);
        // The script is started as a program, which the system refuses without the execute right.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        programs.ytDlp = QUrl::fromLocalFile(path);
        environment.set("FAKE_DIR", QFile::encodeName(temp.folder(u"fake"_s)));
        environment.set("CLIPS", QFile::encodeName(test::DownloadClips::shared() / QString()));
        destination = QUrl::fromLocalFile(temp.folder(u"Videos"_s));
    }

    QString downloads() const { return AppFolders::caches() + u"/downloads"_s; }
    // A missing downloads folder also lists as empty, so an empty result alone doesn't prove that
    // a work folder was ever made. The test of a dropped run therefore counts one folder first.
    QStringList workFolders() const { return QDir(downloads()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
    // Hidden files are listed too, so a partial copy under a dotted name would show up. The list
    // is sorted by name, and a space sorts before a dot: "Pic 2.mp4" comes before "Pic.mp4".
    QStringList delivered() const { return QDir(temp / u"Videos"_s).entryList(QDir::Files | QDir::Hidden); }
    QStringList arguments() const
    {
        return QString::fromUtf8(test::fileBytes(temp / u"fake/arguments"_s)).split(u'\n', Qt::SkipEmptyParts);
    }
    // Waits for the script to write its id, which happens some time after start() returns. The
    // "hang" case replaces the shell by sleep with exec, which keeps the id, so the number still
    // names the process that has to end. After ten seconds without an id the result is 0, and
    // callers must check for that: kill(0, 0) would ask about the test's own process group.
    pid_t fakeProcess() const
    {
        pid_t process = 0;
        test::pollUntil([&] { return (process = test::fileBytes(temp / u"fake/yt-dlp.pid"_s).trimmed().toInt()) > 0; },
                        10s);
        return process;
    }

    // Starts a download of https://example.com/<what> and waits for its end.
    VideoDownloader::State download(VideoDownloader& downloader, const QString& what, Quality quality,
                                    const std::optional<QString>& browser = std::nullopt, bool mp3 = false)
    {
        downloader.start(u"https://example.com/"_s + what, quality, destination, browser, mp3, programs);
        // spinUntil turns the event loop while it waits, which pollUntil doesn't; without events
        // the downloader would stay in its running state.
        EXPECT_TRUE(test::spinUntil([&] { return !downloader.isRunning(); }));
        return downloader.state();
    }

    // Any other state gives a fixed text, so a comparison with an expected sentence fails readably
    // instead of going through a null pointer.
    static QString failure(const VideoDownloader::State& state)
    {
        const auto* failed = std::get_if<VideoDownloader::Failed>(&state);
        return failed ? failed->message : u"(not failed)"_s;
    }

    // The script never runs ffmpeg and merely finds this path among its arguments. What changes is
    // the set of options and the way the downloader picks its result.
    void withFfmpeg() { programs.ffmpeg = QUrl::fromLocalFile(u"/usr/bin/ffmpeg"_s); }

    test::ScopedEnvironment environment;
    VideoDownloader::Programs programs;
    QUrl destination;
};

TEST_F(VideoDownloaderTest, WithoutYtDlpOrWithoutAWebLinkItFailsAtOnceAndMakesNothing)
{
    VideoDownloader downloader;
    const VideoDownloader::Programs none;
    downloader.start(u"https://example.com/split"_s, Quality::best, destination, std::nullopt, false, none);
    // Read straight after start(), with no event turned: these failures are set within the call
    // itself.
    EXPECT_EQ(failure(downloader.state()), VideoDownload::notInstalledMessage());
    EXPECT_EQ(downloader.progress(), VideoDownload::Progress{});
    // The first link would be an option if it reached yt-dlp's command line, the second has no
    // scheme and the third has one that isn't for the web.
    for (const QString& link : {u"--exec=touch pwned"_s, u"example.com/split"_s, u"ftp://example.com/split"_s}) {
        downloader.start(link, Quality::best, destination, std::nullopt, false, programs);
        EXPECT_EQ(failure(downloader.state()),
                  u"A link to download starts with http:// or https:// and names a site."_s);
    }
    // Gives a script started by mistake the time to leave its arguments file, which the checks
    // below would find.
    test::runEventLoop(100ms);
    EXPECT_FALSE(QFileInfo::exists(downloads()));
    EXPECT_FALSE(QFileInfo::exists(temp / u"fake/arguments"_s));
    EXPECT_TRUE(delivered().isEmpty());
}

TEST_F(VideoDownloaderTest, RunningItFollowsTheProgressAndDroppingItEndsYtDlpAndItsWorkFolder)
{
    auto downloader = std::make_unique<VideoDownloader>();
    downloader->start(u"https://example.com/hang"_s, Quality::audio, destination, std::nullopt, false, programs);
    EXPECT_TRUE(downloader->isRunning());
    EXPECT_EQ(downloader->progress(), (VideoDownload::Progress{0, u"Starting…"_s}));
    ASSERT_TRUE(test::waitForSignal(downloader.get(), &VideoDownloader::progressChanged));
    // The printed 12.5% counts as 0.125 × 0.95 = 0.11875 of the whole run, which stays below the 1
    // that a finished run shows. The "[download]" tag and the blanks after it are gone from the
    // text.
    EXPECT_EQ(downloader->progress(), (VideoDownload::Progress{0.125 * 0.95, u"12.5% of 1.00MiB"_s}));
    ASSERT_EQ(workFolders().size(), 1);

    const pid_t program = fakeProcess();
    ASSERT_GT(program, 0);
    downloader.reset();
    // Signal 0 sends nothing and just asks whether the process exists. A child that has ended but
    // hasn't been waited for still exists, so this also needs the child to be reaped. As pollUntil
    // turns no events, neither this nor the removal of the folder may depend on the main thread's
    // event loop.
    EXPECT_TRUE(test::pollUntil([&] { return ::kill(program, 0) != 0; }, 10s));
    EXPECT_TRUE(test::pollUntil([&] { return workFolders().isEmpty(); }, 10s));
    EXPECT_TRUE(delivered().isEmpty());
}

TEST_F(VideoDownloaderTest, ACancelledRunIsIdleAndItsLateOutputAndExitChangeNothing)
{
    VideoDownloader downloader;
    downloader.start(u"https://example.com/hang"_s, Quality::best, destination, std::nullopt, false, programs);
    ASSERT_TRUE(test::waitForSignal(&downloader, &VideoDownloader::progressChanged));
    // A copy taken before the cancel: cancelling changes the state but leaves the last progress as
    // it was.
    const VideoDownload::Progress seen = downloader.progress();
    downloader.cancel();
    EXPECT_EQ(downloader.state(), VideoDownloader::State(VideoDownloader::Idle{}));
    EXPECT_TRUE(test::pollUntil([&] { return workFolders().isEmpty(); }, 10s));
    // Turns the loop so that output or an exit still queued from the cancelled run gets its chance
    // to do harm before the state is compared again.
    test::runEventLoop(100ms);
    EXPECT_EQ(downloader.state(), VideoDownloader::State(VideoDownloader::Idle{}));
    EXPECT_EQ(downloader.progress(), seen);
}

TEST_F(VideoDownloaderTest, ASecondStartEndsTheFirstChildAndOnlyTheSecondRunIsSeen)
{
    VideoDownloader downloader;
    downloader.start(u"https://example.com/hang"_s, Quality::best, destination, std::nullopt, false, programs);
    const pid_t first = fakeProcess();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(QFile::remove(temp / u"fake/yt-dlp.pid"_s));
    // Started while the first script still sleeps, so this call has to end that run itself before
    // or while it begins its own.
    const VideoDownloader::State state = download(downloader, u"split"_s, Quality::best);
    EXPECT_TRUE(test::pollUntil([&] { return ::kill(first, 0) != 0; }, 10s));
    ASSERT_TRUE(std::holds_alternative<VideoDownloader::Done>(state)) << failure(state).toStdString();
    // Leaves time for late events of the first run; they must not replace the second run's result.
    test::runEventLoop(200ms);
    EXPECT_EQ(downloader.state(), state);
    EXPECT_EQ(delivered(), QStringList{u"Pic.mp4"_s});
    EXPECT_TRUE(workFolders().isEmpty());
}

TEST_F(VideoDownloaderTest, ItAsksForTheFormatsAndTheSignInGivenWithTheLinkLast)
{
    VideoDownloader downloader;
    withFfmpeg();
    download(downloader, u"sizes"_s, Quality::p720, u"brave"_s);
    const QStringList given = arguments();
    ASSERT_GE(given.size(), 2);
    // "--" ends the options, so whatever follows it is read as a link even if it begins with a
    // dash.
    EXPECT_EQ(given.mid(given.size() - 2), (QStringList{u"--"_s, u"https://example.com/sizes"_s}));
    // If the option were missing, indexOf would give -1 and mid(-1, 2) a list of one element, so
    // the comparison fails without a crash.
    EXPECT_EQ(given.mid(given.indexOf(u"--cookies-from-browser"_s), 2),
              (QStringList{u"--cookies-from-browser"_s, u"brave"_s}));
    EXPECT_EQ(given.mid(given.indexOf(u"--ffmpeg-location"_s), 2),
              (QStringList{u"--ffmpeg-location"_s, u"/usr/bin/ffmpeg"_s}));
    EXPECT_TRUE(given.contains(u"bv*[height<=720]+ba/b[height<=720]"_s));
}

TEST_F(VideoDownloaderTest, WithoutFfmpegSeparateStreamsAreJoinedUnderThePicturesNameNumberedWhenTaken)
{
    // The name the download would get is taken, so the result has to move on to "Pic 2.mp4" and
    // leave these bytes alone.
    temp.file(u"Videos/Pic.mp4"_s, "the user's own");
    VideoDownloader downloader;
    const VideoDownloader::State state = download(downloader, u"split"_s, Quality::best);
    const QUrl file = QUrl::fromLocalFile(temp / u"Videos/Pic 2.mp4"_s);
    EXPECT_EQ(state, VideoDownloader::State(VideoDownloader::Done{file, std::nullopt})) << failure(state).toStdString();
    EXPECT_EQ(downloader.progress(), (VideoDownload::Progress{1, u"Done"_s}));
    EXPECT_EQ(test::fileBytes(temp / u"Videos/Pic.mp4"_s), "the user's own");
    EXPECT_EQ(delivered(), (QStringList{u"Pic 2.mp4"_s, u"Pic.mp4"_s}));
    EXPECT_TRUE(workFolders().isEmpty());
    // Reads the delivered file itself. The script supplied picture and sound as two files, so
    // finding both tracks here shows that they were really joined, not that one of them was just
    // renamed.
    const VideoDownload::TrackPresence tracks = VideoDownload::trackPresence(nativePath(file));
    EXPECT_TRUE(tracks.picture && tracks.sound);
}

TEST_F(VideoDownloaderTest, WithoutFfmpegEachQualityTakesItsStreamsOrSaysWhatIsMissing)
{
    // The last two rows are mismatches: sound alone for a video quality leads to the hint about
    // ffmpeg, and a file with a picture for the audio quality is refused.
    const struct {
        QString what;
        Quality quality;
        std::optional<QString> file;  // else the failure
        QString failure;
    } cases[] = {
        {u"both"_s, Quality::best, u"Both Streams.mp4"_s, {}},
        {u"sound"_s, Quality::audio, u"Snd.m4a"_s, {}},
        {u"sound"_s, Quality::p1080, std::nullopt,
         u"This site gave sound only — its video needs ffmpeg. In Terminal: sudo apt install ffmpeg"_s},
        {u"both"_s, Quality::audio, std::nullopt, u"This computer can't read the downloaded file."_s},
    };
    for (const auto& c : cases) {
        VideoDownloader downloader;
        const VideoDownloader::State state = download(downloader, c.what, c.quality);
        if (c.file)
            EXPECT_EQ(state, VideoDownloader::State(VideoDownloader::Done{
                                 QUrl::fromLocalFile(temp / u"Videos/"_s + *c.file), std::nullopt}))
                << c.what.toStdString() << ": " << failure(state).toStdString();
        else
            EXPECT_EQ(failure(state), c.failure) << c.what.toStdString();
        EXPECT_EQ(delivered(), c.file ? QStringList{*c.file} : QStringList{}) << c.what.toStdString();
        EXPECT_TRUE(workFolders().isEmpty());
        // Empties the destination between rows, since a file left by one row would appear in the
        // next row's list. The folder is made again at the same path because the destination still
        // points there.
        QDir(temp / u"Videos"_s).removeRecursively();
        QDir().mkpath(temp / u"Videos"_s);
    }
}

TEST_F(VideoDownloaderTest, WithFfmpegTheLargestFileIsDeliveredWithItsPlayabilityNote)
{
    withFfmpeg();
    VideoDownloader downloader;
    // The script writes 10,000,000 and 30,000,000 zero bytes. Zeros are no video, yet with ffmpeg
    // set the larger file still counts as done and the trouble is told in a note.
    const VideoDownloader::State state = download(downloader, u"sizes"_s, Quality::best);
    EXPECT_EQ(state, VideoDownloader::State(VideoDownloader::Done{
                         QUrl::fromLocalFile(temp / u"Videos/large.mp4"_s),
                         u"This computer can't open this file, so the player won't play it."_s}));
    EXPECT_EQ(QFileInfo(temp / u"Videos/large.mp4"_s).size(), 30'000'000);
    EXPECT_EQ(delivered(), QStringList{u"large.mp4"_s});
    EXPECT_TRUE(workFolders().isEmpty());
}

TEST_F(VideoDownloaderTest, LeftoversAndHiddenFilesAreNoDownloadButAnUpperCaseNameIs)
{
    withFfmpeg();
    VideoDownloader downloader;
    // The script leaves unfinished names in mixed case below "sub", and a real clip inside a
    // dotted folder. The search has to go into "sub" but must not take the clip from ".hidden".
    EXPECT_EQ(failure(download(downloader, u"leftovers"_s, Quality::best)), u"yt-dlp finished, but no file appeared."_s);
    EXPECT_TRUE(delivered().isEmpty());
    // The script reads this when it starts, so just the second run adds a real clip, next to the
    // same leftovers.
    environment.set("UPPER", "1");
    const VideoDownloader::State state = download(downloader, u"leftovers"_s, Quality::best);
    EXPECT_EQ(state, VideoDownloader::State(VideoDownloader::Done{QUrl::fromLocalFile(temp / u"Videos/UPPER.MP4"_s),
                                                                  std::nullopt}))
        << failure(state).toStdString();
    EXPECT_TRUE(workFolders().isEmpty());
}

TEST_F(VideoDownloaderTest, InMp3ModeOnlyTheMp3ArrivesWithoutANote)
{
    VideoDownloader downloader;
    temp.file(u"Videos/Snd.mp3"_s, "older");
    // The script delivers an .m4a and no ffmpeg is set, so the MP3 is made by the downloader. The
    // .m4a must not arrive beside it, and the taken name again leads to a number.
    const VideoDownloader::State state = download(downloader, u"sound"_s, Quality::audio, std::nullopt, true);
    EXPECT_EQ(state, VideoDownloader::State(VideoDownloader::Done{QUrl::fromLocalFile(temp / u"Videos/Snd 2.mp3"_s),
                                                                  std::nullopt}))
        << failure(state).toStdString();
    EXPECT_EQ(delivered(), (QStringList{u"Snd 2.mp3"_s, u"Snd.mp3"_s}));
    EXPECT_TRUE(workFolders().isEmpty());
    // The flag means nothing for a video.
    const VideoDownloader::State video = download(downloader, u"both"_s, Quality::best, std::nullopt, true);
    EXPECT_EQ(video, VideoDownloader::State(VideoDownloader::Done{
                         QUrl::fromLocalFile(temp / u"Videos/Both Streams.mp4"_s), std::nullopt}));
}

TEST_F(VideoDownloaderTest, AFailedRunsSentenceComesFromItsLastSixLinesAndASignInIsWantedOnlyWithoutABrowser)
{
    // One downloader serves all three runs, which also shows that the wish for a sign-in is set
    // anew by each run and doesn't stick. In the "lines" case the WARNING is still among the last
    // six lines, but the last line wins, with the blanks around it trimmed.
    VideoDownloader downloader;
    // "ERROR: an old error" is seven lines back: the last line speaks.
    EXPECT_EQ(failure(download(downloader, u"lines"_s, Quality::best)), u"line 5"_s);
    EXPECT_FALSE(downloader.needsSignIn());

    EXPECT_EQ(failure(download(downloader, u"signin"_s, Quality::best)),
              u"The site asks to sign in to show this video."_s);
    EXPECT_TRUE(downloader.needsSignIn());
    // With a browser given, the same output leads to another sentence, which names the browser as
    // "Firefox" although "firefox" was passed.
    EXPECT_EQ(failure(download(downloader, u"signin"_s, Quality::best, u"firefox"_s)),
              u"The site still asks to sign in — check that you’re signed in to it in Firefox."_s);
    EXPECT_FALSE(downloader.needsSignIn());
    EXPECT_TRUE(workFolders().isEmpty());
}

TEST_F(VideoDownloaderTest, WithoutAPlaceForItsWorkFolderTheDownloadFailsAndRunsNothing)
{
    // A regular file stands where the cache folder should be, so making a folder below it fails
    // with "Not a directory" whatever rights the test runs with.
    const QString blocked = temp.file(u"cache-file"_s, "a file");
    environment.set("XDG_CACHE_HOME", QFile::encodeName(blocked));
    VideoDownloader downloader;
    const VideoDownloader::State state = download(downloader, u"split"_s, Quality::best);
    EXPECT_EQ(failure(state), u"Couldn't create a folder to download into in “"_s + blocked
                                  + u"/Tarnwick/downloads”: Not a directory"_s);
    EXPECT_FALSE(QFileInfo::exists(temp / u"fake/arguments"_s));
}

TEST_F(VideoDownloaderTest, AFileDeliveredForADroppedDownloaderGoesUnlessSomethingElseTookItsPlace)
{
    withFfmpeg();
    const QString file = temp / u"Videos/large.mp4"_s;
    // The order of the passes matters: the first ends with the file removed, so the second finds
    // the name "large.mp4" free again.
    for (const bool replaced : {false, true}) {
        auto downloader = std::make_unique<VideoDownloader>();
        downloader->start(u"https://example.com/sizes"_s, Quality::best, destination, std::nullopt, false, programs);
        // The main thread turns no events meanwhile, so the ending waits
        // in its queue while the file is already there.
        ASSERT_TRUE(test::pollUntil([&] { return QFileInfo::exists(file) && workFolders().isEmpty(); }, 20s));
        // Dropped after the delivery but before its ending was read, so nobody is left to be told
        // of the file and it has to go.
        downloader.reset();
        if (replaced) {
            // Made before the delivered one goes, so it cannot get its inode.
            const QString own = temp.file(u"own.mp4"_s, "the user's own");
            // rename() swaps the file in one step: the path stays the same but now leads to
            // another file, which must survive.
            ASSERT_EQ(::rename(QFile::encodeName(own).constData(), QFile::encodeName(file).constData()), 0);
        }
        test::runEventLoop(50ms);
        if (replaced) {
            // That something does not happen can't be polled for, so this waits a fixed time
            // before it looks.
            test::runEventLoop(200ms);
            EXPECT_EQ(test::fileBytes(file), "the user's own");
        } else {
            EXPECT_TRUE(test::pollUntil([&] { return !QFileInfo::exists(file); }, 10s));
        }
    }
}

TEST_F(VideoDownloaderTest, AFolderWhoseNameIsNotUtf8GetsTheFile)
{
    // The byte E9 followed by "o" is not valid UTF-8. The folder is therefore made from raw bytes
    // and turned into a URL by fileURL(), as a QString made from UTF-8 would lose that byte.
    const QByteArray folder = nativePath(temp.path()) + "/Vid\xe9os";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    destination = fileURL(folder);
    VideoDownloader downloader;
    const VideoDownloader::State state = download(downloader, u"split"_s, Quality::best);
    EXPECT_TRUE(std::holds_alternative<VideoDownloader::Done>(state)) << failure(state).toStdString();
    EXPECT_EQ(::unlink((folder + "/Pic.mp4").constData()), 0);
    // The temporary folder's removal goes by text: a name that is not UTF-8 it would leave.
    EXPECT_EQ(::rmdir(folder.constData()), 0);
}

TEST_F(VideoDownloaderTest, YtDlpSearchesTheLoginShellsFoldersBeforeTheToolFolders)
{
    {
        // Hides the fixture's member of the same name, so that SHELL is changed for the probe
        // alone and not for the download further down.
        test::ScopedEnvironment environment;
        const QString shell = temp.file(u"login-shell"_s, "#!/bin/sh\nprintf '<<VL>>/opt/login/bin:/usr/bin<<VL>>'\n");
        QFile::setPermissions(shell, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.set("SHELL", QFile::encodeName(shell));
        LoginShellPath::probe();
    }
    // The probed value outlives the block: it is kept by LoginShellPath, not read again from
    // SHELL.
    ASSERT_EQ(LoginShellPath::cached(), u"/opt/login/bin:/usr/bin"_s);
    VideoDownloader downloader;
    download(downloader, u"path"_s, Quality::best);
    const QString given = QString::fromUtf8(test::fileBytes(temp / u"fake/path"_s));
    EXPECT_TRUE(given.startsWith(u"/opt/login/bin:/usr/bin:"_s)) << given.toStdString();
    // The script wrote down the PATH it was given. It must equal the full search path, in which
    // further folders follow the login shell's.
    EXPECT_EQ(given, LoginShellPath::searchPath(u"/opt/login/bin:/usr/bin"_s));
}

} // namespace
} // namespace tarnwick
