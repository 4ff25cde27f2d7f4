#include "media/download/VideoDownloader.h"

#include "platform/files/NativePath.h"
#include "platform/process/LoginShellPath.h"
#include "support/ScopedEnvironment.h"
#include "support/EventLoop.h"
#include "support/FileContents.h"
#include "support/PollUntil.h"
#include "support/TempFolder.h"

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

// A stand-in for yt-dlp that writes its process id and a part file into
// its work folder, tells one percentage and waits until it is ended.
constexpr const char* kWaitingYtDlp = R"(#!/bin/sh
while [ $# -gt 0 ]; do
    case "$1" in
        -o) out="$2"; shift 2 ;;
        *) shift ;;
    esac
done
dir=$(dirname "$out")
echo $$ > "$dir/../yt-dlp.pid"
printf 'half' > "$dir/clip.mp4.part"
echo "[download]  12.5% of 1.00MiB"
exec sleep 600
)";

// A stand-in for yt-dlp that saves its file at once.
constexpr const char* kQuickYtDlp = R"(#!/bin/sh
while [ $# -gt 0 ]; do
    case "$1" in
        -o) out="$2"; shift 2 ;;
        *) shift ;;
    esac
done
printf 'video' > "$(dirname "$out")/clip.mp4"
)";

// A stand-in for yt-dlp that saves the search path it was given as its file.
constexpr const char* kPathYtDlp = R"(#!/bin/sh
while [ $# -gt 0 ]; do
    case "$1" in
        -o) out="$2"; shift 2 ;;
        *) shift ;;
    esac
done
printf '%s' "$PATH" > "$(dirname "$out")/clip.mp4"
)";

class VideoDownloaderTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        // Put back as it was, unset too: an empty TMPDIR left behind fails
        // the LibreOffice runs of later cases.
        environment.set("TMPDIR", QFile::encodeName(temp.folder(u"tmp"_s)));
        const QString path = temp.file(u"bin/yt-dlp"_s, kWaitingYtDlp);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        programs.ytDlp = QUrl::fromLocalFile(path);
    }

    void useYtDlp(const QString& name, const char* script)
    {
        const QString path = temp.file(name + u"/yt-dlp"_s, script);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        programs.ytDlp = QUrl::fromLocalFile(path);
    }
    void useQuickYtDlp() { useYtDlp(u"quick"_s, kQuickYtDlp); }

    QStringList workFolders() const { return QDir(temp / u"tmp"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    test::ScopedEnvironment environment;
    VideoDownloader::Programs programs;
};

TEST_F(VideoDownloaderTest, RunningItFollowsTheProgressAndDroppingItEndsYtDlpAndItsWorkFolder)
{
    auto downloader = std::make_unique<VideoDownloader>();
    const QUrl folder = QUrl::fromLocalFile(temp.folder(u"Videos"_s));
    downloader->start(u"https://example.com/v"_s, VideoDownload::Quality::audio, folder, programs);
    EXPECT_TRUE(downloader->isRunning());
    EXPECT_EQ(downloader->progress(), (VideoDownload::Progress{0, u"Starting…"_s}));
    ASSERT_TRUE(test::waitForSignal(downloader.get(), &VideoDownloader::progressChanged));
    EXPECT_EQ(downloader->progress(), (VideoDownload::Progress{0.125 * 0.95, u"12.5% of 1.00MiB"_s}));
    ASSERT_EQ(workFolders().size(), 1);

    const pid_t program = test::fileBytes(temp / u"tmp/yt-dlp.pid"_s).trimmed().toInt();
    ASSERT_GT(program, 0);
    downloader.reset();
    EXPECT_TRUE(test::pollUntil([&] { return ::kill(program, 0) != 0; }, 10s));
    EXPECT_TRUE(test::pollUntil([&] { return workFolders().isEmpty(); }, 10s));
    EXPECT_TRUE(QDir(temp / u"Videos"_s).isEmpty());
}

TEST_F(VideoDownloaderTest, ACancelledRunIsIdleAndItsLateOutputIsIgnored)
{
    VideoDownloader downloader;
    downloader.start(u"https://example.com/v"_s, VideoDownload::Quality::best,
                     QUrl::fromLocalFile(temp.folder(u"Videos"_s)), programs);
    ASSERT_TRUE(test::waitForSignal(&downloader, &VideoDownloader::progressChanged));
    const VideoDownload::Progress seen = downloader.progress();
    downloader.cancel();
    EXPECT_EQ(downloader.state(), VideoDownloader::State(VideoDownloader::Idle{}));
    EXPECT_TRUE(test::pollUntil([&] { return workFolders().isEmpty(); }, 10s));
    test::runEventLoop(100ms);
    EXPECT_EQ(downloader.state(), VideoDownloader::State(VideoDownloader::Idle{}));
    EXPECT_EQ(downloader.progress(), seen);
}

TEST_F(VideoDownloaderTest, WithoutAPlaceForItsWorkFolderTheDownloadFailsAndMakesNothing)
{
    const QString missing = temp / u"gone"_s;
    environment.set("TMPDIR", QFile::encodeName(missing));
    VideoDownloader downloader;
    downloader.start(u"https://example.com/v"_s, VideoDownload::Quality::best,
                     QUrl::fromLocalFile(temp.folder(u"Videos"_s)), programs);
    ASSERT_TRUE(test::waitForSignal(&downloader, &VideoDownloader::stateChanged));
    const auto* failed = std::get_if<VideoDownloader::Failed>(&downloader.state());
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->message,
              u"Couldn't create a folder to download into in “"_s + missing + u"”: No such file or directory"_s);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(temp / u"tmp/yt-dlp.pid"_s));
}

TEST_F(VideoDownloaderTest, AFileDeliveredForADroppedDownloaderGoesUnlessSomethingElseTookItsPlace)
{
    useQuickYtDlp();
    const QString delivered = temp / u"Videos/clip.mp4"_s;
    for (const bool replaced : {false, true}) {
        auto downloader = std::make_unique<VideoDownloader>();
        downloader->start(u"https://example.com/v"_s, VideoDownload::Quality::best,
                          QUrl::fromLocalFile(temp.folder(u"Videos"_s)), programs);
        // The main thread turns no events meanwhile, so the ending waits
        // in its queue while the file is already there.
        ASSERT_TRUE(test::pollUntil([&] { return QFileInfo::exists(delivered) && workFolders().isEmpty(); }, 10s));
        downloader.reset();
        if (replaced) {
            // Made before the delivered one goes, so it cannot get its inode.
            const QString own = temp.file(u"own.mp4"_s, "the user's own");
            ASSERT_EQ(::rename(QFile::encodeName(own).constData(), QFile::encodeName(delivered).constData()), 0);
        }
        test::runEventLoop(50ms);
        if (replaced) {
            test::runEventLoop(200ms);
            EXPECT_EQ(test::fileBytes(delivered), "the user's own");
        } else {
            EXPECT_TRUE(test::pollUntil([&] { return !QFileInfo::exists(delivered); }, 10s));
        }
    }
}

TEST_F(VideoDownloaderTest, AFolderWhoseNameIsNotUtf8GetsTheFile)
{
    useQuickYtDlp();
    const QByteArray folder = nativePath(temp.path()) + "/Vid\xe9os";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    VideoDownloader downloader;
    downloader.start(u"https://example.com/v"_s, VideoDownload::Quality::best, fileURL(folder), programs);
    const QByteArray delivered = folder + "/clip.mp4";
    EXPECT_TRUE(test::pollUntil([&] { return ::access(delivered.constData(), F_OK) == 0; }, 10s));
}

TEST_F(VideoDownloaderTest, YtDlpSearchesTheLoginShellsFoldersBeforeTheToolFolders)
{
    {
        test::ScopedEnvironment environment;
        const QString shell = temp.file(u"login-shell"_s, "#!/bin/sh\nprintf '<<VL>>/opt/login/bin:/usr/bin<<VL>>'\n");
        QFile::setPermissions(shell, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.set("SHELL", QFile::encodeName(shell));
        LoginShellPath::probe();
    }
    ASSERT_EQ(LoginShellPath::cached(), u"/opt/login/bin:/usr/bin"_s);
    useYtDlp(u"path"_s, kPathYtDlp);
    VideoDownloader downloader;
    downloader.start(u"https://example.com/v"_s, VideoDownload::Quality::best,
                     QUrl::fromLocalFile(temp.folder(u"Videos"_s)), programs);
    const QString delivered = temp / u"Videos/clip.mp4"_s;
    ASSERT_TRUE(test::pollUntil([&] { return QFileInfo::exists(delivered) && workFolders().isEmpty(); }, 10s));
    const QString given = QString::fromUtf8(test::fileBytes(delivered));
    EXPECT_TRUE(given.startsWith(u"/opt/login/bin:/usr/bin:"_s)) << given.toStdString();
    EXPECT_EQ(given, LoginShellPath::searchPath(u"/opt/login/bin:/usr/bin"_s));
}

} // namespace
} // namespace tarnwick
