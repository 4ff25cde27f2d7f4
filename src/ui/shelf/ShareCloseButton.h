#pragma once

#include <QAbstractButton>

namespace tarnwick {

// The small round "xmark" button of the shelf's cards: the symbol centred
// in a square frame, dim, and on hover in the sidebar text over a circle
// of it at 12 %; only the circle takes clicks. Main thread.
class ShareCloseButton : public QAbstractButton {
    Q_OBJECT
public:
    // `label` is the help and the accessible name, localised.
    ShareCloseButton(double symbolSize, int frame, const QString& help, const QString& label,
                     QWidget* parent = nullptr);

    bool hovered() const { return hovered_; }
    QSize sizeHint() const override { return {frame_, frame_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    double symbolSize_;
    int frame_;
    bool hovered_ = false;
};

} // namespace tarnwick
