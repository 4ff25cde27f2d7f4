#pragma once

#include "capture/calendar/DayRow.h"
#include "remote/google/Meeting.h"

#include <QTimeZone>
#include <QWidget>

namespace tarnwick {

class EventLabel;
class EventNode;
class MeetingCenter;
class ThemedPopover;
class ThemeText;
class TimelineRail;

// One all-day or event row of the day calendar: the time column
// (timeWidth, right-aligned, two lines at most), the rail with the event's
// node, and the event's label, whose click asks for its details popover
// on the label's trailing edge. The row carries half the gap to each
// neighbour (`kGap`), which its rail spans, so rows stack without spacing.
// An ended event's time and label are at 80 %, its node at 75 %.
// Main thread.
class DayEventRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimeWidth = 31;
    // The time column's width: 31 points, or wider where the theme's font
    // needs more for "00:00" in the now row's semibold, so no time is cut
    // and every row's rail stands in one line.
    static int timeWidth();
    static constexpr int kRailWidth = 22;
    static constexpr int kSpacing = 6;
    static constexpr int kGap = 5;

    DayEventRow(MeetingCenter& center, const QTimeZone& zone, QWidget* parent = nullptr);
    ~DayEventRow() override;

    void setRow(const Meeting& meeting, const QString& time, const std::optional<QString>& detail,
                DayRow::Time state, bool first, bool last);

    const Meeting& meeting() const { return meeting_; }
    ThemeText& time() const { return *time_; }
    TimelineRail& rail() const { return *rail_; }
    EventNode& node() const { return *node_; }
    EventLabel& label() const { return *label_; }
    ThemedPopover& popover() const { return *popover_; }
    double timeOpacity() const;

Q_SIGNALS:
    // The label was pressed.
    void chosen();
    // The popover closed by itself.
    void dismissed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MeetingCenter& center_;
    QTimeZone zone_;
    Meeting meeting_;
    DayRow::Time state_ = DayRow::Time::upcoming;
    ThemeText* time_;
    EventNode* node_;
    TimelineRail* rail_;
    EventLabel* label_;
    ThemedPopover* popover_;
};

} // namespace tarnwick
