#pragma once

#include "remote/google/GoogleCalendarAPI.h"
#include "remote/google/Meeting.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class Clock;
class Defaults;
class DesktopNotifier;
class GoogleSession;
class MeetingCalendar;
class SchemeApps;
class WakeSignal;

// The program's one model of today's and tomorrow's meetings: read from the
// source MeetingCalendar names (nothing, Google, the desktop's calendars),
// refreshed by its 20-second tick once 300 seconds have passed and on
// request, joined through the checked join address, and reminded shortly
// before each starts.
//
// Contract:
// - One refresh at a time: one asked for while another runs returns at
//   once. Every refresh that runs ends with `isRefreshing` false and
//   `lastRefresh` set, whatever happened.
// - Off: no meetings, nothing read. Google without a session: no meetings.
//   Google: the calendar list (kept until the source or the account
//   changes), then each calendar's events of the window, one after another;
//   any failure keeps the meetings as they were and says why in the
//   calendar's last error, an expired sign-in signs out. The desktop's
//   calendars: read when there is a source, else no meetings and the
//   sentence that no calendar can be read.
// - The same reminder key twice is listed once, from the first calendar.
// - Signing out while Google is the source empties the meetings.
// - A join opens only the link's join address (an http(s) address or the
//   Teams or Zoom application's own), and clears `alerting` for it.
// Main thread.
class MeetingCenter : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kTick{20};
    static constexpr std::chrono::seconds kRefreshAfter{300};

    // How a reminder reaches the user: the meeting and its text.
    using Post = std::function<void(const Meeting& meeting, const QString& body)>;
    using Open = std::function<void(const QUrl& url)>;
    using ReadDesktop = std::function<QCoro::Task<QList<Meeting>>(const QDateTime& from, const QDateTime& to)>;

    static MeetingCenter& shared();
    MeetingCenter(MeetingCalendar& calendar, GoogleSession& google, Defaults& defaults, std::shared_ptr<Clock> clock,
                  QObject* parent = nullptr);
    ~MeetingCenter() override;

    // Whether the header shows the meetings button: the setting
    // "meetingButton" when it is a flag, else true; written at every set.
    static constexpr QLatin1StringView kButtonKey{"meetingButton"};
    bool showsButton() const { return showsButton_; }
    void setShowsButton(bool shows);

    const QList<Meeting>& meetings() const { return meetings_; }
    bool isRefreshing() const { return refreshing_; }
    const QDateTime& lastRefresh() const { return lastRefresh_; }
    const std::optional<QString>& alerting() const { return alerting_; }

    // The tick and a first refresh; again, nothing.
    void start();
    QCoro::Task<> refresh();

    QCoro::Task<> join(const Meeting& meeting);
    // The listed meeting with that id; nothing when none is.
    QCoro::Task<> join(const QString& meetingID);

    // Clears `alerting` once its meeting has ended or left the list, then
    // posts each reminder that is due at `now` and was not posted yet.
    void checkReminders(const QDateTime& now);
    // "Starts in 3 min · Zoom", "Starting now", "Starting now · Video call".
    static QString reminderBody(const Meeting& meeting, const QDateTime& now);

    // Seams of the desktop: where reminders go, what opens a link, how its
    // calendars are read, which applications take the join schemes.
    void setPost(Post post) { post_ = std::move(post); }
    void setOpen(Open open) { open_ = std::move(open); }
    void setReadDesktop(ReadDesktop read) { readDesktop_ = std::move(read); }
    void setSchemeApps(SchemeApps& apps) { apps_ = &apps; }
    // Reminders become the desktop's notes, whose "Join" joins the meeting
    // still listed under the note's reminder key.
    void useNotifier(DesktopNotifier& notifier);
    // Every wake of the machine refreshes at once.
    void useWake(WakeSignal& wake);

Q_SIGNALS:
    void changed();
    void showsButtonChanged();

private:
    QCoro::Task<> joinReminded(const QString& key);
    // The first listed meeting whose reminder key (or id) is `text`.
    QCoro::Task<> joinListed(const QString& text, bool byKey);
    QCoro::Task<> ticking();
    QCoro::Task<> refreshOnce();
    QCoro::Task<QList<Meeting>> fromGoogle(const QDateTime& from, const QDateTime& to);
    void setMeetings(const QList<Meeting>& meetings);
    void followCalendar();
    QDateTime now() const;

    MeetingCalendar& calendar_;
    GoogleSession& google_;
    Defaults& defaults_;
    std::shared_ptr<Clock> clock_;
    bool showsButton_;
    QList<Meeting> meetings_;
    bool refreshing_ = false;
    QDateTime lastRefresh_;
    std::optional<QString> alerting_;
    QSet<QString> sent_;
    std::optional<QList<GoogleCalendarAPI::CalendarRef>> calendars_;
    bool started_ = false;
    bool signedIn_ = false;
    int source_ = 0;
    Post post_;
    Open open_;
    ReadDesktop readDesktop_;
    SchemeApps* apps_ = nullptr;
    // Gone with the center, so that its tick stops.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tarnwick
