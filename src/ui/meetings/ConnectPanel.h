#pragma once

#include <QWidget>

#include <functional>

namespace tarnwick {

class MeetingCalendar;
class SectionCard;
class SheetButton;
class ThemeText;

// The popover's offer while no calendar is connected: a "Connect a
// calendar" card with a line on what connecting gives, "Sign in with
// Google" (primary; "Signing In…" and disabled while a sign-in runs),
// "Use Desktop Calendars" and a hint on where those calendars come from.
// The buttons only call the actions given; the panel follows the calendar's
// sign-in state. Main thread; the calendar outlives it.
class ConnectPanel : public QWidget {
    Q_OBJECT
public:
    ConnectPanel(MeetingCalendar& calendar, std::function<void()> signIn, std::function<void()> useDesktop,
                 QWidget* parent = nullptr);

    SectionCard& card() const { return *card_; }
    ThemeText& intro() const { return *intro_; }
    SheetButton& signInButton() const { return *signIn_; }
    SheetButton& desktopButton() const { return *desktop_; }
    ThemeText& hint() const { return *hint_; }

private:
    void follow();

    MeetingCalendar& calendar_;
    ThemeText* intro_;
    SheetButton* signIn_;
    SheetButton* desktop_;
    ThemeText* hint_;
    SectionCard* card_;
};

} // namespace tarnwick
