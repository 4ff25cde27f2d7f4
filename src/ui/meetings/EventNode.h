#pragma once

#include "remote/google/Meeting.h"

#include <QWidget>

namespace tarnwick {

// The node of an event row, 22 points square: a disc in the event's colour
// with a white sheen fading downwards and its symbol (DayCalendar::symbol)
// in the icon colour; a declined meeting's is a ring at 70 % with the
// symbol in the dim sidebar ink. An ended event's node is drawn at 75 %.
// Main thread.
class EventNode : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 22;
    static constexpr double kSymbolSize = 10;
    static constexpr double kPastOpacity = 0.75;
    static constexpr double kRingOpacity = 0.7;

    EventNode(const Meeting& meeting, bool past, QWidget* parent = nullptr);

    void setMeeting(const Meeting& meeting, bool past);
    const Meeting& meeting() const { return meeting_; }
    bool isPast() const { return past_; }
    // What the node draws with now.
    bool isRing() const { return meeting_.declined; }
    QColor discColor() const;
    QColor symbolColor() const;
    double opacity() const { return past_ ? kPastOpacity : 1.0; }

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Meeting meeting_;
    bool past_;
};

} // namespace tarnwick
