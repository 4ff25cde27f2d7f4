#pragma once

#include "capture/calendar/DayRow.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tarnwick {

class AppState;
class Clock;
class DayCalendarHeader;
class Defaults;
class MeetingCalendar;
class MeetingCenter;
class PlainTextButton;
class ThemeText;

// The sidebar's day calendar: today's meetings in the local zone as a
// timeline under a header. The body is the set-up hint while no calendar
// can be shown (the last error, or "connect a calendar" while the source
// is off or Google is not signed in), else the rows of the window of the
// stored size (CalendarSize) while today has meetings or a refresh runs,
// else "No events today". Clicking an event opens its details beside it,
// one popover at a time.
//
// Contract:
// - It keeps no copy of the meetings: it reads the center and the calendar
//   at every render, which runs when either changes, when the stored size
//   changes (which also returns the window to the present), at each whole
//   minute of the clock, and on its own buttons.
// - The window's shift lives as long as the card; "Now" clears it.
// - Coming on screen starts the meeting watcher (once, the center's rule).
// - Its size hint follows its rows and, once laid out, its width: the
//   sidebar measures it again when the rows change or a title wraps anew.
// Main thread.
class DayCalendarCard : public QWidget {
    Q_OBJECT
public:
    struct Services {
        MeetingCenter& center;
        MeetingCalendar& calendar;
        Defaults& defaults;
        std::shared_ptr<Clock> clock;
        // Opens the settings window at its meetings page.
        std::function<void()> openSettings;
    };

    static constexpr int kPadding = 8;
    static constexpr int kSpacing = 8;

    // The program's card, over the shared center and the state's settings.
    static DayCalendarCard* make(AppState& app, QWidget* parent);

    explicit DayCalendarCard(Services services, QWidget* parent = nullptr);
    ~DayCalendarCard() override;

    // Renders again for the clock's present.
    void render();

    int shift() const { return shift_; }
    const std::optional<QString>& opened() const { return opened_; }
    // The text that replaces the timeline, when there is one.
    std::optional<QString> setupHint() const;
    // The rows shown, in order, and their widgets (DayEventRow or DayNowRow).
    const QList<DayRow>& shownRows() const { return shown_; }
    QList<QWidget*> rowWidgets() const { return rowWidgets_; }
    DayCalendarHeader& header() const { return *header_; }
    PlainTextButton& hintButton() const { return *hint_; }
    ThemeText& emptyText() const { return *empty_; }
    QWidget& rowList() const { return *list_; }

    // 16 for the instrument style, 10 for teenage, else 12.
    static double cornerRadius();

    // Its height at its present width, where titles may wrap: the sidebar
    // measures its blocks by their hints.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> ticking();
    void choose(const QString& id);
    void closed(const QString& id);
    void placeRows(const QList<DayRow>& rows, const QDateTime& now, const std::optional<QDateTime>& next);

    Services services_;
    QTimeZone zone_;
    int shift_ = 0;
    std::optional<QString> opened_;
    DayCalendarHeader* header_;
    PlainTextButton* hint_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    ThemeText* empty_;
    QList<DayRow> shown_;
    QList<QWidget*> rowWidgets_;
    int hintedHeight_ = -1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tarnwick
