#include "core/files/SizeScanner.h"

#include "platform/files/FileResources.h"
#include "platform/files/FolderWalk.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QLocale>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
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

class State {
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
        walkFolders(
            rootPath_, [this](const WalkEntry& entry) { return visit(entry); },
            [this](const QByteArray&, int depth, int) { leave(depth); });
        activity_(std::nullopt, skipped_);
        return SizeNode::folder(root_, finishedSize_, finishedFiles_, finished_);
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

    TreeStep visit(const WalkEntry& entry)
    {
        if (isCancelled_())
            return TreeStep::stop;
        const EntryStatus* status = entry.status();
        if (!status || status->type == EntryStatus::Type::link)
            return TreeStep::skipFolder;
        const bool isFolder = status->type == EntryStatus::Type::folder;
        if (!frames_.empty() && frames_.back().isPackage) {
            // A package is one leaf: the files anywhere inside add to it.
            if (!isFolder)
                countPackageFile(status->allocatedSize);
            return TreeStep::goOn;
        }
        const QUrl url = fileURL(entry.path());
        if (!isFolder) {
            countFile(status->allocatedSize);
            add(entry.depth(), leaf(url, false, status->allocatedSize, 1, displayText(entry.name())));
            return TreeStep::goOn;
        }
        const bool isPackage = isPackageName(pathText(entry.name()));
        // Another volume mounted inside the tree is not ours to measure.
        // Linux keeps no cloud-only folders, so the device decides alone.
        if (rootDevice_ && status->device != *rootDevice_) {
            ++skipped_;
            add(entry.depth(), leaf(url, !isPackage, 0, 0));
            return TreeStep::skipFolder;
        }
        frames_.push_back({entry.depth(), url, isPackage});
        if (!isPackage) {
            if (entry.depth() == 1)
                current_ = url;
            folder_ = url;
            publish();
        }
        return TreeStep::goOn;
    }

    // A folder the walk entered is done (or could not be read, or the scan
    // stopped): it takes its place with what it holds.
    void leave(int depth)
    {
        if (frames_.empty() || frames_.back().depth != depth)
            return; // a folder inside a package
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        add(depth, frame.isPackage ? leaf(frame.url, false, frame.size, frame.files)
                                   : SizeNode::folder(frame.url, frame.size, frame.files,
                                                      std::move(frame.children)));
    }

    // Adds a measured entry to its folder, or for one of the root's own to
    // the finished entries.
    void add(int depth, std::shared_ptr<SizeNode> node)
    {
        if (depth > 1) {
            Frame& folder = frames_.back();
            folder.size += node->size;
            folder.files += node->files;
            folder.children.append(std::move(node));
            return;
        }
        finishedSize_ += node->size;
        finishedFiles_ += node->files;
        finished_.append(std::move(node));
        current_.reset();
        currentSize_ = 0;
        currentFiles_ = 0;
        publish();
    }

    void countPackageFile(qint64 size)
    {
        Frame& package = frames_.back();
        package.size += size;
        ++package.files;
        countFile(size);
    }

    void countFile(qint64 size)
    {
        currentSize_ += size;
        ++currentFiles_;
        if ((ticks_++ & 15) == 15)
            publish();
    }

    void publish()
    {
        const Clock::Duration now = clock_->now();
        if (lastEmit_ && now - *lastEmit_ < 250ms)
            return;
        lastEmit_ = now;
        activity_(folder_, skipped_);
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
    std::vector<Frame> frames_;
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
    for (const double value : values)
        areas.append(value * scale);

    constexpr double infinity = std::numeric_limits<double>::infinity();
    QList<QRectF> result;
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
