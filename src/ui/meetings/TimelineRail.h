#pragma once

#include <QRectF>
#include <QWidget>

namespace tarnwick {

// The rail column of one day-calendar row: a 1.5-point line in the dim
// sidebar ink at 35 %, broken by the row's node in the middle. The line
// above the node is left out on the first shown row, the one below on the
// last, so a single row shows its node alone. The row gives the rail its
// whole height, the halves of the gaps to its neighbours included
// (`gap`), so the rails of neighbouring rows meet without a break.
// Main thread.
class TimelineRail : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLineWidth = 1.5;
    static constexpr double kLineOpacity = 0.35;

    // Takes the node as its child, centred.
    TimelineRail(bool first, bool last, double gap, double width, QWidget* node, QWidget* parent = nullptr);

    bool isFirst() const { return first_; }
    bool isLast() const { return last_; }
    void setEnds(bool first, bool last);
    double gap() const { return gap_; }
    QWidget* node() const { return node_; }
    // The two halves of the line in the rail; empty when left out.
    QRectF upperLine() const;
    QRectF lowerLine() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool first_;
    bool last_;
    double gap_;
    double width_;
    QWidget* node_;
};

} // namespace tarnwick
