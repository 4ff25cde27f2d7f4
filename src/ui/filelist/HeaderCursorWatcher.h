#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QHeaderView;
class QMouseEvent;
class QTableView;

namespace tarnwick {

// Column resizing on the header of a table (the header's parent): the
// resize cursor while the pointer is near a column divider, resizing by
// dragging a divider, and sizing a column to fit its contents by
// double-clicking it. A divider is the right edge of a column that is not
// hidden; the pointer is near one within `kReach` pixels, the nearer of two
// winning and the earlier column on a tie; only columns the user may resize
// (TableColumns::userResizable) have one that counts. A press near a divider
// is the watcher's and never reaches the header; every other event passes.
//
// Contract:
// - Hovering near a divider pushes the resize cursor as the application's
//   override cursor once; moving away, leaving the header or `stop()` pops
//   it. A drag pushes it once more until the release.
// - A drag gives the column the width it started with plus the pointer's
//   travel, in whole pixels (halves away from zero), within the column's
//   limits, and changes it only when that differs.
// - A double-click gives the column the width its rows and title ask for
//   (the table's size hints, less the column spacing) within its limits,
//   only when that differs by more than half a pixel.
// - Both record the column as the table's last hand-resized one
//   (`handResizedColumn`, kept for the table's life) and report every width
//   they set through `userResized`.
// - `stop()` ends all of it; the destructor stops. Main thread only.
class HeaderCursorWatcher : public QObject {
    Q_OBJECT
public:
    explicit HeaderCursorWatcher(QHeaderView& header);
    ~HeaderCursorWatcher() override;

    void stop();

    // The column whose divider is near `x` (the header viewport's
    // coordinates), if any.
    std::optional<int> dividerAt(double x) const;
    bool showsResizeCursor() const { return showing_; }

    static constexpr double kReach = 6;

    // The key (TableColumns::key) of the column the user last resized by
    // hand in the table; none when there is none.
    static std::optional<QString> handResizedColumn(const QTableView& table);
    static void recordHandResize(QTableView& table, int column);

Q_SIGNALS:
    // The user set the column's width.
    void userResized(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* table() const;
    void hover(const QMouseEvent& event);
    void hideCursor();
    bool press(const QMouseEvent& event);
    void dragTo(const QMouseEvent& event);
    void sizeToFit(int column);

    struct Drag {
        int column;
        double startX;
        int startWidth;
    };

    QPointer<QHeaderView> header_;
    bool showing_ = false;
    std::optional<Drag> drag_;
    // A press the watcher took: its release is the watcher's too.
    bool pressTaken_ = false;
};

} // namespace tarnwick
