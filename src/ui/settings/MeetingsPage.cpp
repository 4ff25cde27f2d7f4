/*
 * Builds the meeting settings once and afterwards only updates the widgets in place. The group
 * methods create the controls and keep pointers to those that change; each control writes straight
 * to the calendar or the meeting center. When the calendar reports a change, refresh() copies its
 * state back into the account row, the buttons, the reminder picker and the error text. The page
 * holds references to both objects, so they must outlive it.
 */
#include "ui/settings/MeetingsPage.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "remote/google/GoogleAuth.h"
#include "remote/google/MeetingCalendar.h"
#include "remote/google/MeetingCenter.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/settings/ClientSecretField.h"
#include "ui/settings/SettingsControls.h"
#include "ui/theme/SegmentedChoice.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

using Status = CalendarAccess::Status;
using Weight = SheetButtonStyle::Weight;

QString accountNote(bool available)
{
    return available ? localized(u"Read-only access to your calendars, and your Google Tasks list (tick and add "
                                 "tasks). If you signed in before Tasks existed, sign out and in again. The password "
                                 "goes only to Google's own sign-in page; Tarnwick keeps a sign-in token in the "
                                 "keyring."_s)
                     : localized(u"Google sign-in is not available in this build."_s);
}

} // namespace

MeetingsPage::MeetingsPage(MeetingCalendar& calendar, MeetingCenter& center, CalendarAccess access, QWidget* parent)
    : QWidget(parent), calendar_(calendar), center_(center), access_(std::move(access))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    // These four calls also set the pointers that refresh() uses, so they have to come before the
    // first refresh() at the end, as does the error text.
    layout->addWidget(sourceGroup());
    layout->addWidget(accountGroup());
    layout->addWidget(calendarGroup());
    layout->addWidget(remindersGroup());
    error_ = new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::recordRed(); }, .wraps = true});
    layout->addWidget(error_);
    connect(&calendar_, &MeetingCalendar::changed, this, &MeetingsPage::refresh);
    // The switch for the sidebar button reads its state through a function, so a repaint is asked
    // for rather than a new value set. qOverload<>() picks the update() without arguments from
    // several.
    connect(&center_, &MeetingCenter::showsButtonChanged, this, qOverload<>(&QWidget::update));
    refresh();
}

// Negative means no reminder and zero means the start itself, so both are tested before the
// counted form: -1 gives "Never", 0 gives "At start" and 5 gives "5 min before".
QString MeetingsPage::reminderLabel(int minutes)
{
    if (minutes < 0)
        return pseudoMarked(localized(u"Never"_s));
    if (minutes == 0)
        return pseudoMarked(localized(u"At start"_s));
    return pseudoMarked(localizedNumbers(u"%lld min before"_s, {minutes}));
}

QWidget* MeetingsPage::sourceGroup()
{
    auto* group = new SettingsGroup(u"Calendar"_s);
    QStringList titles;
    for (const MeetingSource source : MeetingSource::allCases)
        titles.append(source.title());
    // Segments are matched by position: titles were added in the order of allCases, the chosen
    // index looks up the same array, and the current source is cast to int. The enumerators must
    // therefore count from 0 in that order.
    source_ = new SegmentedChoice(titles, {[this] { return int(MeetingSource::Value(calendar_.source())); },
                                           [this](int chosen) {
                                               calendar_.setSource(MeetingSource::allCases[std::size_t(chosen)]);
                                           }});
    source_->setFixedWidth(280);
    group->addRow(new SettingsRow(u"Source"_s,
                                  u"Where meetings come from. The bell next to the sidebar button shows the next one; "
                                  "a Join button lights up five minutes before."_s,
                                  source_));
    return group;
}

// All three buttons are made here whatever the state; refresh() decides which of them show. The
// title and note are starting values that it also replaces.
QWidget* MeetingsPage::accountGroup()
{
    auto* group = new SettingsGroup(u"Google account"_s, false);
    signIn_ = SettingsControls::button("Sign in with Google", Weight::primary, [this] { calendar_.signIn(); });
    cancelSignIn_ = SettingsControls::button("Cancel", Weight::normal, [this] { calendar_.cancelSignIn(); });
    signOut_ = SettingsControls::button("Sign Out", Weight::normal, [this] { calendar_.signOut(); });
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(signIn_);
    row->addWidget(cancelSignIn_);
    row->addWidget(signOut_);
    // Built with its title: a row made without one keeps it hidden.
    account_ = group->addRow(new SettingsRow(localized(u"Not signed in"_s), accountNote(calendar_.canSignIn()), buttons,
                                             false));
    // The prompt is the suffix with its first character replaced by an ellipsis, so a suffix of
    // ".example" would show as "…example".
    clientID_ = new SheetTextField(u"…"_s + QString(MeetingCalendar::kClientIDSuffix).mid(1), false);
    // Wide enough for its whole prompt, which names the address's end.
    clientID_->setFixedWidth(std::max(250, clientID_->promptWidth()));
    clientID_->setText(calendar_.clientID());
    // textEdited comes only from the user's typing, not from setText(), so filling the field
    // doesn't write the ID back. Each edit is passed on at once, without a button to confirm it.
    connect(clientID_, &QLineEdit::textEdited, &calendar_, &MeetingCalendar::setClientID);
    group->addRow(new SettingsRow(
        u"OAuth client ID"_s,
        u"Google Cloud Console ▸ APIs & Services: enable the Google Calendar API and the Google Tasks API, then "
        "Credentials ▸ Create credentials ▸ OAuth client ID ▸ Desktop app. Paste the client ID here — it is not a "
        "secret."_s,
        clientID_));
    secret_ = new ClientSecretField;
    SettingsRow* secretRow = group->addRow(SettingsControls::builtRow("OAuth client secret", secret_->note(), secret_));
    // The row is the connection's context, so the closure is dropped with the row it writes to.
    // The note is asked for again because it depends on the field's state.
    connect(secret_, &ClientSecretField::changed, secretRow, [this, secretRow] { secretRow->setNote(secret_->note()); });
    return group;
}

QWidget* MeetingsPage::calendarGroup()
{
    auto* group = new SettingsGroup(u"System calendar"_s);
    const Status status = access_.status();
    // Denied and restricted share one title, as in both cases the calendar can't be read.
    const QString title = status == Status::fullAccess                               ? localized(u"Access allowed"_s)
                          : status == Status::denied || status == Status::restricted ? localized(u"Access denied"_s)
                                                                                     : localized(u"Not asked yet"_s);
    useCalendar_ = SettingsControls::button("Use System Calendar", Weight::normal,
                                            [this] { calendar_.setSource(MeetingSource::calendar); });
    // Offered only while the question is open; once access is settled either way, the row just
    // states the result.
    useCalendar_->setVisible(status == Status::notDetermined);
    calendarRow_ = group->addRow(new SettingsRow(
        title, localized(u"Uses every account the desktop's calendar already has. No separate sign-in."_s),
        useCalendar_, false));
    return group;
}

QWidget* MeetingsPage::remindersGroup()
{
    auto* group = new SettingsGroup(u"Reminders"_s);
    QList<ThemedPicker::Option> options;
    // Each option's value is the number of minutes itself, so the chosen value goes to the
    // calendar without a lookup, unlike the source's segments.
    for (const int minutes : MeetingCalendar::kReminders)
        options.append({minutes, reminderLabel(minutes)});
    reminder_ = new ThemedPicker(options, calendar_.remindMinutes());
    reminder_->setFieldWidth(150);
    connect(reminder_, &ThemedPicker::selectionChanged, this,
            [this](const QVariant& chosen) { calendar_.setRemindMinutes(chosen.toInt()); });
    group->addRow(new SettingsRow(u"Remind me"_s,
                                  u"A notification with a Join button. Allow notifications for Tarnwick in the "
                                  "desktop's settings if none appear."_s,
                                  reminder_));
    group->addRow(new SettingsRow(
        u"Meetings button in the sidebar"_s, u"The bell, the countdown and the Join button next to the sidebar button."_s,
        SettingsControls::smallSwitch([this] { return center_.showsButton(); },
                                      [this](bool on) { center_.setShowsButton(on); })));
    return group;
}

// Reads everything from the calendar and keeps nothing of its own, so it can run at any time once
// the groups exist. Signed in, only "Sign Out" shows; signed out, "Sign in with Google" shows,
// joined by "Cancel" while there is a sign-in that can be cancelled.
void MeetingsPage::refresh()
{
    const bool signedIn = calendar_.isSignedIn();
    // The address can be missing even when signed in, and the title then says just that.
    account_->title().setText(signedIn ? calendar_.googleEmail().value_or(localized(u"Signed in"_s))
                                       : localized(u"Not signed in"_s));
    account_->setNote(accountNote(calendar_.canSignIn()));
    signOut_->setVisible(signedIn);
    signIn_->setVisible(!signedIn);
    cancelSignIn_->setVisible(!signedIn && calendar_.canCancelSignIn());
    signIn_->setText(calendar_.isSigningIn() ? localized(u"Signing In…"_s) : localized(u"Sign in with Google"_s));
    // Needs a build that can sign in, no sign-in already under way and a client ID of valid form,
    // so a second click can't start another one.
    signIn_->setEnabled(calendar_.canSignIn() && !calendar_.isSigningIn()
                        && GoogleAuth::hasValidClientID(calendar_.clientID()));
    reminder_->setSelection(calendar_.remindMinutes());
    error_->setText(calendar_.lastError().value_or(QString()));
    // Hidden rather than left blank, so that the layout keeps no space for it when there is no
    // error.
    error_->setVisible(calendar_.lastError().has_value());
    // The segments fetch the current source through their function, so a repaint is enough to show
    // a source set elsewhere, such as by "Use System Calendar".
    source_->update();
    update();
}

} // namespace tarnwick
