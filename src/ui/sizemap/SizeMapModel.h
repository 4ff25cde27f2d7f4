#pragma once

#include "core/files/SizeNode.h"
#include "core/files/SizeScanner.h"
#include "platform/time/Clock.h"
#include "ui/sizemap/SizeTile.h"
#include "ui/sizemap/SizeTilePlan.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace tarnwick {

class CancelFlag;

// The state behind one size map: the tree of a folder, scanned in the
// background and shown while it grows, the folder the map shows (zoom), the
// tile under the pointer, the selected item, and the tiles of the shown
// folder for a canvas, cached.
//
// Contract:
// - Main thread only. The scan runs on the work pool and reports back by
//   queued calls; each delivery carries the number of the scan it belongs
//   to and is dropped unless that is still the current `run`, so a stopped
//   or restarted scan never paints over a newer one. A released model
//   drops every delivery.
// - Each observed field has a change signal, sent only when the value
//   changes; setting the tree and raising `revision` always signal.
// - While scanning, a watchdog asks `refreshStatus` every second on the
//   clock: `stalled` once the scanner has been silent 20 s or more inside a
//   named folder; any activity report clears it.
// - An item `remove`d stays out of every later tree of the same scan (a
//   scan that had counted it before it went would bring it back); the next
//   `rescan` forgets it. Trees received from the scanner share nodes with
//   it, so a removal copies the nodes on its way instead of editing them.
// - `tiles` are computed once per shown folder, canvas size in whole points
//   and `revision`; what of them does not depend on the canvas size, once
//   per `revision` (a window being resized only places the tiles anew).
class SizeMapModel : public QObject {
    Q_OBJECT
public:
    // What measures the folder: SizeScanner::scan on the model's clock
    // unless tests put a gate in front of it. Runs on the work pool.
    using Scan = std::function<std::shared_ptr<SizeNode>(
        const QUrl& root, const SizeScanner::Update& update, const SizeScanner::Activity& activity,
        const SizeScanner::IsCancelled& isCancelled)>;

    struct Setup {
        std::shared_ptr<Clock> clock = Clock::system();
        Scan scan = {};
        // The home folder that status paths are written below as "~".
        QUrl home = {};
    };

    explicit SizeMapModel(const QUrl& folder, QObject* parent = nullptr);
    SizeMapModel(const QUrl& folder, Setup setup, QObject* parent = nullptr);
    ~SizeMapModel() override;

    // The scanned tree: partial while scanning; none right after a start.
    const std::shared_ptr<SizeNode>& root() const { return root_; }
    // The folder the map shows; the view writes it to zoom.
    const QUrl& zoomURL() const { return zoomURL_; }
    void setZoomURL(const QUrl& url);
    bool scanning() const { return scanning_; }
    const QString& filesText() const { return filesText_; }
    bool stalled() const { return stalled_; }
    qint64 skippedFolders() const { return skippedFolders_; }
    // The id of the tile under the pointer.
    const std::optional<QString>& hovered() const { return hovered_; }
    void setHovered(const std::optional<QString>& id);
    const std::optional<QUrl>& selected() const { return selected_; }
    void setSelected(const std::optional<QUrl>& url);
    // Raised by every change of the tree.
    int revision() const { return revision_; }
    // The folder scanned: the root of the tree.
    const QUrl& base() const { return base_; }
    // The home folder that status paths are written below as "~".
    const QUrl& home() const { return home_; }

    // Starts the scan of `base` again from an empty tree.
    void rescan();
    // Ends the scan and keeps what it counted.
    void stop();
    // Follows a folder chosen elsewhere: zooms to it when it lies in
    // `base` (by path components: "photos2" is not in "photos"), else
    // scans it instead.
    void show(const QUrl& folder);

    // The shown folder: the node of `zoomURL`, the folder of a file, or
    // the nearest folder above that the tree holds; none without a tree.
    std::shared_ptr<SizeNode> currentNode() const;
    // The nodes from the root down to the shown folder.
    QList<std::shared_ptr<SizeNode>> trail() const;
    // Shows the shown folder's parent; nothing at the root.
    void zoomOut();
    // The tiles of the shown folder on a canvas of that size in points.
    QList<SizeTile> tiles(double width, double height);
    // The tile under `point`: inner tiles before their folder tiles.
    std::optional<SizeTile> tile(const QPointF& point, double width, double height);
    // Takes an item moved to the Trash out of the tree.
    void remove(const QUrl& url);
    // Recomputes the status line and `stalled` from the time since the
    // last activity report.
    void refreshStatus();

    // The tiles of `folder` on a canvas: its items, then the items inside
    // the folder tiles large enough for them. None on a canvas of 4 points
    // or less either way, or for a folder of no size.
    static QList<SizeTile> layout(const SizeNode& folder, double width, double height);
    // One level: the tiles of the folder's items of at least a byte,
    // largest first, those under 0.3 % of the total grouped in one tile
    // when there are two or more.
    static QList<SizeTile> layoutLevel(const SizeNode& folder, int depth, const QRectF& rect);

    // A row of the list beside the map: an item and its bar's length, its
    // size against the first listed item's, at most 1 (after a removal a
    // later item may outgrow the first, which keeps its place).
    struct ListItem {
        std::shared_ptr<SizeNode> node;
        double share = 0;
    };
    // The folder's items of at least a byte, in the tree's order.
    static QList<ListItem> listItems(const std::shared_ptr<SizeNode>& folder);

Q_SIGNALS:
    void rootChanged();
    void zoomURLChanged();
    void scanningChanged();
    void filesTextChanged();
    void stalledChanged();
    void skippedFoldersChanged();
    void hoveredChanged();
    void selectedChanged();
    void revisionChanged();
    void baseChanged();

private:
    void applyPartial(int run, std::shared_ptr<SizeNode> tree);
    void noteActivity(int run, const std::optional<QUrl>& folder, qint64 skipped);
    void finish(int run, std::shared_ptr<SizeNode> tree);
    // The tree without what was removed during this scan.
    std::shared_ptr<SizeNode> withoutRemoved(std::shared_ptr<SizeNode> tree) const;
    void setRoot(std::shared_ptr<SizeNode> tree);
    void setScanning(bool scanning);
    void setFilesText(const QString& text);
    void setStalled(bool stalled);
    void setSkippedFolders(qint64 count);
    void raiseRevision();
    double silence() const;
    static QCoro::Task<> watch(QPointer<SizeMapModel> model, int run, std::shared_ptr<Clock> clock);

    std::shared_ptr<Clock> clock_;
    Scan scan_;
    QUrl home_;

    std::shared_ptr<SizeNode> root_;
    QUrl zoomURL_;
    bool scanning_ = false;
    QString filesText_;
    bool stalled_ = false;
    qint64 skippedFolders_ = 0;
    Clock::Duration lastActivity_{};
    std::optional<QString> scanFolder_;
    qint64 scanFiles_ = 0;
    std::optional<QString> hovered_;
    std::optional<QUrl> selected_;
    int revision_ = 0;
    std::shared_ptr<CancelFlag> flag_;
    int run_ = 0;
    struct Cache {
        QString key;
        std::shared_ptr<SizeNode> shown;
        int revision = 0;
        QList<SizeTile> tiles;
    };
    std::optional<Cache> cache_;
    struct Plan {
        int revision = 0;
        // Held, so the plan's folders outlive it.
        std::shared_ptr<SizeNode> root;
        SizeTilePlan plan;
    };
    std::optional<Plan> plan_;
    QUrl base_;
    // Items moved to the Trash since the scan started.
    QList<QUrl> removed_;
};

} // namespace tarnwick
