#pragma once

#include "platform/time/Clock.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class QListView;
class QScrollArea;

namespace tarnwick {

class MeetingCenter;
class MeetingRowDelegate;
class MeetingRowModel;
class SectionCard;
class ThemeText;

// What the meetings popover shows while a calendar is connected: the
// remaining meetings of today and of tomorrow, one card each, in a column
// that scrolls (no scroll bars) once it is taller than 420 points: for a
// width it asks the height of its cards, up to 420.
//
// Contract:
// - Evaluated when made, at every change of the centre and every 30 s on
//   the clock, counted from when it was made; each evaluation reads the
//   clock and keeps nothing of the last.
// - Nothing upcoming: one "Today" card saying "Loading…" while the centre
//   refreshes, else "No more meetings today or tomorrow.". Otherwise a
//   "Today" card and a "Tomorrow" card, each only when it has rows.
// - A row's Join asks the centre to join that meeting and then calls
//   `close`; nothing else here changes state.
// Main thread; the centre and the clock outlive it.
class MeetingList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxHeight = 420;
    static constexpr int kSpacing = 10;
    static constexpr std::chrono::seconds kTick{30};

    MeetingList(MeetingCenter& center, std::shared_ptr<Clock> clock, std::function<void()> close,
                QWidget* parent = nullptr);

    void evaluate();

    SectionCard& emptyCard() const { return *emptyCard_; }
    ThemeText& emptyText() const { return *emptyText_; }
    SectionCard& todayCard() const { return *todayCard_; }
    SectionCard& tomorrowCard() const { return *tomorrowCard_; }
    QListView& todayList() const { return *todayList_; }
    QListView& tomorrowList() const { return *tomorrowList_; }
    MeetingRowModel& todayRows() const { return *todayRows_; }
    MeetingRowModel& tomorrowRows() const { return *tomorrowRows_; }
    QScrollArea& scrollArea() const { return *scroll_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QListView* makeList(MeetingRowModel* rows);
    void join(const MeetingRowModel& rows, int row);
    int needed(int width) const;
    void fitColumn();

    MeetingCenter& center_;
    std::shared_ptr<Clock> clock_;
    std::function<void()> close_;
    MeetingRowModel* todayRows_;
    MeetingRowModel* tomorrowRows_;
    QScrollArea* scroll_;
    QWidget* column_;
    ThemeText* emptyText_;
    SectionCard* emptyCard_;
    QListView* todayList_;
    SectionCard* todayCard_;
    QListView* tomorrowList_;
    SectionCard* tomorrowCard_;
};

} // namespace tarnwick
