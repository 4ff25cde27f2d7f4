#pragma once

#include "ui/filelist/HeaderGlass.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tarnwick {

class Defaults;
class HeaderCursorWatcher;

// The memory, fit and look of the columns of the table a list shows. The
// list hands it the table it serves now (`TableSource`, asked again on every
// page swap in the host's window, every rebuild of the table's columns
// (AppNotifier::tableColumnsChanged) and every tick of a 1-second timer);
// while that table is shown, the memory is attached to it:
//
// - Widths. At attach the widths stored under the table name (Defaults
//   "columnWidths", through storedColumnWidths) come back: a width from 20
//   to 4,000 pixels, and below 40 only for a "#" column, within the
//   column's limits; columns are keyed by TableColumns::key. A width the
//   user sets (a divider drag or double-click through the header's
//   HeaderCursorWatcher) is stored at once, rounded; widths the fit and
//   hide passes set are applied but never stored, so a narrow pane does not
//   overwrite what the user chose.
// - Fit and hide (`autoHideColumns`), at attach, when the table or its
//   viewport resizes and at every tick: optional columns that do not fit the
//   table's width hide in autoHiddenColumns' order and show again when
//   there is room; `fitColumns` then makes the shown columns end at the
//   viewport's right edge. A column hidden by anyone else stays hidden.
//   Which columns a pass hid is kept per table for the table's life, so a
//   table that is swapped out and back still gets them back.
// - Look (`restyleHeader`), when the header is a TableHeaderView: the
//   theme style's label (HeaderLabelStyle; calm classic themes in the
//   content font's emphasis weight) in the palette's column header ink, else
//   its dim text (calm classic: its strong text), and a HeaderGlass strip
//   under the header in the pane colour, 20 % on glass themes and 45 %
//   otherwise. Restyled at attach, on ThemeNotifier::didChange (at once and
//   again at the next turn), at the next turn after a palette change of the
//   application, when the header's geometry changes and at a tick that finds
//   the appearance changed. Another header keeps the platform's look.
//
// Detaching drops the strip and the watchers; the widths and hidden
// columns stay as they are. Main thread only.
class TableColumnMemory : public QObject {
    Q_OBJECT
public:
    using TableSource = std::function<QTableView*()>;

    // `host` is the widget the table lies in; its window scopes page swaps
    // and its showing asks for an attach. Attaches at the next turn.
    TableColumnMemory(QWidget& host, TableSource source, Defaults& defaults, QObject* parent = nullptr);
    ~TableColumnMemory() override;

    // The name the widths are stored under ("list", "images", "video",
    // "slides"); takes effect at the next attach.
    void setTableName(const QString& name) { tableName_ = name; }
    const QString& tableName() const { return tableName_; }
    QTableView* table() const { return table_; }
    HeaderGlass* glass() const { return glass_; }
    // The appearance the header was last styled for; none before.
    std::optional<bool> paintedDark() const { return paintedDark_; }

    // Attaches to the source's table when none is attached and it is shown.
    void attach();
    void detach();
    // Attaches anew unless the attached table is still the source's and shown.
    void followSource();
    void tick();

    void autoHideColumns();
    void restyleHeader();
    // Resizes at most one shown column so that the shown columns end `width`
    // pixels from their left edge: the first, or the last when the user
    // last resized the first by hand; within its limits, and only for a
    // change of more than half a pixel.
    static void fitColumns(QTableView& table, int width);

    static constexpr int kTickInterval = 1000;
    // Stored widths outside these are ignored; below the narrow one only a
    // "#" column takes one.
    static constexpr double kNarrowest = 20;
    static constexpr double kWidest = 4000;
    static constexpr double kNarrowOnlyForNumber = 40;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The columns a hide pass hid in a table, with the widths they had,
    // kept for the table's life.
    static QHash<int, int>& autoHidden(QTableView& table);

    bool serves(const QTableView& table) const;
    void restoreWidths();
    void saveWidth(int column);
    void styleHeader();
    void restyleSoon();
    void watchTable(bool on);

    QPointer<QWidget> host_;
    TableSource source_;
    Defaults& defaults_;
    QString tableName_;
    QPointer<QTableView> table_;
    bool restored_ = false;
    bool hiding_ = false;
    QTimer timer_{this};
    std::unique_ptr<HeaderCursorWatcher> cursorWatcher_;
    QPointer<HeaderGlass> glass_;
    std::optional<bool> paintedDark_;
    QList<QMetaObject::Connection> attachedWatches_;
};

} // namespace tarnwick
