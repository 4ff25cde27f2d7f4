#include "media/download/VideoDownloader.h"

#include "media/convert/MediaTools.h"
#include "media/download/DownloadFailure.h"
#include "media/download/DownloadFinish.h"
#include "media/download/DownloadOutput.h"
#include "media/download/InstallHints.h"
#include "media/download/YtDlp.h"
#include "media/download/YtDlpCommand.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/process/LoginShellPath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/store/AppFolders.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QProcessEnvironment>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <mutex>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

using VideoDownload::Delivered;
using VideoDownload::Progress;
using VideoDownload::Quality;

// What a worker hands back: the outcome, whether the site asked for a
// sign-in, and for a delivered file the entry the move made.
struct Ending {
    std::variant<VideoDownloader::Failed, VideoDownloader::Done> outcome;
    bool needsSignIn = false;
    std::optional<Delivered> delivered{};
};

// The longest a download may run before yt-dlp is stopped.
constexpr auto kDeadline = std::chrono::hours(6);

// One output stream cut into lines at line feeds and carriage returns.
class Lines {
public:
    template <typename Take>
    void feed(const QByteArray& chunk, const Take& take)
    {
        carry_ += text_.feed(chunk);
        qsizetype from = 0;
        for (qsizetype at = 0; at < carry_.size(); ++at) {
            if (carry_[at] != u'\n' && carry_[at] != u'\r')
                continue;
            take(QStringView(carry_).sliced(from, at - from));
            from = at + 1;
        }
        carry_.remove(0, from);
    }

    template <typename Take>
    void finish(const Take& take)
    {
        carry_ += text_.flush();
        if (!carry_.isEmpty())
            take(QStringView(carry_));
        carry_.clear();
    }

private:
    ProcessRunner::TextChunks text_;
    QString carry_;
};

// The progress a worker read last and has not yet handed over.
struct Latest {
    std::mutex lock;
    std::optional<Progress> waiting;
    bool queued = false;
    std::chrono::steady_clock::time_point handed{};
};

// A program that prints thousands of lines a second wakes the main thread
// at most this often; its later readings wait for the next line.
constexpr auto kProgressInterval = std::chrono::milliseconds(40);

struct Job {
    QString link;
    Quality quality;
    QUrl folder;
    std::optional<QString> browser;
    bool mp3 = false;
    VideoDownloader::Programs programs;
    std::shared_ptr<std::atomic_bool> stop;
    // Hands a reading over; `now` without waiting for the interval.
    std::function<void(Progress, bool now)> tell;
};

// Takes away a file delivered for a run nobody waits for any more, when the
// entry there is still the one the move made.
void takeBack(const Ending& ending)
{
    if (!ending.delivered)
        return;
    (void)QtConcurrent::run(&workPool(), [delivered = *ending.delivered] {
        const QByteArray path = nativePath(delivered.file);
        struct stat status {};
        if (::lstat(path.constData(), &status) == 0 && status.st_dev == delivered.device
            && status.st_ino == delivered.inode)
            ::unlink(path.constData());
    });
}

// The ending of a run whose file (or MP3) was delivered; none when stopped.
std::optional<Ending> delivered(std::optional<Delivered> file)
{
    if (!file)
        return std::nullopt;
    return Ending{VideoDownloader::Done{file->file, file->note}, false, std::move(file)};
}

// The steps after yt-dlp ended well, in the work folder.
std::optional<Ending> finishing(const Job& job, const QByteArray& work, const std::function<bool()>& stopped)
{
    const bool hasFFmpeg = job.programs.ffmpeg.has_value();
    job.tell({0.96, hasFFmpeg ? localized(u"Finishing…"_s) : localized(u"Joining picture and sound…"_s)}, true);
    const bool mp3 = job.mp3 && job.quality == Quality::audio;
    if (!mp3)
        return delivered(VideoDownload::finish(work, job.quality, job.folder, hasFFmpeg, stopped));
    // The sound goes to a hidden folder of the work folder, and goes with it.
    const QByteArray source = work + "/.m4a-source";
    if (const int error = makeFolder(source, 0700); error != 0)
        throw PosixError(error, localized(u"Couldn't create a folder to download into in “%1”: %2"_s)
                                    .arg(pathText(work), errorReason(error)));
    std::optional<Delivered> sound = VideoDownload::finish(work, job.quality, fileURL(source), hasFFmpeg, stopped);
    if (!sound)
        return std::nullopt;
    job.tell({0.98, localized(u"Making MP3…"_s)}, true);
    std::optional<Delivered> made = VideoDownload::makeMP3(sound->file, job.folder, stopped);
    if (made)
        made->note.reset();
    return delivered(std::move(made));
}

// The whole download on a worker thread; none when it was stopped.
std::optional<Ending> download(const Job& job)
{
    using Failed = VideoDownloader::Failed;
    const QString base = AppFolders::caches() + u"/downloads"_s;
    const int madeBase = makeFolders(nativePath(base));
    const QByteArray work = madeBase == 0 ? makeTemporaryFolder(nativePath(base + u"/XXXXXX"_s)) : QByteArray();
    if (work.isEmpty()) {
        const int error = madeBase != 0 ? madeBase : errno;
        return Ending{Failed{localized(u"Couldn't create a folder to download into in “%1”: %2"_s)
                                 .arg(base, errorReason(error))}};
    }
    const auto started = std::chrono::steady_clock::now();
    bool overdue = false;
    const std::function<bool()> stopped = [&job] { return job.stop->load(); };
    const auto result = [&]() -> std::optional<Ending> {
        VideoDownload::OutputReader reader(job.quality);
        const auto take = [&](QStringView line) {
            if (const std::optional<Progress> progress = reader.take(line))
                job.tell(*progress, false);
        };
        Lines output;
        ProcessRunner::Options options;
        options.directory = pathText(work);
        options.onStdout = [&](const QByteArray& chunk) { output.feed(chunk, take); };
        options.mergeErrors = true;
        options.stopGroup = true;
        options.limits = MediaConvert::ffmpegLimits();
        options.shouldStop = [&] {
            overdue = overdue || std::chrono::steady_clock::now() - started > kDeadline;
            return overdue || stopped();
        };
        // yt-dlp starts helpers of its own (ffmpeg, a JavaScript runtime):
        // it looks for them where the user's login shell would, then in the
        // program's tool folders.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PATH"_s, LoginShellPath::searchPath(LoginShellPath::cached()));
        options.environment = environment;
        const std::optional<QString> ffmpeg =
            job.programs.ffmpeg ? std::optional(job.programs.ffmpeg->toLocalFile()) : std::nullopt;
        ProcessRunner::Result ran;
        try {
            ran = ProcessRunner::run(
                job.programs.ytDlp->toLocalFile(),
                VideoDownload::arguments(job.link, job.quality, pathText(work), ffmpeg, job.browser), options);
        } catch (const ProcessRunner::LaunchError& error) {
            return Ending{Failed{error.message()}};
        }
        output.finish(take);
        if (stopped())
            return std::nullopt;
        if (overdue)
            return Ending{Failed{localized(u"yt-dlp was still downloading after 6 hours and was stopped."_s)}};
        if (ran.status != 0) {
            const QStringList& lines = reader.lastLines();
            return Ending{Failed{VideoDownload::failureMessage(lines, ffmpeg.has_value(),
                                                               reader.sawJavaScriptRuntime(), job.browser)},
                          !job.browser && VideoDownload::isLoginRequired(lines)};
        }
        try {
            return finishing(job, work, stopped);
        } catch (const Error& error) {
            return Ending{Failed{error.message()}};
        }
    }();
    removeTree(work);
    return result;
}

} // namespace

VideoDownloader::Programs VideoDownloader::Programs::find()
{
    return {VideoDownload::ytDlpURL(), MediaConvert::toolURL(u"ffmpeg"_s)};
}

VideoDownloader::VideoDownloader(QObject* parent) : QObject(parent) {}

VideoDownloader::~VideoDownloader() { cancel(); }

void VideoDownloader::start(const QString& link, Quality quality, const QUrl& folder,
                            const std::optional<QString>& browser, bool mp3, const Programs& programs)
{
    cancel();
    setNeedsSignIn(false);
    if (!programs.ytDlp) {
        setState(Failed{VideoDownload::notInstalledMessage()});
        return;
    }
    if (!VideoDownload::host(link)) {
        setState(Failed{localized(u"A link to download starts with http:// or https:// and names a site."_s)});
        return;
    }
    run_ = ++lastRun_;
    stop_ = std::make_shared<std::atomic_bool>(false);
    setState(Running{});
    setProgress({0, localized(u"Starting…"_s)});

    // The worker reaches this object only through queued calls on the main
    // thread, which look whether it and its run are still there.
    const QPointer<VideoDownloader> self(this);
    const quint64 run = run_;
    // Only the latest progress matters: while one call is queued, or within
    // the interval after the last, later readings replace its value instead
    // of queueing more.
    const auto latest = std::make_shared<Latest>();
    const auto tell = [self, run, latest](Progress progress, bool now) {
        {
            const std::lock_guard hold(latest->lock);
            latest->waiting = std::move(progress);
            const auto time = std::chrono::steady_clock::now();
            if (latest->queued || (!now && time - latest->handed < kProgressInterval))
                return;
            latest->queued = true;
            latest->handed = time;
        }
        QMetaObject::invokeMethod(
            qApp,
            [self, run, latest] {
                std::optional<Progress> taken;
                {
                    const std::lock_guard hold(latest->lock);
                    taken.swap(latest->waiting);
                    latest->queued = false;
                }
                if (taken && self && self->run_ == run)
                    self->setProgress(std::move(*taken));
            },
            Qt::QueuedConnection);
    };
    Job job{link, quality, folder, browser, mp3, programs, stop_, tell};
    (void)QtConcurrent::run(&workPool(), [job = std::move(job), self, run] {
        std::optional<Ending> ending = download(job);
        if (!ending)
            return;
        QMetaObject::invokeMethod(
            qApp,
            [self, run, ending = std::move(*ending)] {
                if (!self || !self->end(run, ending.outcome, ending.needsSignIn))
                    takeBack(ending);
            },
            Qt::QueuedConnection);
    });
}

bool VideoDownloader::end(quint64 run, std::variant<Failed, Done> outcome, bool needsSignIn)
{
    if (run != run_)
        return false;
    run_ = 0;
    stop_.reset();
    if (std::holds_alternative<Done>(outcome))
        setProgress({1, localized(u"Done"_s)});
    else
        setNeedsSignIn(needsSignIn);
    std::visit([this](auto& ended) { setState(std::move(ended)); }, outcome);
    return true;
}

void VideoDownloader::cancel()
{
    if (stop_)
        stop_->store(true);
    stop_.reset();
    if (run_ == 0)
        return;
    run_ = 0;
    setState(Idle{});
}

void VideoDownloader::setState(State state)
{
    if (state == state_)
        return;
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

void VideoDownloader::setProgress(Progress progress)
{
    if (progress == progress_)
        return;
    progress_ = std::move(progress);
    Q_EMIT progressChanged();
}

void VideoDownloader::setNeedsSignIn(bool needed)
{
    if (needed == needsSignIn_)
        return;
    needsSignIn_ = needed;
    Q_EMIT needsSignInChanged();
}

} // namespace tarnwick
