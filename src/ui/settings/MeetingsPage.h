#pragma once

#include "remote/google/CalendarAccess.h"

#include <QWidget>

namespace tarnwick {

class ClientSecretField;
class MeetingCalendar;
class MeetingCenter;
class SegmentedChoice;
class SettingsRow;
class SheetButton;
class SheetTextField;
class ThemeText;
class ThemedPicker;

// The Meetings page: where meetings come from, the Google account, the
// OAuth client ID it signs in with and the client secret when Google wants
// one, the desktop's calendar, the reminder and the sidebar's meetings
// button. Everything but the secret (kept in the keyring by its field)
// lives in the meeting calendar and MeetingCenter, which store each change
// at once; the page follows them. Calendar access is asked as the page is
// built. Main thread.
class MeetingsPage : public QWidget {
    Q_OBJECT
public:
    MeetingsPage(MeetingCalendar& calendar, MeetingCenter& center, CalendarAccess access, QWidget* parent = nullptr);

    // "Never", "At start", "5 min before".
    static QString reminderLabel(int minutes);

    SegmentedChoice& sourcePicker() const { return *source_; }
    SettingsRow& accountRow() const { return *account_; }
    SheetButton& signInButton() const { return *signIn_; }
    // Shown while a sign-in waits for the browser.
    SheetButton& cancelSignInButton() const { return *cancelSignIn_; }
    SheetButton& signOutButton() const { return *signOut_; }
    SheetTextField& clientIDField() const { return *clientID_; }
    ClientSecretField& clientSecretField() const { return *secret_; }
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
    SheetButton* cancelSignIn_ = nullptr;
    SheetButton* signOut_ = nullptr;
    SheetTextField* clientID_ = nullptr;
    ClientSecretField* secret_ = nullptr;
    SettingsRow* calendarRow_ = nullptr;
    SheetButton* useCalendar_ = nullptr;
    ThemedPicker* reminder_ = nullptr;
    ThemeText* error_ = nullptr;
};

} // namespace tarnwick
