#include "core/files/SizeScanner.h"

#include "platform/files/FileResources.h"
#include "platform/files/FolderWalk.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QLocale>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace tarnwick::SizeScanner {
namespace {

using namespace std::chrono_literals;

// `name`, when the caller has the entry's own bytes at hand, spares taking
// the URL apart again: per file that is most of a scan's own work.
std::shared_ptr<SizeNode> leaf(const QUrl& url, bool isFolder, qint64 size, qint64 files,
                               std::optional<QString> name = std::nullopt)
{
    auto node = std::make_shared<SizeNode>();
    node->url = url;
    node->name = name ? std::move(*name) : SizeNode::nameOf(url);
    node->isFolder = isFolder;
    node->size = size;
    node->files = files;
    return node;
}

// What measuring one of the root's folders tells as it goes: the scan
// itself when the scanning thread measures, the entry's own counters when a
// helper thread does.
class Progress {
public:
    virtual ~Progress() = default;
    // Asked before every entry.
    virtual bool stopped() = 0;
    // One file of `size` bytes.
    virtual void counted(qint64 size) = 0;
    virtual void reading(const QUrl& folder) = 0;
    // A folder or package on another volume.
    virtual void skipped() = 0;
};

// Measures one folder or package of the root and everything below it.
class Subtree {
public:
    Subtree(std::optional<dev_t> rootDevice, int mostOpen, Progress& progress)
        : rootDevice_(rootDevice), mostOpen_(mostOpen), progress_(progress)
    {
    }

    std::shared_ptr<SizeNode> measure(const QByteArray& path, const QUrl& url, bool isPackage)
    {
        frames_.push_back({0, url, isPackage});
        if (!isPackage)
            progress_.reading(url);
        walkFolders(
            path, [this](const WalkEntry& entry) { return visit(entry); },
            [this](const WalkEntry& folder, int) { leave(folder.depth()); }, mostOpen_);
        return node(std::move(frames_.front()));
    }

private:
    // A folder or package being measured.
    struct Frame {
        int depth;
        QUrl url;
        bool isPackage;
        QList<std::shared_ptr<SizeNode>> children{};
        qint64 size = 0;
        qint64 files = 0;
    };

    static std::shared_ptr<SizeNode> node(Frame frame)
    {
        return frame.isPackage
            ? leaf(frame.url, false, frame.size, frame.files)
            : SizeNode::folder(frame.url, frame.size, frame.files, std::move(frame.children));
    }

    TreeStep visit(const WalkEntry& entry)
    {
        if (progress_.stopped())
            return TreeStep::stop;
        const EntryStatus* status = entry.status();
        if (!status || status->type == EntryStatus::Type::link)
            return TreeStep::skipFolder;
        const bool isFolder = status->type == EntryStatus::Type::folder;
        if (frames_.back().isPackage) {
            // A package is one leaf: the files anywhere inside add to it.
            if (!isFolder) {
                frames_.back().size += status->allocatedSize;
                ++frames_.back().files;
                progress_.counted(status->allocatedSize);
            }
            return TreeStep::goOn;
        }
        const QUrl url = fileURL(entry.path());
        if (!isFolder) {
            progress_.counted(status->allocatedSize);
            add(leaf(url, false, status->allocatedSize, 1, displayText(entry.name())));
            return TreeStep::goOn;
        }
        const bool isPackage = isPackageName(pathText(entry.name()));
        // Another volume mounted inside the tree is not ours to measure.
        // Linux keeps no cloud-only folders, so the device decides alone.
        if (rootDevice_ && status->device != *rootDevice_) {
            progress_.skipped();
            add(leaf(url, !isPackage, 0, 0));
            return TreeStep::skipFolder;
        }
        frames_.push_back({entry.depth(), url, isPackage});
        if (!isPackage)
            progress_.reading(url);
        return TreeStep::goOn;
    }

    // A folder the walk entered is done (or could not be read, or the scan
    // stopped): it takes its place with what it holds.
    void leave(int depth)
    {
        if (frames_.back().depth != depth)
            return; // a folder inside a package
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        add(node(std::move(frame)));
    }

    void add(std::shared_ptr<SizeNode> child)
    {
        Frame& folder = frames_.back();
        folder.size += child->size;
        folder.files += child->files;
        folder.children.append(std::move(child));
    }

    const std::optional<dev_t> rootDevice_;
    const int mostOpen_;
    Progress& progress_;
    std::vector<Frame> frames_;
};

// The threads that measure the root's folders beside the scanning thread.
QThreadPool& measuringPool()
{
    static QThreadPool pool;
    return pool;
}

constexpr int kMostHelpers = 7;
// A scan that has counted this many files goes on with helpers; a smaller
// one is not worth them.
constexpr qint64 kFilesBeforeHelpers = 2000;

// The folders each walk of a scan may hold open: all of them together a
// quarter of the descriptors the process may have at most.
int foldersPerWalk(int walks)
{
    rlimit limit {};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    const quint64 descriptors = limit.rlim_cur == RLIM_INFINITY ? 4096 : quint64(limit.rlim_cur);
    return int(std::clamp<quint64>(descriptors / 4 / quint64(walks), 2, kMostOpenFolders));
}

class State : private Progress {
public:
    State(const QUrl& root, const Update& update, const Activity& activity,
          const IsCancelled& isCancelled, const std::shared_ptr<Clock>& clock)
        : root_(root), rootPath_(nativePath(root)), update_(update), activity_(activity),
          isCancelled_(isCancelled), clock_(clock)
    {
        struct stat status {};
        if (::lstat(rootPath_.constData(), &status) == 0)
            rootDevice_ = status.st_dev;
    }

    std::shared_ptr<SizeNode> run()
    {
        list();
        measure();
        activity_(std::nullopt, skippedCount());
        return SizeNode::folder(root_, finishedSize_, finishedFiles_, finished_);
    }

private:
    enum Stage { waiting, taken, done };

    // One of the root's own entries, in listing order.
    struct Entry {
        QByteArray path;
        QUrl url;
        bool isPackage = false;
        std::shared_ptr<SizeNode> node; // once measured; at once for a file
        std::atomic<int> stage = waiting;
        // While a helper measures it:
        std::atomic<qint64> size = 0;
        std::atomic<qint64> files = 0;
        std::mutex lock;
        std::optional<QUrl> folder; // under `lock`
    };

    // Tells an entry's own counters what a helper measures.
    class HelperProgress : public Progress {
    public:
        HelperProgress(State& state, Entry& entry) : state_(state), entry_(entry) {}
        bool stopped() override { return state_.stop_.load(std::memory_order_relaxed); }
        void counted(qint64 size) override
        {
            entry_.size.fetch_add(size, std::memory_order_relaxed);
            entry_.files.fetch_add(1, std::memory_order_relaxed);
        }
        void reading(const QUrl& folder) override
        {
            std::lock_guard guard(entry_.lock);
            entry_.folder = folder;
        }
        void skipped() override { state_.helpersSkipped_.fetch_add(1, std::memory_order_relaxed); }

    private:
        State& state_;
        Entry& entry_;
    };

    class Helper : public QRunnable {
    public:
        explicit Helper(State& state) : state_(state) { setAutoDelete(false); }
        void run() override { state_.help(); }

    private:
        State& state_;
    };

    // The root's entries: files measured at once, folders and packages left
    // for the measuring.
    void list()
    {
        walkFolders(rootPath_, [this](const WalkEntry& entry) {
            if (stopped())
                return TreeStep::stop;
            const EntryStatus* status = entry.status();
            if (!status || status->type == EntryStatus::Type::link)
                return TreeStep::skipFolder;
            auto listed = std::make_unique<Entry>();
            listed->url = fileURL(entry.path());
            if (status->type != EntryStatus::Type::folder) {
                listed->node = leaf(listed->url, false, status->allocatedSize, 1, displayText(entry.name()));
                listed->stage = done;
            } else {
                listed->isPackage = isPackageName(pathText(entry.name()));
                if (rootDevice_ && status->device != *rootDevice_) {
                    ++skipped_;
                    listed->node = leaf(listed->url, !listed->isPackage, 0, 0);
                    listed->stage = done;
                } else {
                    listed->path = entry.path();
                }
            }
            entries_.push_back(std::move(listed));
            return TreeStep::skipFolder;
        });
    }

    // Measures the root's folders in listing order. Once the scan has
    // counted a few thousand files, helpers measure the folders after the
    // one in hand side by side, each taking the next nobody has taken; this
    // thread measures its next folder itself when no helper has taken it,
    // else waits for it.
    void measure()
    {
        mostOpen_ = foldersPerWalk(std::max(std::min(kMostHelpers, QThread::idealThreadCount() - 1), 0) + 1);
        for (size_t index = 0; index < entries_.size() && !stop_; ++index) {
            Entry& entry = *entries_[index];
            current_ = entry.isPackage ? std::nullopt : std::optional<QUrl>(entry.url);
            int expected = waiting;
            if (entry.stage.compare_exchange_strong(expected, taken)) {
                inHand_ = index;
                entry.node = Subtree(rootDevice_, mostOpen_, *this).measure(entry.path, entry.url, entry.isPackage);
                entry.stage = done;
            } else {
                waitFor(entry);
            }
            add(entry.node);
        }
        stop_ = true;
        for (const std::unique_ptr<Helper>& helper : helpers_) {
            if (measuringPool().tryTake(helper.get()))
                helpersRunning_.fetch_sub(1);
        }
        std::unique_lock guard(lock_);
        measured_.wait(guard, [this] { return helpersRunning_ == 0; });
    }

    void startHelpers()
    {
        const qsizetype after = std::count_if(entries_.begin() + qsizetype(inHand_) + 1, entries_.end(),
                                              [](const auto& entry) { return entry->stage == waiting; });
        const int count = int(std::min<qsizetype>({kMostHelpers, QThread::idealThreadCount() - 1, after}));
        next_ = inHand_ + 1;
        for (int index = 0; index < count; ++index) {
            helpers_.push_back(std::make_unique<Helper>(*this));
            helpersRunning_.fetch_add(1);
            measuringPool().start(helpers_.back().get());
        }
    }

    void help()
    {
        while (!stop_) {
            const size_t index = next_.fetch_add(1);
            if (index >= entries_.size())
                break;
            Entry& entry = *entries_[index];
            int expected = waiting;
            if (!entry.stage.compare_exchange_strong(expected, taken))
                continue;
            HelperProgress progress(*this, entry);
            entry.node = Subtree(rootDevice_, mostOpen_, progress).measure(entry.path, entry.url, entry.isPackage);
            {
                std::lock_guard guard(lock_);
                entry.stage = done;
            }
            measured_.notify_all();
        }
        {
            std::lock_guard guard(lock_);
            helpersRunning_.fetch_sub(1);
        }
        measured_.notify_all();
    }

    // Waits for a helper to finish `entry`, asking whether to stop and
    // publishing what it counts meanwhile.
    void waitFor(Entry& entry)
    {
        std::unique_lock guard(lock_);
        while (entry.stage != done) {
            measured_.wait_for(guard, 50ms);
            guard.unlock();
            stopped();
            currentSize_ = entry.size;
            currentFiles_ = entry.files;
            {
                std::lock_guard reading(entry.lock);
                if (entry.folder)
                    folder_ = entry.folder;
            }
            publish();
            guard.lock();
        }
    }

    // Progress of what this thread measures itself.
    bool stopped() override
    {
        if (!stop_ && isCancelled_())
            stop_ = true;
        return stop_;
    }

    void counted(qint64 size) override
    {
        currentSize_ += size;
        ++currentFiles_;
        if (ticks_ == kFilesBeforeHelpers)
            startHelpers();
        if ((ticks_++ & 15) == 15)
            publish();
    }

    void reading(const QUrl& folder) override
    {
        folder_ = folder;
        publish();
    }

    void skipped() override { ++skipped_; }

    qint64 skippedCount() const { return skipped_ + helpersSkipped_.load(std::memory_order_relaxed); }

    // A measured entry of the root joins the finished ones.
    void add(const std::shared_ptr<SizeNode>& node)
    {
        if (!node)
            return;
        finishedSize_ += node->size;
        finishedFiles_ += node->files;
        finished_.append(node);
        current_.reset();
        currentSize_ = 0;
        currentFiles_ = 0;
        publish();
    }

    void publish()
    {
        const Clock::Duration now = clock_->now();
        if (lastEmit_ && now - *lastEmit_ < 250ms)
            return;
        lastEmit_ = now;
        activity_(folder_, skippedCount());
        QList<std::shared_ptr<SizeNode>> children = finished_;
        if (current_)
            children.append(leaf(*current_, true, currentSize_, currentFiles_));
        update_(SizeNode::folder(root_, finishedSize_ + currentSize_,
                                 finishedFiles_ + currentFiles_, std::move(children)));
    }

    const QUrl root_;
    const QByteArray rootPath_;
    const Update& update_;
    const Activity& activity_;
    const IsCancelled& isCancelled_;
    const std::shared_ptr<Clock>& clock_;
    std::optional<dev_t> rootDevice_;
    std::optional<QUrl> folder_;
    qint64 skipped_ = 0;
    QList<std::shared_ptr<SizeNode>> finished_;
    qint64 finishedSize_ = 0;
    qint64 finishedFiles_ = 0;
    std::optional<QUrl> current_;
    qint64 currentSize_ = 0;
    qint64 currentFiles_ = 0;
    std::optional<Clock::Duration> lastEmit_; // none: the distant past
    qint64 ticks_ = 0;

    // Shared with the helpers.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Helper>> helpers_;
    size_t inHand_ = 0; // the entry this thread measures
    int mostOpen_ = kMostOpenFolders;
    std::atomic<size_t> next_ = 0;
    std::atomic<bool> stop_ = false;
    std::atomic<qint64> helpersSkipped_ = 0;
    std::atomic<int> helpersRunning_ = 0;
    std::mutex lock_;
    std::condition_variable measured_;
};

} // namespace

std::shared_ptr<SizeNode> scan(const QUrl& root, const Update& update, const Activity& activity,
                               const IsCancelled& isCancelled, const std::shared_ptr<Clock>& clock)
{
    return State(root, update, activity, isCancelled, clock).run();
}

QString statusText(qint64 files, const std::optional<QString>& folder, double silence)
{
    if (silence >= 20 && folder) {
        // The stall line is the system's own words, shown as they stand.
        return QStringLiteral("No reply from the disk for %1 s — waiting for “%2”. Stop keeps what’s scanned so far.")
            .arg(qint64(std::trunc(silence)))
            .arg(*folder);
    }
    const QString count = pseudoMarked(countPhrase(files, QStringLiteral("file"), std::nullopt,
                                                   QLocale().toString(files)));
    QString text = localized(QStringLiteral("Scanning… %@")).replace(QStringLiteral("%@"), count);
    if (folder)
        text += QStringLiteral(" · ") + *folder;
    return text;
}

QList<QRectF> treemap(const QList<double>& values, const QRectF& rect)
{
    if (values.isEmpty())
        return {};
    double sum = 0;
    for (const double value : values)
        sum += value;
    if (!(sum > 0) || !(rect.width() > 0) || !(rect.height() > 0))
        return QList<QRectF>(values.size(), QRectF());

    const double scale = rect.width() * rect.height() / sum;
    QList<double> areas;
    areas.reserve(values.size());
    for (const double value : values)
        areas.append(value * scale);

    constexpr double infinity = std::numeric_limits<double>::infinity();
    QList<QRectF> result;
    result.reserve(values.size());
    double x = rect.x(), y = rect.y(), width = rect.width(), height = rect.height();
    qsizetype next = 0;
    while (next < areas.size()) {
        const double side = std::min(width, height);
        const double side2 = side * side;
        const double first = areas.at(next);
        double worst = first > 0 ? std::max(side2 / first, first / side2) : infinity;
        double rowSum = first;
        double largest = first, smallest = first;
        qsizetype end = next + 1;
        while (end < areas.size()) {
            const double candidate = areas.at(end);
            const double sum2 = rowSum + candidate;
            const double most = std::max(largest, candidate);
            const double least = std::min(smallest, candidate);
            double ratio;
            if (!(sum2 > 0) || !(least > 0)) {
                if (worst != infinity)
                    break;
                ratio = infinity;
            } else {
                ratio = std::max(side2 * most / (sum2 * sum2), (sum2 * sum2) / (side2 * least));
                if (ratio > worst)
                    break;
            }
            worst = ratio;
            rowSum = sum2;
            largest = most;
            smallest = least;
            ++end;
        }
        // The last row fills what is left exactly.
        const double rowArea = end == areas.size() ? width * height : rowSum;
        const double thickness = std::max(rowArea / std::max(side, 1e-9), 1e-9);
        const bool wide = width >= height;
        double offset = 0;
        for (qsizetype index = next; index < end; ++index) {
            const double length = index == end - 1 ? side - offset : areas.at(index) / thickness;
            result.append(wide ? QRectF(x, y + offset, thickness, length)
                               : QRectF(x + offset, y, length, thickness));
            offset += length;
        }
        if (wide) {
            x += thickness;
            width = std::max(0.0, width - thickness);
        } else {
            y += thickness;
            height = std::max(0.0, height - thickness);
        }
        next = end;
    }
    return result;
}

} // namespace tarnwick::SizeScanner
