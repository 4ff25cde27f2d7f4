#include "core/files/SizeScanner.h"

#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QLocale>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace tarnwick::SizeScanner {
namespace {

using namespace std::chrono_literals;

// An open folder, closed when it goes out of scope.
class OpenFolder {
public:
    // `at` is a folder descriptor or AT_FDCWD; `name` relative to it or absolute.
    OpenFolder(int at, const char* name)
    {
        const int descriptor = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor >= 0) {
            dir_ = ::fdopendir(descriptor);
            if (!dir_)
                ::close(descriptor);
        }
    }
    ~OpenFolder()
    {
        if (dir_)
            ::closedir(dir_);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    int descriptor() const { return dir_ ? ::dirfd(dir_) : -1; }

    // The next entry's name other than "." and ".."; null at the end or on
    // failure, which ends the listing as if it were complete.
    const char* next()
    {
        if (!dir_)
            return nullptr;
        while (const dirent* entry = ::readdir(dir_)) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            return name;
        }
        return nullptr;
    }

private:
    DIR* dir_ = nullptr;
};

QByteArray joined(const QByteArray& folder, const char* name)
{
    QByteArray path = folder;
    if (!path.endsWith('/'))
        path += '/';
    path += name;
    return path;
}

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
        OpenFolder folder(AT_FDCWD, rootPath_.constData());
        while (const char* name = folder.next()) {
            if (isCancelled_())
                break;
            if (auto node = measure(folder.descriptor(), name, joined(rootPath_, name), true)) {
                finished_.append(node);
                finishedSize_ += node->size;
                finishedFiles_ += node->files;
                current_.reset();
                currentSize_ = 0;
                currentFiles_ = 0;
                publish();
            }
        }
        activity_(std::nullopt, skipped_);
        return SizeNode::folder(root_, finishedSize_, finishedFiles_, finished_);
    }

private:
    std::shared_ptr<SizeNode> measure(int at, const char* name, const QByteArray& path, bool topLevel)
    {
        struct stat status {};
        if (::fstatat(at, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return nullptr;
        if (S_ISLNK(status.st_mode))
            return nullptr;
        const QUrl url = fileURL(path);
        if (S_ISDIR(status.st_mode)) {
            const bool isPackage = isPackageName(pathText(QByteArrayView(name)));
            // Another volume mounted inside the tree is not ours to measure.
            // Linux keeps no cloud-only folders, so the device decides alone.
            if (rootDevice_ && status.st_dev != *rootDevice_) {
                ++skipped_;
                return leaf(url, !isPackage, 0, 0);
            }
            if (isPackage)
                return measurePackage(at, name, url);
            if (topLevel)
                current_ = url;
            return measureFolder(at, name, path, url);
        }
        const qint64 size = qint64(status.st_blocks) * 512;
        countFile(size);
        return leaf(url, false, size, 1, displayText(QByteArrayView(name)));
    }

    std::shared_ptr<SizeNode> measureFolder(int at, const char* name, const QByteArray& path,
                                            const QUrl& url)
    {
        folder_ = url;
        publish();
        OpenFolder folder(at, name);
        QList<std::shared_ptr<SizeNode>> children;
        qint64 size = 0;
        qint64 files = 0;
        while (const char* entry = folder.next()) {
            if (isCancelled_())
                break;
            if (auto node = measure(folder.descriptor(), entry, joined(path, entry), false)) {
                size += node->size;
                files += node->files;
                children.append(std::move(node));
            }
        }
        return SizeNode::folder(url, size, files, std::move(children));
    }

    std::shared_ptr<SizeNode> measurePackage(int at, const char* name, const QUrl& url)
    {
        qint64 size = 0;
        qint64 files = 0;
        const std::function<bool(int, const char*)> enumerate = [&](int parent, const char* folderName) {
            OpenFolder folder(parent, folderName);
            while (const char* entry = folder.next()) {
                if (isCancelled_())
                    return false;
                struct stat status {};
                if (::fstatat(folder.descriptor(), entry, &status, AT_SYMLINK_NOFOLLOW) != 0
                    || S_ISLNK(status.st_mode))
                    continue;
                if (S_ISDIR(status.st_mode)) {
                    if (!enumerate(folder.descriptor(), entry))
                        return false;
                    continue;
                }
                const qint64 fileSize = qint64(status.st_blocks) * 512;
                size += fileSize;
                ++files;
                countFile(fileSize);
            }
            return true;
        };
        enumerate(at, name);
        return leaf(url, false, size, files);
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
