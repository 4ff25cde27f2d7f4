#include "media/download/VideoDownloader.h"

#include "core/fileops/FileCopier.h"
#include "core/files/FreeNames.h"
#include "media/convert/MediaTools.h"
#include "media/download/YtDlp.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/process/LoginShellPath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

// What a worker hands back: the outcome and, for a moved file, the entry it
// made, so that a late removal takes away that entry and nothing else.
struct Ending {
    std::variant<VideoDownloader::Failed, VideoDownloader::Done> outcome;
    dev_t device = 0;
    ino_t inode = 0;
};

using VideoDownload::Progress;
using VideoDownload::Quality;

// Files yt-dlp leaves while it works, never the download itself.
bool isUnfinished(const QString& name)
{
    return name.endsWith(u".part"_s) || name.endsWith(u".ytdl"_s) || name.endsWith(u".temp"_s)
        || name.contains(u".part-Frag"_s);
}

// Formats by the most lines wanted: picture and sound joined when ffmpeg is
// there, else the best single file that already holds both.
QString formatFor(Quality quality, bool hasFfmpeg)
{
    const auto capped = [hasFfmpeg](int lines) {
        const QString most = u"[height<=%1]"_s.arg(lines);
        return hasFfmpeg ? u"bv*%1+ba/b%1/b"_s.arg(most) : u"b%1/b"_s.arg(most);
    };
    switch (quality) {
    case Quality::best: return hasFfmpeg ? u"bv*+ba/b"_s : u"b"_s;
    case Quality::p1080: return capped(1080);
    case Quality::p720: return capped(720);
    case Quality::audio: return u"ba[ext=m4a]/ba/b"_s;
    }
    return u"b"_s;
}

QStringList argumentsFor(const QString& link, Quality quality, const VideoDownloader::Programs& programs,
                         const QString& work)
{
    QStringList arguments{u"--newline"_s, u"--no-playlist"_s, u"--no-colors"_s,
                          u"-f"_s, formatFor(quality, bool(programs.ffmpeg)),
                          u"-o"_s, work + u"/%(title).180B [%(id)s].%(ext)s"_s};
    if (programs.ffmpeg)
        arguments << u"--ffmpeg-location"_s << programs.ffmpeg->toLocalFile();
    // After "--" a link that starts with "-" is still a link.
    arguments << u"--"_s << link;
    return arguments;
}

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
    VideoDownloader::Programs programs;
    std::shared_ptr<std::atomic_bool> stop;
    // Hands a reading over; `now` without waiting for the interval.
    std::function<void(Progress, bool now)> tell;
};

// Takes away a file delivered for a run nobody waits for any more, when the
// entry there is still the one the move made.
void takeBack(const Ending& ending)
{
    const auto* done = std::get_if<VideoDownloader::Done>(&ending.outcome);
    if (!done)
        return;
    (void)QtConcurrent::run(&workPool(), [path = nativePath(done->file), device = ending.device, inode = ending.inode] {
        struct stat status {};
        if (::lstat(path.constData(), &status) == 0 && status.st_dev == device && status.st_ino == inode)
            ::unlink(path.constData());
    });
}

// The largest regular file yt-dlp left in the work folder; none when it
// left none.
std::optional<QFileInfo> downloadedFile(const QString& work)
{
    std::optional<QFileInfo> largest;
    for (const QFileInfo& entry : QDir(work).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden)) {
        if (isUnfinished(entry.fileName()))
            continue;
        if (!largest || entry.size() > largest->size())
            largest = entry;
    }
    return largest;
}

// Moves the finished file into the destination under a free name. None when
// the run was stopped meanwhile (then nothing of it stays there).
std::optional<Ending> deliver(const Job& job, const QFileInfo& file)
{
    using Failed = VideoDownloader::Failed;
    const QString name = file.fileName();
    const QUrl wanted = fileURL(localPath(job.folder) + u'/' + name);
    const auto stopped = [stop = job.stop] { return stop->load(); };
    QUrl target;
    // A name free when looked at may be taken before the move, which then
    // refuses it rather than replace it: look again a few times.
    for (int attempt = 0;; ++attempt) {
        try {
            target = FileOps::numberedURL(wanted, true);
            FileCopier::move(QUrl::fromLocalFile(file.absoluteFilePath()), target, {}, stopped);
            break;
        } catch (const FileCopier::Cancelled&) {
            return std::nullopt;
        } catch (const PosixError& error) {
            if (error.code() != EEXIST || attempt == 4)
                return Ending{Failed{error.message()}};
        } catch (const Error& error) {
            return Ending{Failed{error.message()}};
        }
    }
    const QByteArray path = nativePath(target);
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return Ending{Failed{localized(u"yt-dlp finished, but no file appeared."_s)}};
    if (stopped()) {
        ::unlink(path.constData());
        return std::nullopt;
    }
    std::optional<QString> note;
    if (target.fileName() != name)
        note = localized(u"“%1” was there already"_s).arg(name);
    return Ending{VideoDownloader::Done{target, note}, status.st_dev, status.st_ino};
}

// The whole download on a worker thread; none when it was stopped.
std::optional<Ending> download(const Job& job)
{
    using Failed = VideoDownloader::Failed;
    // A temporary folder that is not there has no canonical path: then
    // nothing is made, least of all at the root.
    const QString base = QDir::tempPath();
    const QByteArray work = base.isEmpty() ? QByteArray()
                                           : makeTemporaryFolder(nativePath(base + u"/Tarnwick-download-XXXXXX"_s));
    if (work.isEmpty()) {
        const int error = base.isEmpty() ? ENOENT : errno;
        return Ending{Failed{localized(u"Couldn't create a folder to download into in “%1”: %2"_s)
                                 .arg(base.isEmpty() ? qEnvironmentVariable("TMPDIR") : base, errorReason(error))}};
    }
    const QString workText = QFile::decodeName(work);
    const auto result = [&]() -> std::optional<Ending> {
        VideoDownload::OutputReader reader(job.quality, bool(job.programs.ffmpeg));
        const auto take = [&](QStringView line) {
            if (const std::optional<Progress> progress = reader.take(line))
                job.tell(*progress, false);
        };
        Lines output;
        Lines errors;
        ProcessRunner::Options options;
        options.directory = workText;
        options.onStdout = [&](const QByteArray& chunk) { output.feed(chunk, take); };
        options.onStderr = [&](const QByteArray& chunk) { errors.feed(chunk, take); };
        options.shouldStop = [stop = job.stop] { return stop->load(); };
        // yt-dlp starts helpers of its own (ffmpeg, a JavaScript runtime):
        // it looks for them where the user's login shell would, then in the
        // program's tool folders.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PATH"_s, LoginShellPath::searchPath(LoginShellPath::cached()));
        options.environment = environment;
        ProcessRunner::Result ran;
        try {
            ran = ProcessRunner::run(job.programs.ytDlp->toLocalFile(),
                                     argumentsFor(job.link, job.quality, job.programs, workText), options);
        } catch (const ProcessRunner::LaunchError& error) {
            return Ending{Failed{error.message()}};
        }
        output.finish(take);
        errors.finish(take);
        if (job.stop->load())
            return std::nullopt;
        if (ran.status != 0)
            return Ending{Failed{reader.failure()}};
        const std::optional<QFileInfo> file = downloadedFile(workText);
        if (!file)
            return Ending{Failed{localized(u"yt-dlp finished, but no file appeared."_s)}};
        job.tell({0.96, localized(u"Finishing…"_s)}, true);
        return deliver(job, *file);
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

void VideoDownloader::start(const QString& link, Quality quality, const QUrl& folder, const Programs& programs)
{
    cancel();
    if (!programs.ytDlp) {
        setState(Failed{VideoDownload::notInstalledMessage()});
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
    Job job{link, quality, folder, programs, stop_, tell};
    (void)QtConcurrent::run(&workPool(), [job = std::move(job), self, run] {
        std::optional<Ending> ending = download(job);
        if (!ending)
            return;
        QMetaObject::invokeMethod(
            qApp,
            [self, run, ending = std::move(*ending)] {
                if (!self || !self->end(run, ending.outcome))
                    takeBack(ending);
            },
            Qt::QueuedConnection);
    });
}

bool VideoDownloader::end(quint64 run, std::variant<Failed, Done> outcome)
{
    if (run != run_)
        return false;
    run_ = 0;
    stop_.reset();
    if (std::holds_alternative<Done>(outcome))
        setProgress({1, localized(u"Done"_s)});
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

} // namespace tarnwick
