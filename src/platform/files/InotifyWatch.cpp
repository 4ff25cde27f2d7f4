#include "platform/files/InotifyWatch.h"

#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarnwick {
namespace {

// Events a watch receives whatever mask it asked for.
constexpr std::uint32_t kAlwaysDelivered = IN_UNMOUNT | IN_IGNORED | IN_Q_OVERFLOW;

// Shared by every hub the process opens, so an id never names a watch of an
// earlier hub.
std::uint64_t nextWatchId = 1;
std::optional<int> watchLimit;

// The process's inotify instance and the watches made through it.
class InotifyHub : public QObject {
public:
    InotifyHub(int fd, QObject* parent) : QObject(parent), fd_(fd), notifier_(fd, QSocketNotifier::Read)
    {
        connect(&notifier_, &QSocketNotifier::activated, this, &InotifyHub::readEvents);
    }

    ~InotifyHub() override
    {
        notifier_.setEnabled(false);
        ::close(fd_);
    }

    // The hub, opened on first use; nullptr, with the reason in `failure`,
    // when inotify cannot be opened.
    static InotifyHub* shared(InotifyWatch::Outcome& failure);

    std::uint64_t add(const QString& path, std::uint32_t mask, bool followSymlink,
                      InotifyWatch::Handler handler, InotifyWatch::Outcome& outcome);
    void remove(std::uint64_t id);

private:
    struct Subscriber {
        int wd = -1; // -1 once the kernel dropped the watch
        std::uint32_t mask = 0;
        std::shared_ptr<const InotifyWatch::Handler> handler;
    };

    void readEvents();
    void dispatch(int wd, const InotifyWatch::Event& event);
    void deliver(std::uint64_t id, const InotifyWatch::Event& event);

    int fd_;
    QSocketNotifier notifier_;
    std::unordered_map<std::uint64_t, Subscriber> subscribers_;
    std::unordered_map<int, std::vector<std::uint64_t>> subscribersOfWatch_;
};

QPointer<InotifyHub> sharedHub;

InotifyHub* InotifyHub::shared(InotifyWatch::Outcome& failure)
{
    if (sharedHub)
        return sharedHub;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        failure = InotifyWatch::Outcome::unavailable;
        return nullptr;
    }
    Q_ASSERT(QThread::currentThread() == application->thread());
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        failure = errno == EMFILE ? InotifyWatch::Outcome::limitReached : InotifyWatch::Outcome::unavailable;
        return nullptr;
    }
    sharedHub = new InotifyHub(fd, application);
    return sharedHub;
}

std::uint64_t InotifyHub::add(const QString& path, std::uint32_t mask, bool followSymlink,
                              InotifyWatch::Handler handler, InotifyWatch::Outcome& outcome)
{
    // IN_MASK_ADD: a folder watched twice keeps the events both watches asked
    // for; deliver() hands each only its own.
    std::uint32_t flags = mask | IN_ONLYDIR | IN_MASK_ADD;
    if (!followSymlink)
        flags |= IN_DONT_FOLLOW;
    const int wd = inotify_add_watch(fd_, nativePath(path).constData(), flags);
    if (wd < 0) {
        outcome = errno == ENOSPC ? InotifyWatch::Outcome::limitReached : InotifyWatch::Outcome::unavailable;
        return 0;
    }
    auto& ids = subscribersOfWatch_[wd];
    if (ids.empty() && watchLimit && int(subscribersOfWatch_.size()) > *watchLimit) {
        subscribersOfWatch_.erase(wd);
        inotify_rm_watch(fd_, wd);
        outcome = InotifyWatch::Outcome::limitReached;
        return 0;
    }
    const std::uint64_t id = nextWatchId++;
    ids.push_back(id);
    subscribers_.emplace(id, Subscriber{wd, mask, std::make_shared<const InotifyWatch::Handler>(std::move(handler))});
    outcome = InotifyWatch::Outcome::watching;
    return id;
}

void InotifyHub::remove(std::uint64_t id)
{
    const auto subscriber = subscribers_.find(id);
    if (subscriber == subscribers_.end())
        return;
    const int wd = subscriber->second.wd;
    subscribers_.erase(subscriber);
    const auto watch = subscribersOfWatch_.find(wd);
    if (watch == subscribersOfWatch_.end())
        return;
    std::erase(watch->second, id);
    if (watch->second.empty()) {
        subscribersOfWatch_.erase(watch);
        // Watch descriptors are handed out cyclically, so the IN_IGNORED this
        // queues cannot be mistaken for news of a watch made after it.
        inotify_rm_watch(fd_, wd);
    }
}

void InotifyHub::readEvents()
{
    // One read per wake-up: the notifier fires again while more is queued,
    // so a busy folder cannot hold the event loop here.
    alignas(inotify_event) char buffer[64 * 1024];
    ssize_t length;
    do {
        length = ::read(fd_, buffer, sizeof buffer);
    } while (length < 0 && errno == EINTR);
    if (length <= 0)
        return;

    std::vector<std::pair<int, InotifyWatch::Event>> events;
    for (ssize_t offset = 0; offset < length;) {
        const auto* raw = reinterpret_cast<const inotify_event*>(buffer + offset);
        events.emplace_back(raw->wd, InotifyWatch::Event{raw->mask, raw->len ? pathText(raw->name) : QString()});
        offset += ssize_t(sizeof(inotify_event) + raw->len);
    }
    for (const auto& [wd, event] : events)
        dispatch(wd, event);
}

void InotifyHub::dispatch(int wd, const InotifyWatch::Event& event)
{
    // Handlers may add and remove watches, so the receivers are listed first
    // and each is looked up again just before its turn.
    std::vector<std::uint64_t> receivers;
    if (event.mask & IN_Q_OVERFLOW) {
        for (const auto& [id, subscriber] : subscribers_)
            receivers.push_back(id);
    } else {
        const auto watch = subscribersOfWatch_.find(wd);
        if (watch == subscribersOfWatch_.end())
            return;
        receivers = watch->second;
        if (event.mask & IN_IGNORED) {
            for (const std::uint64_t id : receivers)
                subscribers_[id].wd = -1;
            subscribersOfWatch_.erase(watch);
        }
    }
    for (const std::uint64_t id : receivers)
        deliver(id, event);
}

void InotifyHub::deliver(std::uint64_t id, const InotifyWatch::Event& event)
{
    const auto subscriber = subscribers_.find(id);
    if (subscriber == subscribers_.end() || !(event.mask & (subscriber->second.mask | kAlwaysDelivered)))
        return;
    // Held here, as the handler may destroy its own watch.
    const auto handler = subscriber->second.handler;
    (*handler)(event);
}

} // namespace

InotifyWatch::InotifyWatch(const QString& folderPath, std::uint32_t mask, Handler handler, bool followSymlink)
{
    if (InotifyHub* hub = InotifyHub::shared(outcome_))
        id_ = hub->add(folderPath, mask, followSymlink, std::move(handler), outcome_);
}

InotifyWatch::~InotifyWatch()
{
    if (id_ != 0 && sharedHub)
        sharedHub->remove(id_);
}

void InotifyWatch::setWatchLimitForTesting(std::optional<int> count)
{
    watchLimit = count;
}

} // namespace tarnwick
