#pragma once

#include "ui/kit/EasedValue.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QStringList>
#include <QWidget>

namespace tarnwick {

// The segmented switch at the top of the sidebar that chooses its page:
// equal segments, one per title, on a rounded track, with the raised pill
// of the tab strip under the chosen one.
//
// Contract:
// - A press anywhere in a segment's rectangle chooses it: `chosen` says
//   so; the owner stores the choice and hands it back with setSelection.
// - The pill lies under the selection limited to the segments (a value
//   outside them puts it under the nearest end); only a title whose index
//   is the selection is drawn as chosen.
// - The pill springs to a new selection while `animate` is on and the
//   desktop allows motion; otherwise, and on resizes, it jumps.
// - Titles are localised at each paint; the chosen one is medium weight,
//   in the sidebar text colour when dark and the pane colour (on the dark
//   pill) when light; the others in the dim sidebar text colour.
// Padded 3 points on every side; segments are 24 points high. Main thread.
class SidebarModeSwitch : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 3;
    static constexpr int kSegmentHeight = 24;

    explicit SidebarModeSwitch(QStringList titles, QWidget* parent = nullptr);

    int selection() const { return selection_; }
    void setSelection(int selection);
    bool animates() const { return animate_; }
    void setAnimate(bool animate) { animate_ = animate; }

    const QStringList& titles() const { return titles_; }
    QRectF segmentRect(int index) const;
    // The pill as drawn now, and where it is going.
    QRectF pillRect() const;
    QRectF targetPillRect() const;
    bool isPillMoving() const { return pillX_.isMoving(); }
    bool marksTitle(int index) const { return index == selection_; }
    QColor titleColor(int index) const;
    QFont titleFont(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    double segmentWidth() const;
    int pillIndex() const;
    void placePill(bool animated);

    const QStringList titles_;
    int selection_ = 0;
    bool animate_ = true;
    EasedValue pillX_;
};

} // namespace tarnwick
