#pragma once

#include "ui/visualsearch/ResultThumb.h"

#include <QHash>
#include <QListView>
#include <QImage>
#include <QPoint>
#include <QSet>

#include <optional>

class QPainter;

namespace tarnwick {

class ResultActions;
class VisualSearchResults;

// The results of the visual search as a grid of ResultCells: a list view
// in icon mode over the one results model, drawn by a painting delegate,
// never a widget per cell.
//
// Contract:
// - Columns adapt to the width: as many as fit at least the form's least
//   cell width with the gap between them, sharing the width evenly; rows
//   the same gap apart; cells in the model's order. The window form
//   scrolls itself inside 8 points of padding; the tab form has the height
//   of all its rows and leaves scrolling to the column around it.
// - Only cells that are drawn ask for a ResultThumb, made on first drawing
//   per load key; a thumb whose cell is no longer on screen (a row of
//   overscan kept) is let go with its load.
// - A double-click on a cell opens it, a context click opens its menu, a
//   drag from it carries its file URL (text/uri-list); a single click does
//   nothing, and cells have neither selection nor hover. The tooltip is
//   the cell's labels.
// Main thread.
class ResultGrid : public QListView {
    Q_OBJECT
public:
    enum class Form { window, tab };
    static constexpr int kWindowLeast = 130;
    static constexpr int kTabLeast = 140;
    static constexpr int kWindowGap = 10;
    static constexpr int kTabGap = 12;
    static constexpr int kWindowPadding = 8;

    // `actions` none: the cells do nothing (a grid to look at).
    ResultGrid(VisualSearchResults& results, Form form, ResultActions* actions, QWidget* parent = nullptr);
    ResultGrid(VisualSearchResults& results, Form form, ResultActions* actions, ResultThumb::Services thumbs,
               QWidget* parent = nullptr);
    ~ResultGrid() override;

    VisualSearchResults& results() const { return results_; }
    Form form() const { return form_; }
    int columns() const { return columns_; }
    // The drawn cell of a row in the viewport, gaps left out.
    QRect cellRect(int row) const;
    // The row whose cell holds a point of the viewport; none in a gap.
    std::optional<int> rowAt(QPoint point) const;

    // The thumbs alive now, by load key.
    QList<QString> thumbKeys() const { return thumbs_.keys(); }
    const ResultThumb* thumbFor(const QString& key) const { return thumbs_.value(key).thumb; }

    // Draws the row's cell into `rect` (its gap left out), from the
    // picture of the cell kept while the row is on screen.
    void paintCell(QPainter& painter, const QRect& rect, int row);

    // What a drag of the row carries.
    static QMimeData* dragData(const QUrl& file);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // A row on screen: its thumb, and its cell drawn once until the
    // picture, the size, the match or the theme change.
    struct Entry {
        ResultThumb* thumb = nullptr;
        int row = 0;
        QImage cell;
        qint64 cellPicture = 0;
    };

    Entry& entry(int row);
    // The row's load key, kept until the list changes.
    const QString& keyOf(int row);

    void relayout(bool force);
    void fillBackground();
    void prune();
    int gap() const;

    VisualSearchResults& results_;
    Form form_;
    ResultActions* actions_;
    ResultThumb::Services thumbServices_;
    QHash<QString, Entry> thumbs_;
    QList<QString> keys_;
    int columns_ = 1;
    int cellWidth_ = 0;
    int laidWidth_ = -1;
    std::optional<QPoint> pressed_;
    std::optional<int> pressedRow_;
};

} // namespace tarnwick
