#pragma once

#include <QColor>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class QVariantAnimation;

namespace tarnwick {

// A segmented switch: one cell per title in a row, the chosen one on a pill
// that slides between cells. The owner holds the choice (an index) and maps
// its own enumeration to it; the switch shows the index it is given and
// reports what the user picks.
//
// Contract (points):
// - 32 tall and as wide as laid out: a track of `Theme.text` at 6 % with
//   corners Theme::radius(9), the row inset 3 on every side, each cell an
//   equal share of it and 26 tall. The pill (corners Theme::radius(7),
//   shadow black at 30 % dark / 12 % light, half a point down) lies under
//   the chosen cell only while 0 ≤ selection < number of titles.
// - Titles are localised, content font 12 with the theme's tracking,
//   medium on the chosen cell and regular elsewhere, shrinking to 80 %
//   before they are cut; the chosen title's ink and the pill's fill are the
//   style's (pillFill, titleInk), the others `Theme.textDim`.
// - A click on cell i, or Left/Right with focus (stopping at the ends),
//   emits picked(i), also when i is already chosen, and shows i at once.
// - A new selection slides the pill over 0.28 s when "animateTabSwitch"
//   (on when unset) is on and the desktop does not ask for less motion;
//   otherwise, and while hidden, it lands at once.
// Main thread.
class PillSwitch : public QWidget {
    Q_OBJECT
public:
    enum class Style { sidebar, light, accent };

    static constexpr double kHeight = 32;
    static constexpr double kInset = 3;
    static constexpr double kCellHeight = 26;
    static constexpr double kTitleSize = 12;
    static constexpr double kLeastScale = 0.8;
    static constexpr int kAnimationMilliseconds = 280;
    static inline const QString kAnimateKey = QStringLiteral("animateTabSwitch");

    PillSwitch(const QStringList& titles, Style style, QWidget* parent = nullptr);

    int selection() const { return selection_; }
    // Shows `index` as chosen; emits nothing.
    void setSelection(int index);
    QStringList titles() const { return titles_; }
    void setTitles(const QStringList& titles);
    Style style() const { return style_; }

    static QColor pillFill(Style style);
    static QColor titleInk(Style style);
    // The ink and the font of cell `index` as drawn now.
    QColor inkOf(int index) const;
    QFont fontOf(int index) const;
    // Cell `index` in the widget's coordinates.
    QRectF cellRect(int index) const;
    // The pill where it is drawn now; empty when no cell is chosen.
    QRectF pillRect() const;
    bool isAnimating() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void picked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(int index);
    void describe();
    bool animates() const;
    QRectF rowRect() const;

    QStringList titles_;   // localised
    Style style_;
    int selection_ = 0;
    // Where the pill starts from, in cells, while it slides.
    double from_ = 0;
    QVariantAnimation* motion_;
};

} // namespace tarnwick
