#pragma once

#include "core/panes/RowShading.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>


namespace tarnwick {

// What a list hands the shading behind its rows on every render: a shading
// value per displayed row (sizes or dates, in display order; empty in the
// other modes), the selected rows, the row a drag is over, whether a table
// is followed at all, whether the list's pane is the active one, and a key
// of the list's content (tab, folder, row count, layout, visibility) that
// lets an update that changes nothing visible skip the full repaint; a list
// without one is fully repainted on every update. A plain value.
struct RowShadingBackground {
    QList<qint64> sizes;
    QSet<qint64> selectedRows;
    std::optional<qint64> dropRow;
    bool findsTable = true;
    bool focused = true;
    std::optional<size_t> contentKey;
};

// The shading behind a list's table: it paints into the table's viewport
// before the table does (a paint filter on the viewport), so the rows draw
// over it, in this order: the pane colour (none on a glass theme), the
// chosen shading at its strength (zebra bands on odd rows, a gradient, or
// black bands by size or by date), the hover row, the selection as one
// rounded block per run of adjacent rows with hairlines between its rows,
// and the dashed outline of the drop row. The table's own selection
// highlight is made clear when the view attaches to it. No band stands
// further from the pane colour than half the inactive selection does
// (bandCeiling), so a shaded row never reads as selected, nor hides its icon.
//
// Contract:
// - The table is the source's (the list's page on screen), followed while
//   it is shown in the host's window and covers more than half the host;
//   it is looked for again on every update, page swap
//   (AppNotifier::fileListPagesDidSwap) and paint.
// - `update` stores the host's values and repaints only what changed: a
//   new mode, strength, value list or content key (or none) repaints the
//   whole viewport; a selection change, a new drop row or a focus change
//   repaints each changed row and its neighbours, grown by 2 pixels, up to
//   63 rows (more repaint everything); the same values and key repaint
//   nothing. The table's grid shows only while no bands do.
// - Hover: the row under the pointer while it moves over the viewport;
//   a change repaints the old and the new row, grown by 1 pixel. A scroll
//   clears it and repaints everything; so does leaving the viewport.
// - A resize of the viewport or a new row height repaints everything at
//   once and then 60 times a second until 0.8 s after the last one.
// - A table whose selection went empty while the list still has selected
//   rows gets those below its row count back, at the next turn after an
//   update and 0.3 s later.
// - Theme changes (ThemeNotifier::didChange) repaint everything.
// Main thread only; the table is held weakly.
class ShadingView : public QObject {
    Q_OBJECT
public:
    using TableSource = std::function<QTableView*()>;

    static constexpr int kMostRowsInvalidated = 63;
    // The room left and right of the rows' bands and selection blocks.
    static constexpr double kSideInset = 12;
    static constexpr std::chrono::milliseconds kLivePeriod{800};
    static constexpr std::chrono::milliseconds kLiveInterval{16};
    static constexpr std::chrono::milliseconds kRestoreAgain{300};

    ShadingView(QWidget& host, TableSource source, QObject* parent = nullptr);
    ~ShadingView() override;

    void update(RowShading mode, double strength, const RowShadingBackground& background);

    QTableView* table() const { return table_; }
    RowShading mode() const { return mode_; }
    double strength() const { return strength_; }
    const QSet<qint64>& selectedRows() const { return selectedRows_; }
    std::optional<qint64> hoverRow() const { return hoverRow_; }
    std::optional<qint64> dropRow() const { return dropRow_; }
    void setHoverRow(std::optional<qint64> row);
    bool liveRedrawing() const { return liveTimer_.isActive(); }

    // Follows the source's table when it covers the host, leaving one that
    // no longer does.
    void attachToTable();
    void detachFromTable();

    // The opacity of each row's band by size: 0.55 × min(strength, 1) ×
    // (ln(v + 1) / ln(largest + 1))², 0 for values of 0 or less and for a
    // strength of 0 or less.
    static QList<double> sizeShades(const QList<qint64>& values, double strength);
    // The most opacity a band of `ink` may have over the pane colour of the
    // appearance now: half the inactive selection's distance from the pane,
    // in luma, over the ink's. A mode's bands are scaled down together
    // when their strongest would pass it, so their order still shows.
    static double bandCeiling(const QColor& ink);
    // The hairlines' inset from either side.
    static double hairlineInset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Drawing, in the viewport's coordinates.
    void paint(QPainter& painter) const;
    // The rows on screen of `shades`, each scaled so that no band outshines
    // the selection (`top` is the shades' own ceiling).
    void drawBands(QPainter& painter, const QList<double>& shades, const QColor& ink, double inset, double top) const;
    void drawHover(QPainter& painter) const;
    void drawSelection(QPainter& painter) const;
    void drawDropRow(QPainter& painter) const;
    // The size or date mode's shade of every row.
    const QList<double>& valueShades() const;
    QRectF rowRect(qint64 row) const;
    QPainterPath rowPath(const QRectF& rect, double inset) const;
    // The rows on screen, half open; empty without a table.
    RowRange visibleRows() const;
    qint64 rowCount() const;
    double viewWidth() const;

    bool stillCovers(const QTableView& table) const;
    void fullRedraw();
    // The rows whose selection differs between `wasSelected` and now.
    QSet<qint64> flippedRows(const QSet<qint64>& wasSelected) const;
    void invalidateRows(const QSet<qint64>& rows);
    void markRow(qint64 row, int grow);
    void setDropRow(std::optional<qint64> row);
    void liveRedraw();
    void liveTick();
    void restoreSelection();
    void scheduleSelectionRestore();
    void updateSeparators();

    QPointer<QWidget> host_;
    TableSource source_;
    QPointer<QTableView> table_;
    QList<QMetaObject::Connection> tableWatches_;

    RowShading mode_ = RowShading::none;
    double strength_ = 0.5;
    QList<qint64> sizes_;
    QSet<qint64> selectedRows_;
    std::optional<qint64> dropRow_;
    bool focused_ = true;
    bool findsTable_ = true;
    std::optional<size_t> contentKey_;
    std::optional<qint64> hoverRow_;
    int rowHeight_ = 0;

    struct ShadeCache {
        RowShading mode = RowShading::none;
        QList<qint64> values;
        double strength = 0;
        QList<double> shades;
    };
    mutable std::optional<ShadeCache> shadeCache_;

    QTimer liveTimer_;
    std::chrono::steady_clock::time_point liveUntil_;
};

} // namespace tarnwick
