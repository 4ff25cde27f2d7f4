/*
 * Runs the scan of one folder and holds what the map shows of it. A rescan starts a numbered run
 * on the work pool; partial trees, activity reports and the final tree come back as queued calls
 * and are applied when their number is still the current one. Each tree passes through the filter
 * for removed items before it becomes the root, and the revision is raised after it. The shown
 * folder, the trail and the tiles are derived on demand from root, zoom and revision, and the
 * tiles are cached by them.
 */
#include "ui/sizemap/SizeMapModel.h"

#include "agent/services/PreviewTargetGuards.h"
#include "core/jobs/CancelFlag.h"
#include "platform/files/NativePath.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

constexpr double kStallSeconds = 20;

bool isBelow(const QString& path, const QString& folder)
{
    // The slash makes this a test by path components: "/a/photos2/x" is not below "/a/photos", and
    // a folder is not below itself. "/" already ends in one and is used as it is.
    return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

// The URL without its last path component; the same URL at "/".
QUrl parentURL(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash);
}

} // namespace

SizeMapModel::SizeMapModel(const QUrl& folder, QObject* parent) : SizeMapModel(folder, Setup{}, parent) {}

// Members are initialised in the order of their declaration, and clock_ stands before
// lastActivity_, which already reads it.
SizeMapModel::SizeMapModel(const QUrl& folder, Setup setup, QObject* parent)
    : QObject(parent), clock_(std::move(setup.clock)), scan_(std::move(setup.scan)),
      home_(setup.home.isEmpty() ? QUrl::fromLocalFile(QDir::homePath()) : setup.home), zoomURL_(folder),
      lastActivity_(clock_->now()), flag_(std::make_shared<CancelFlag>()), base_(folder)
{
    if (!scan_) {
        // The clock is captured as a shared pointer and `this` is not captured, because the
        // function runs on the work pool and may still be running when the model is gone.
        scan_ = [clock = clock_](const QUrl& root, const SizeScanner::Update& update,
                                 const SizeScanner::Activity& activity, const SizeScanner::IsCancelled& isCancelled) {
            return SizeScanner::scan(root, update, activity, isCancelled, clock);
        };
    }
}

// A scan still running learns at its next entry that nobody waits for it.
SizeMapModel::~SizeMapModel() { flag_->cancel(); }

void SizeMapModel::setZoomURL(const QUrl& url)
{
    if (zoomURL_ == url)
        return;
    zoomURL_ = url;
    Q_EMIT zoomURLChanged();
}

void SizeMapModel::setHovered(const std::optional<QString>& id)
{
    if (hovered_ == id)
        return;
    hovered_ = id;
    Q_EMIT hoveredChanged();
}

void SizeMapModel::setSelected(const std::optional<QUrl>& url)
{
    if (selected_ == url)
        return;
    selected_ = url;
    Q_EMIT selectedChanged();
}

void SizeMapModel::rescan()
{
    // The old scan keeps its own share of the old flag, so it stays cancelled while the new run
    // gets a fresh one. Reusing one flag would either stop the new scan or revive the old one.
    flag_->cancel();
    flag_ = std::make_shared<CancelFlag>();
    const int run = ++run_;
    removed_.clear();
    // Empties the tree without raising the revision, which is why users of the tree, such as the
    // plan in `tiles`, also have to look at the root itself.
    setRoot(nullptr);
    setZoomURL(base_);
    setSelected(std::nullopt);
    setHovered(std::nullopt);
    setScanning(true);
    setSkippedFolders(0);
    scanFolder_.reset();
    scanFiles_ = 0;
    lastActivity_ = clock_->now();
    setFilesText(SizeScanner::statusText(0, std::nullopt, 0));
    // The watchdog of the scan before ends at its next tick: its run is over.
    watch(this, run, clock_);

    // Every report crosses to the main thread as a queued call on the
    // application object, and the model is looked for only there.
    const QPointer<SizeMapModel> model(this);
    const auto post = [model](auto call) {
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                application, [model, call = std::move(call)] { if (model) call(*model); }, Qt::QueuedConnection);
        }
    };
    const SizeScanner::Update update = [post, run](const std::shared_ptr<SizeNode>& tree) {
        post([run, tree](SizeMapModel& m) { m.applyPartial(run, tree); });
    };
    const SizeScanner::Activity activity = [post, run](const std::optional<QUrl>& folder, qint64 skipped) {
        post([run, folder, skipped](SizeMapModel& m) { m.noteActivity(run, folder, skipped); });
    };
    // The work gets copies of the function, the URL and the flag, so nothing on the pool thread
    // reads the model.
    answerOnMainThread(
        workPool(),
        [scan = scan_, base = base_, flag = flag_, update, activity] {
            return scan(base, update, activity, [flag] { return flag->isCancelled(); });
        },
        [model, run](std::shared_ptr<SizeNode> tree) {
            if (model)
                model->finish(run, std::move(tree));
        });
}

void SizeMapModel::stop()
{
    flag_->cancel();
    // Besides cancelling, the run number moves on, so reports already queued are dropped and the
    // watchdog ends at its next tick. The tree counted so far stays as the root.
    ++run_;
    setScanning(false);
    raiseRevision();
}

void SizeMapModel::show(const QUrl& folder)
{
    // Both paths are normalised first, so "/a/b/" and "/a/./b" count as the same folder "/a/b" and
    // do not set off a new scan.
    const QUrl url = folder.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash);
    const QString path = localPath(url);
    const QString basePath = localPath(base_.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash));
    if (path != basePath && !isBelow(path, basePath)) {
        // Ends the old scan before baseChanged goes out, so its listeners find no scan running for
        // a folder that is no longer the base.
        stop();
        if (base_ != url) {
            base_ = url;
            Q_EMIT baseChanged();
        }
        rescan();
        return;
    }
    if (zoomURL_.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash) != url) {
        setZoomURL(url);
        setHovered(std::nullopt);
    }
}

std::shared_ptr<SizeNode> SizeMapModel::currentNode() const
{
    if (!root_)
        return nullptr;
    const QString rootPath = localPath(root_->url);
    QUrl url = zoomURL_;
    while (true) {
        // Climbs from the zoom URL until the tree has a folder there. With root "/a" and zoom
        // "/a/b/c.txt", the file node is passed over and "/a/b" is returned. The root is accepted
        // even when it is not a folder.
        if (const auto node = root_->find(url); node && (node->isFolder || node == root_))
            return node;
        const QUrl parent = parentURL(url);
        // At "/" the parent is the same URL, and without this test the loop would not end.
        if (parent == url)
            return root_;
        if (!localPath(parent).startsWith(rootPath))
            return root_;
        url = parent;
    }
}

QList<std::shared_ptr<SizeNode>> SizeMapModel::trail() const
{
    const std::shared_ptr<SizeNode> shown = currentNode();
    if (!shown)
        return {};
    const QString shownPath = localPath(shown->url);
    QList<std::shared_ptr<SizeNode>> nodes{root_};
    while (nodes.last() != shown) {
        std::shared_ptr<SizeNode> next;
        for (const auto& child : nodes.last()->children) {
            const QString path = localPath(child->url);
            // The slash keeps "/a/b" from matching a shown "/a/bc". When no child leads further
            // down, the trail ends at the last node found.
            if (path == shownPath || shownPath.startsWith(path + u'/')) {
                next = child;
                break;
            }
        }
        if (!next)
            break;
        nodes.append(next);
    }
    return nodes;
}

void SizeMapModel::zoomOut()
{
    const std::shared_ptr<SizeNode> shown = currentNode();
    if (!shown || shown == root_)
        return;
    // Goes up from the node that is shown, not from the zoom URL: that one may name a file or a
    // folder missing from the tree, and its parent could be the folder already on screen.
    setZoomURL(parentURL(shown->url));
    setHovered(std::nullopt);
}

QList<SizeTile> SizeMapModel::tiles(double width, double height)
{
    const std::shared_ptr<SizeNode> shown = currentNode();
    if (!shown)
        return {};
    // Sizes are cut to whole points, so 640.7 by 480.2 and 640.1 by 480.9 share the key part
    // "640x480" and the second call returns the first one's tiles.
    const QString key = localPath(shown->url) + u'|' + QString::number(qint64(std::trunc(width))) + u'x'
        + QString::number(qint64(std::trunc(height))) + u'|' + QString::number(revision_);
    if (!cache_ || cache_->key != key) {
        // The root is compared as well because a rescan replaces it under an unchanged revision.
        if (!plan_ || plan_->revision != revision_ || plan_->root != root_)
            plan_ = Plan{revision_, root_, {}};
        // The same folder of the same tree at another size: its tiles move.
        QList<SizeTile> tiles;
        if (cache_ && cache_->shown == shown && cache_->revision == revision_)
            tiles = std::move(cache_->tiles);
        // Tiles left from another size are moved in place where the plan can do so; otherwise, as
        // on the first call for a folder, they are laid out anew.
        if (!plan_->plan.place(tiles, *shown, width, height))
            tiles = plan_->plan.layout(*shown, width, height);
        cache_ = Cache{key, shown, revision_, std::move(tiles)};
    }
    return cache_->tiles;
}

std::optional<SizeTile> SizeMapModel::tile(const QPointF& point, double width, double height)
{
    const QList<SizeTile> all = tiles(width, height);
    // QRectF::contains takes the right and bottom edges in as well.
    const auto contains = [&point](const SizeTile& tile) {
        const QRectF& r = tile.rect;
        // Left and top edges count, right and bottom do not, so a point on the border of two
        // neighbours belongs to one of them: x = 100 is outside a tile from 0 to 100 and inside
        // the one starting at 100.
        return point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom();
    };
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (it->depth == 1 && contains(*it))
            return *it;
    }
    for (const SizeTile& tile : all) {
        if (tile.depth == 0 && contains(tile))
            return tile;
    }
    return std::nullopt;
}

void SizeMapModel::remove(const QUrl& url)
{
    // Noted even when there is no tree yet, since later trees of this run are filtered by the same
    // list.
    removed_.append(url);
    if (root_)
        root_ = withoutRemoved(root_);
    if (selected_ == url)
        setSelected(std::nullopt);
    setHovered(std::nullopt);
    raiseRevision();
}

void SizeMapModel::refreshStatus()
{
    const double quiet = silence();
    setFilesText(SizeScanner::statusText(scanFiles_, scanFolder_, quiet));
    // Silence alone is not a stall: before the scanner has named a folder this stays false however
    // long it takes. With a folder, 19.9 s is not stalled and 20 s is.
    setStalled(quiet >= kStallSeconds && scanFolder_.has_value());
}

void SizeMapModel::applyPartial(int run, std::shared_ptr<SizeNode> tree)
{
    // The second test matters after `finish`, which keeps the run number: a late partial tree
    // would otherwise replace the complete one. The tree must not be null, as its file count is
    // read below.
    if (run != run_ || !scanning_)
        return;
    setRoot(withoutRemoved(std::move(tree)));
    scanFiles_ = root_->files;
    raiseRevision();
}

void SizeMapModel::noteActivity(int run, const std::optional<QUrl>& folder, qint64 skipped)
{
    if (run != run_)
        return;
    // Taken before the scanning test, so a count that arrives after the scan finished still shows;
    // the folder and the status line no longer change then.
    setSkippedFolders(skipped);
    if (!scanning_)
        return;
    scanFolder_ = folder ? std::optional(Agent::homeAbbreviated(displayText(nativePath(*folder)), home_)) : std::nullopt;
    lastActivity_ = clock_->now();
    refreshStatus();
}

void SizeMapModel::finish(int run, std::shared_ptr<SizeNode> tree)
{
    if (run != run_)
        return;
    setRoot(withoutRemoved(std::move(tree)));
    setScanning(false);
    raiseRevision();
}

std::shared_ptr<SizeNode> SizeMapModel::withoutRemoved(std::shared_ptr<SizeNode> tree) const
{
    for (const QUrl& url : removed_) {
        // The nodes from the root down to the item are copied before the
        // removal edits them: the scanner's later trees reuse its nodes, and
        // it still writes their parent links while it runs.
        const QString path = localPath(url);
        QList<std::shared_ptr<SizeNode>> way{tree};
        while (way.last()->url != url) {
            // Follows the one child at each level that is the item or a folder above it. For
            // "/a/b/c" in the tree of "/a" the way is "/a", "/a/b", "/a/b/c".
            const auto& children = way.last()->children;
            const auto next = std::find_if(children.begin(), children.end(), [&](const auto& child) {
                return child->url == url || (child->isFolder && isBelow(path, localPath(child->url)));
            });
            if (next == children.end())
                break;
            way.append(*next);
        }
        // An item the tree does not hold changes nothing, and the root itself is not removed.
        if (way.size() < 2 || way.last()->url != url)
            continue;
        const auto copied = [](const SizeNode& node) {
            auto copy = std::make_shared<SizeNode>();
            // Copied field by field so that no parent link is read, which the scanner may be
            // writing on its own thread.
            copy->url = node.url;
            copy->name = node.name;
            copy->isFolder = node.isFolder;
            copy->size = node.size;
            copy->files = node.files;
            copy->children = node.children;
            return copy;
        };
        auto copy = copied(*tree);
        tree = copy;
        for (qsizetype level = 1; level < way.size(); ++level) {
            auto below = copied(*way.at(level));
            // The copied child list still points at the original node, so that pointer is found
            // and swapped for the copy. Siblings off the way stay shared with the scanner's tree.
            copy->children[copy->children.indexOf(way.at(level))] = below;
            copy = below;
        }
        tree->remove(url);
    }
    return tree;
}

void SizeMapModel::setRoot(std::shared_ptr<SizeNode> tree)
{
    root_ = std::move(tree);
    Q_EMIT rootChanged();
}

void SizeMapModel::setScanning(bool scanning)
{
    if (scanning_ == scanning)
        return;
    scanning_ = scanning;
    Q_EMIT scanningChanged();
}

void SizeMapModel::setFilesText(const QString& text)
{
    if (filesText_ == text)
        return;
    filesText_ = text;
    Q_EMIT filesTextChanged();
}

void SizeMapModel::setStalled(bool stalled)
{
    if (stalled_ == stalled)
        return;
    stalled_ = stalled;
    Q_EMIT stalledChanged();
}

void SizeMapModel::setSkippedFolders(qint64 count)
{
    if (skippedFolders_ == count)
        return;
    skippedFolders_ = count;
    Q_EMIT skippedFoldersChanged();
}

void SizeMapModel::raiseRevision()
{
    ++revision_;
    Q_EMIT revisionChanged();
}

double SizeMapModel::silence() const
{
    return std::chrono::duration<double>(clock_->now() - lastActivity_).count();
}

// Static, with its arguments by value: they live in the coroutine while it sleeps, whereas the
// model may be deleted in that time. The model is therefore tested after each sleep before it is
// used.
QCoro::Task<> SizeMapModel::watch(QPointer<SizeMapModel> model, int run, std::shared_ptr<Clock> clock)
{
    while (true) {
        QCoro::Task<> sleeping = clock->sleep(1s);
        co_await sleeping;
        if (!model || model->run_ != run || !model->scanning_)
            co_return;
        model->refreshStatus();
    }
}

} // namespace tarnwick
