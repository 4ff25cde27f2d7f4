#pragma once

#include "search/visual/VisualDiffRuns.h"

#include <QPixmap>
#include <QRegion>
#include <QWidget>

namespace tarnwick {

class ThemeSlider;

// The pictures of a visual diff in the state's mode, on a card of the pane
// colour outlined in the stroke colour. Every picture is fitted whole into
// its cell (aspect fit, never cropped); without a picture a cell stays
// transparent.
//
// Contract (W × H the viewer's size):
// - side by side: two cells of (W − 6) ÷ 2 × H, 6 apart, the first picture
//   on the left;
// - swipe: both pictures fitted in W × H, the second shown only left of
//   x = W × swipe, with a 2-point accent divider starting there; a press
//   and every move of a drag set swipe to x ÷ W clamped to 0…1 (NaN
//   gives 0), measured from the viewer's left edge whatever the
//   pictures' fitted width; other modes ignore the pointer;
// - overlay: the second over the first at the state's opacity, with the
//   opacity slider (at most 220 wide, 8 from the edges) at the bottom
//   centre, shown in this mode only;
// - changes: the second picture at 45 % with the heat picture over it.
// The pictures and the card are drawn once per size (the card also per
// theme) and kept, so a repaint blits copies only, the card only where no
// opaque picture covers it.
// Main thread; the state outlives the viewer.
class VisualDiffViewer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 6;
    static constexpr int kDivider = 2;
    static constexpr double kHeatUnder = 0.45;
    static constexpr int kSliderWidth = 220;
    static constexpr int kSliderPadding = 8;

    explicit VisualDiffViewer(VisualDiff::SheetState& state, QWidget* parent = nullptr);

    ThemeSlider& opacitySlider() const { return *slider_; }
    // The rectangles the first and second pictures are drawn in now; empty
    // without the picture or in the changes mode for the first.
    QRectF firstRect() const;
    QRectF secondRect() const;
    // The swipe divider's left edge.
    double dividerX() const;

    // A picture of `picture`'s size fitted whole into `cell`, centred.
    static QRectF fitted(const QSizeF& picture, const QRectF& cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Scaled {
        qint64 key = 0;
        QSize size;
        QPixmap pixmap;
    };

    void follow();
    void swipeTo(double x);
    // What opaque pictures will cover in the present mode.
    QRegion hidden() const;
    QRectF cell(int index) const;
    const QPixmap& scaled(Scaled& cache, const QImage& image, const QRectF& target);
    const QPixmap& card();
    void paintCard(QPainter& painter, const QRegion& shown);

    VisualDiff::SheetState& state_;
    ThemeSlider* slider_;
    Scaled first_;
    Scaled second_;
    Scaled heat_;
    QPixmap card_;
};

} // namespace tarnwick
