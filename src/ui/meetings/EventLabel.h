#pragma once

#include "capture/calendar/DayRow.h"
#include "remote/google/Meeting.h"

#include <QAbstractButton>
#include <QColor>

namespace tarnwick {

class ThemeText;

// The clickable label of an event row: the meeting's title (two lines at
// most, struck through and dim when declined) over a detail line of the
// row's detail and the meeting's place joined by " · " (none when both are
// missing), on a rounded plate. A live label (current and not all-day) is
// tinted in the event's colour at 14 % and outlined in it; others take the
// text colour at 4 % and 10 %. An ended event's label is at 80 %. Texts
// and edges are kept legible on the card (DayCalendarInk).
// Main thread.
class EventLabel : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kPastOpacity = 0.8;

    explicit EventLabel(QWidget* parent = nullptr);

    void setContent(const Meeting& meeting, const std::optional<QString>& detail, DayRow::Time time);

    ThemeText& title() const { return *title_; }
    // Hidden when the line is empty.
    ThemeText& detail() const { return *detail_; }
    bool isLive() const;
    double opacity() const { return time_ == DayRow::Time::past ? kPastOpacity : 1.0; }
    QColor fill() const;
    QColor outline() const;
    // 14 for the instrument style, 8 for teenage, else 10.
    static double cornerRadius();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Meeting meeting_;
    DayRow::Time time_ = DayRow::Time::upcoming;
    ThemeText* title_;
    ThemeText* detail_;
};

} // namespace tarnwick
