#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QRectF>

#include <functional>

class QPainter;

namespace tarnwick {

// One round choice of the studio's background: its content (painted at
// each paint into the 30-point square) clipped to a circle, ringed inside
// its edge 2.5 points wide in the signal orange while chosen, else 1 point
// wide in the controls' outline; both inks are moved toward the text
// until they stand apart from the card by 3:1. The whole circle is the
// press target; no other chrome. Its name is its tooltip and what
// assistive technology reads. Main thread.
class StudioSwatch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSide = 30;
    static constexpr double kChosenRing = 2.5;
    static constexpr double kRing = 1;

    using Content = std::function<void(QPainter& painter, const QRectF& square)>;

    // `name` in English; it is localised here.
    StudioSwatch(const QString& name, Content content, QWidget* parent = nullptr);

    bool chosen() const { return chosen_; }
    void setChosen(bool chosen);
    QColor ringInk() const;
    double ringWidth() const { return chosen_ ? kChosenRing : kRing; }

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    Content content_;
    bool chosen_ = false;
};

} // namespace tarnwick
