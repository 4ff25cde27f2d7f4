#pragma once

#include "ui/kit/EasedValue.h"

#include <QPainterPath>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace tarnwick {

// The rounded track behind a pane's tab chips, with a rounded hole cut
// where the active chip sits and the active pill drawn in the hole. In the
// dark appearance of a theme that is not flat the track and the pill carry
// the white lit rim; in the light one the pill is the text colour at 86 %
// with a soft shadow.
//
// Contract:
// - The hole slides and resizes only horizontally: its x and width follow
//   `setHole`, springing when asked, jumping otherwise; its y and height
//   are taken as given.
// - It draws the pill only while `highlighted`; it takes no clicks.
// Main thread.
class TabTrack : public QWidget {
    Q_OBJECT
public:
    explicit TabTrack(QWidget* parent = nullptr);

    void setHole(const QRectF& hole, bool highlighted, bool animated);
    // The hole as drawn now, and where it is going.
    QRectF hole() const;
    const QRectF& targetHole() const { return target_; }
    bool isHighlighted() const { return highlighted_; }

    // Corner radii of the track and of the hole, pill and chips by style:
    // 14 and 11 (instrument), 8 and 5 (hardware), 10 and 7 (the others).
    static double outerRadius();
    static double innerRadius();

    // The track's outline over `rect` with the hole cut out by the even-odd
    // rule; no hole while its width is 0 or less.
    static QPainterPath trackWithHole(const QRectF& rect, const QRectF& hole, double outer, double inner);
    // The track's fill and rim over `rect` with the hole cut out (none
    // while its width is 0 or less), and the raised pill over `pill`, as
    // the strip draws them; the sidebar's page switch draws with them too.
    static void paintTrack(QPainter& painter, const QRectF& rect, const QRectF& hole);
    static void paintPill(QPainter& painter, const QRectF& pill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF target_;
    bool highlighted_ = false;
    EasedValue x_;
    EasedValue width_;
};

} // namespace tarnwick
