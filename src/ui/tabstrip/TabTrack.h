#pragma once

#include "ui/kit/EasedValue.h"

#include <QPainterPath>
#include <QRectF>
#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintHighlight(QPainter& painter, const QRectF& pill) const;

    QRectF target_;
    bool highlighted_ = false;
    EasedValue x_;
    EasedValue width_;
};

} // namespace tarnwick
