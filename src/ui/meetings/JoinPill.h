#pragma once

#include "remote/google/Meeting.h"
#include "ui/kit/EasedValue.h"

#include <QAbstractButton>
#include <QVariantAnimation>

namespace tarnwick {

// The meetings button's Join: a camera and "Join" (narrow 12 semibold) in
// on-accent ink on the accent (85% while hovered), 10 points either side,
// 28 high, in the style's corner radius. While the meeting's reminder is
// the one due it pulses: a ring 3 points beyond it, 2 points wide in the
// accent, grows by 18% while fading from 70% to nothing, every 1.4 s, for
// ever, whether or not the desktop asks for less motion. The ring is drawn
// by whoever holds the pill (it lies outside the pill), from `ringScale`
// and `ringOpacity`.
//
// Contract:
// - `setMeeting` sets what it joins; the pulse starts over (from the
//   pill's edge) when the pill is shown and whenever `alerting` changes.
// - Hover eases over 0.12 s, at once with less motion.
// Main thread.
class JoinPill : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 28;
    static constexpr int kPadding = 10;
    static constexpr int kRingOutset = 3;
    static constexpr double kRingGrowth = 0.18;
    static constexpr double kRingOpacity = 0.7;
    static constexpr int kPulseMilliseconds = 1400;

    explicit JoinPill(QWidget* parent = nullptr);

    void setMeeting(const Meeting& meeting, bool alerting);
    const Meeting& meeting() const { return meeting_; }
    bool isAlerting() const { return alerting_; }
    bool isPulsing() const { return pulse_.state() == QAbstractAnimation::Running; }
    bool isHovered() const { return hovered_; }

    double ringScale() const;
    double ringOpacity() const;
    // The pill's radius and the ring's.
    static double radius();
    static double ringRadius() { return radius() + kRingOutset; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void ringChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void restartPulse();
    QFont labelFont() const;

    Meeting meeting_;
    bool alerting_ = false;
    bool hovered_ = false;
    EasedValue hover_;
    QVariantAnimation pulse_;
};

} // namespace tarnwick
