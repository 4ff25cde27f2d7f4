#include "search/files/FileSearchRunner.h"

#include "platform/threads/WorkPool.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tarnwick {
namespace {

// How often a walk waiting for its hand-over in flight to arrive looks at
// its cancel flag, so a main thread that no longer serves events (the
// application ending) does not hold it.
constexpr std::chrono::milliseconds kCancelLook{50};

// Whether a call posted to the main thread has run there, or was dropped.
class Arrival {
public:
    void arrive()
    {
        const std::lock_guard lock(mutex_);
        arrived_ = true;
        changed_.notify_all();
    }

    void await(const CancelFlag& cancel)
    {
        std::unique_lock lock(mutex_);
        while (!arrived_ && !cancel.isCancelled())
            changed_.wait_for(lock, kCancelLook);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool arrived_ = false;
};

// Tells its arrival when the posted call that holds it goes: after it ran,
// or undelivered when the application went first.
class ArrivalNotice {
public:
    explicit ArrivalNotice(std::shared_ptr<Arrival> arrival) : arrival_(std::move(arrival)) {}
    ~ArrivalNotice() { arrival_->arrive(); }
    ArrivalNotice(const ArrivalNotice&) = delete;
    ArrivalNotice& operator=(const ArrivalNotice&) = delete;

private:
    std::shared_ptr<Arrival> arrival_;
};

// Runs `call` on the main thread, later.
template <typename Call>
void onMainThread(Call call)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

} // namespace

FileSearchRunner::FileSearchRunner(QObject* parent) : QObject(parent) {}

FileSearchRunner::~FileSearchRunner()
{
    if (task_)
        task_->cancel();
}

void FileSearchRunner::start(const SearchQuery& query, const QList<QUrl>& roots)
{
    stop();
    setResults({});
    setScanned(0);
    setHitLimit(false);
    if (const std::optional<QString> message = query.validate()) {
        setErrorText(message);
        return;
    }
    setErrorText(std::nullopt);
    setIsRunning(true);

    const auto cancel = std::make_shared<CancelFlag>();
    task_ = cancel;
    const qint64 generation = generation_;
    const QPointer<FileSearchRunner> runner(this);
    FileSearchWalk::Context context;
    context.dataless = dataless_;
    context.cancel = cancel.get();
    context.start = QDateTime::currentMSecsSinceEpoch();
    // One hand-over in flight: the walk builds the next batch while the main
    // thread takes the last in, and sends it only once that one has arrived.
    // So the walk never runs further ahead of the main thread than one batch,
    // and whatever the main thread does while taking one in (the Find Files
    // sheet restarting the search) comes before the next.
    auto inFlight = std::make_shared<std::shared_ptr<Arrival>>();
    context.handOver = [runner, generation, cancel, inFlight](FileSearchWalk::HandOver&& handOver) {
        if (*inFlight)
            (*inFlight)->await(*cancel);
        *inFlight = std::make_shared<Arrival>();
        onMainThread([runner, generation, notice = std::make_shared<ArrivalNotice>(*inFlight),
                      batch = std::make_shared<FileSearchWalk::HandOver>(std::move(handOver))] {
            if (runner)
                runner->publish(generation, std::move(*batch));
        });
    };
    workPool().start([query, roots, context = std::move(context), tools = tools_, cancel,
                                          runner, generation]() mutable {
        // Looking for programs asks the disk, which the main thread never waits on.
        context.tools = tools ? *tools : TextTools::installed();
        FileSearchWalk::walk(query, roots, context);
        // Calls posted from one thread run in the order posted: the end
        // comes after the last hand-over, also one still in flight.
        onMainThread([runner, generation] {
            if (runner)
                runner->finish(generation);
        });
    });
}

void FileSearchRunner::stop()
{
    ++generation_;
    if (task_) {
        task_->cancel();
        task_.reset();
    }
    setIsRunning(false);
    setCurrentFolder(QString());
}

void FileSearchRunner::publish(qint64 generation, FileSearchWalk::HandOver&& handOver)
{
    // A stop or start in answer to one of the signals below makes the rest
    // of this hand-over that of a search that is over.
    const auto current = [&] { return generation == generation_; };
    if (!current())
        return;
    if (!handOver.hits.isEmpty()) {
        // Room for all a search can find, taken once: grown batch by batch,
        // the hits would be moved into fresh memory again and again.
        if (results_.capacity() < FileSearchWalk::kMostHits)
            results_.reserve(FileSearchWalk::kMostHits);
        results_.append(std::move(handOver.hits));
        Q_EMIT resultsChanged();
    }
    if (current())
        setScanned(handOver.scanned);
    if (current())
        setCurrentFolder(handOver.folder);
    if (current() && handOver.hitLimit)
        setHitLimit(true);
}

void FileSearchRunner::finish(qint64 generation)
{
    if (generation != generation_)
        return;
    setIsRunning(false);
    setCurrentFolder(QString());
}

void FileSearchRunner::setResults(QList<FileItem> results)
{
    if (results == results_)
        return;
    results_ = std::move(results);
    Q_EMIT resultsChanged();
}

void FileSearchRunner::setIsRunning(bool value)
{
    if (value == isRunning_)
        return;
    isRunning_ = value;
    Q_EMIT isRunningChanged();
}

void FileSearchRunner::setScanned(qint64 value)
{
    if (value == scanned_)
        return;
    scanned_ = value;
    Q_EMIT scannedChanged();
}

void FileSearchRunner::setCurrentFolder(const QString& value)
{
    if (value == currentFolder_)
        return;
    currentFolder_ = value;
    Q_EMIT currentFolderChanged();
}

void FileSearchRunner::setErrorText(const std::optional<QString>& value)
{
    if (value == errorText_)
        return;
    errorText_ = value;
    Q_EMIT errorTextChanged();
}

void FileSearchRunner::setHitLimit(bool value)
{
    if (value == hitLimit_)
        return;
    hitLimit_ = value;
    Q_EMIT hitLimitChanged();
}

} // namespace tarnwick
