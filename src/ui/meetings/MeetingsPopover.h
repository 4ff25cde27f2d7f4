#pragma once

#include "remote/google/MeetingCalendar.h"
#include "ui/meetings/ConnectPanel.h"
#include "ui/meetings/MeetingList.h"
#include "ui/meetings/MeetingsContext.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

class MeetingErrorBox;
class ThemeText;
class ToolbarIconButton;

// What the meetings button opens: a header with "Meetings", the status of
// the connection and the refresh and settings buttons; then the connect
// panel while no calendar can be read (source off, or Google not signed
// in), else the meeting list; then the last error, when there is one. 340
// points wide, 12 points of padding, as tall as what it shows.
//
// Contract:
// - Everything is read from the context at every change of the centre or
//   of the settings; nothing is kept, so a popover opened again shows the
//   same (a sign-in still running reads "Signing In…").
// - Refresh (hidden while the source is off, disabled while refreshing)
//   refreshes the centre. Settings calls `close`, then opens Settings ▸
//   Meetings.
// - "Sign in with Google" with a client ID not of Google's form (after
//   trimming spaces and tabs) calls `close` and opens Settings ▸ Meetings,
//   and signs nothing in; otherwise it starts the sign-in and stays open.
// - "Use Desktop Calendars" refreshes when that is the source already,
//   else makes it the source (which refreshes); it stays open.
// Main thread; the context's objects outlive it.
class MeetingsPopover : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kPadding = 12;
    static constexpr int kSpacing = 10;

    MeetingsPopover(MeetingsContext context, std::function<void()> close, QWidget* parent = nullptr);

    // The line under the title.
    static QString statusLine(MeetingSource source, const std::optional<QString>& email, bool signedIn);
    static bool needsConnecting(MeetingSource source, bool signedIn);

    ThemeText& title() const { return *title_; }
    ThemeText& status() const { return *status_; }
    ToolbarIconButton& refreshButton() const { return *refresh_; }
    ToolbarIconButton& settingsButton() const { return *settings_; }
    // Whichever of the two shows; the other is none.
    ConnectPanel* connectPanel() const { return panel_; }
    MeetingList* list() const { return list_; }
    MeetingErrorBox& errorBox() const { return *error_; }

    QSize sizeHint() const override;

private:
    void evaluate();
    void showBody(bool connecting);
    void signIn();
    void useDesktop();
    void settings();

    MeetingsContext context_;
    std::function<void()> close_;
    ThemeText* title_;
    ThemeText* status_;
    ToolbarIconButton* refresh_;
    ToolbarIconButton* settings_;
    QPointer<ConnectPanel> panel_;
    QPointer<MeetingList> list_;
    MeetingErrorBox* error_;
};

} // namespace tarnwick
