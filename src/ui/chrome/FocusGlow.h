#pragma once

#include <QImage>
#include <QWidget>

namespace tarnwick {

// The soft accent ring round the focused pane in themes without glass (on
// glass the focus light shows the focus instead): the pane's outline
// stroked 2 points wide in the accent at 50 %, blurred by 3 points (the one
// separable blur), and masked from clear at the top to full strength c
// points down (c is 20 in the instrument style, 14 in the teenage style,
// 16 otherwise), so it glows along the sides and the bottom.
//
// The widget reaches 12 points beyond the pane on the left, right and
// bottom (`frameFor`); the pane's outline is its rectangle less those
// margins, with corners of `radius`. Its picture is made again only for a
// new size, radius, accent or appearance. It takes no clicks. Main thread.
class FocusGlow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpread = 12;

    // Where the mask reaches full strength, as a fraction of the height of
    // a glow over a pane `height` points high: c / (height + 12), or 1 when
    // that is not below 1 or height + 12 is not above 1.
    static double rampEnd(double height);
    // The glow's geometry for a pane at `pane`.
    static QRect frameFor(const QRect& pane);

    explicit FocusGlow(double radius, QWidget* parent = nullptr);

    void setRadius(double radius);
    // How often its picture was made; for the tests.
    int renders() const { return renders_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QImage picture(double ratio);

    double radius_;
    QImage picture_;
    QString pictureKey_;
    int renders_ = 0;
};

} // namespace tarnwick
