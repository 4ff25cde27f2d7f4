#pragma once

#include "remote/google/CalendarAccess.h"

#include <QWidget>

namespace tarnwick {

class MeetingCalendar;
class MeetingCenter;
class SegmentedChoice;
class SettingsRow;
class SheetButton;
class SheetTextField;
class ThemeText;
class ThemedPicker;

// The Meetings page: where meetings come from, the Google account and the
// OAuth client ID it signs in with, the desktop's calendar, the reminder
// and the sidebar's meetings button. Everything lives in the meeting
// calendar and MeetingCenter, which store each change at once; the page
// follows them. Calendar access is asked as the page is built. Main thread.
class MeetingsPage : public QWidget {
    Q_OBJECT
public:
    MeetingsPage(MeetingCalendar& calendar, MeetingCenter& center, CalendarAccess access, QWidget* parent = nullptr);

    // "Never", "At start", "5 min before".
    static QString reminderLabel(int minutes);

    SegmentedChoice& sourcePicker() const { return *source_; }
    SettingsRow& accountRow() const { return *account_; }
    SheetButton& signInButton() const { return *signIn_; }
    SheetButton& signOutButton() const { return *signOut_; }
    SheetTextField& clientIDField() const { return *clientID_; }
    SettingsRow& calendarRow() const { return *calendarRow_; }
    SheetButton& useCalendarButton() const { return *useCalendar_; }
    ThemedPicker& reminderPicker() const { return *reminder_; }
    ThemeText& errorLine() const { return *error_; }

private:
    QWidget* sourceGroup();
    QWidget* accountGroup();
    QWidget* calendarGroup();
    QWidget* remindersGroup();
    void refresh();

    MeetingCalendar& calendar_;
    MeetingCenter& center_;
    CalendarAccess access_;
    SegmentedChoice* source_ = nullptr;
    SettingsRow* account_ = nullptr;
    SheetButton* signIn_ = nullptr;
    SheetButton* signOut_ = nullptr;
    SheetTextField* clientID_ = nullptr;
    SettingsRow* calendarRow_ = nullptr;
    SheetButton* useCalendar_ = nullptr;
    ThemedPicker* reminder_ = nullptr;
    ThemeText* error_ = nullptr;
};

} // namespace tarnwick
