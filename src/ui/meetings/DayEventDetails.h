#pragma once

#include "remote/google/Meeting.h"

#include <QTimeZone>
#include <QWidget>

class QScrollArea;

namespace tarnwick {

class MeetingCenter;
class SheetButton;
class ThemeText;

// What the day calendar's popover shows of one meeting, 300 points wide:
// its title (wrapping, never cut), its time or "All day", its calendar
// with the calendar's colour, its place (selectable), "Join" when it has a
// link, up to 8 attendees and a line for the rest, its notes (selectable,
// scrolling between 60 and 220 points tall) and "Open in Google Calendar"
// when its page is one of Google Calendar's https pages. Each part shows
// only when the meeting has it. Neither button closes the popover.
// Main thread.
class DayEventDetails : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kPadding = 14;
    static constexpr int kAttendeesShown = 8;
    static constexpr int kNotesLeast = 60;
    static constexpr int kNotesMost = 220;

    DayEventDetails(const Meeting& meeting, MeetingCenter& center,
                    const QTimeZone& zone = QTimeZone::systemTimeZone(), QWidget* parent = nullptr);

    const Meeting& meeting() const { return meeting_; }
    ThemeText& title() const { return *title_; }
    ThemeText& time() const { return *time_; }
    // Null for a part the meeting does not have.
    ThemeText* calendarName() const { return calendar_; }
    ThemeText* location() const { return location_; }
    SheetButton* joinButton() const { return join_; }
    // The names shown, then the overflow line when there is one.
    const QList<ThemeText*>& attendeeLines() const { return attendees_; }
    QScrollArea* notesArea() const { return notes_; }
    SheetButton* calendarPageButton() const { return page_; }

private:
    void sizeNotes();

    Meeting meeting_;
    ThemeText* title_;
    ThemeText* time_;
    ThemeText* calendar_ = nullptr;
    ThemeText* location_ = nullptr;
    SheetButton* join_ = nullptr;
    QList<ThemeText*> attendees_;
    QScrollArea* notes_ = nullptr;
    ThemeText* notesText_ = nullptr;
    SheetButton* page_ = nullptr;
};

} // namespace tarnwick
