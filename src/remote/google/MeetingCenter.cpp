/*
 * Keeps the current list of meetings, renews it from the chosen source and raises a reminder
 * shortly before each start. start() launches a tick loop that refreshes when the list has grown
 * old and then checks reminders, while a change of source or a wake-up asks for a refresh
 * directly. A fetched list passes through setMeetings(), and checkReminders() then compares it
 * with the keys already sent. The long-running coroutines hold a shared flag, alive_, that tells
 * them after a wait whether this object still exists.
 */
#include "remote/google/MeetingCenter.h"

#include "platform/desktop/DesktopNotifier.h"
#include "platform/desktop/SchemeApps.h"
#include "platform/desktop/Workspace.h"
#include "platform/power/WakeSignal.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/time/Clock.h"
#include "remote/google/GoogleSession.h"
#include "remote/google/LocalCalendar.h"
#include "remote/google/MeetingCalendar.h"

#include <QSet>
#include <QTimeZone>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

MeetingCenter& MeetingCenter::shared()
{
    static MeetingCenter* centre = [] {
        auto* made =
            new MeetingCenter(MeetingCalendar::shared(), GoogleSession::shared(), Defaults::standard(), Clock::system());
        made->useNotifier(DesktopNotifier::shared());
        made->useWake(WakeSignal::shared());
        return made;
    }();
    return *centre;
}

MeetingCenter::MeetingCenter(MeetingCalendar& calendar, GoogleSession& google, Defaults& defaults,
                             std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent),
      calendar_(calendar),
      google_(google),
      defaults_(defaults),
      clock_(std::move(clock)),
      showsButton_(defaults.boolean(QString(kButtonKey)).value_or(true)),
      signedIn_(calendar.isSignedIn()),
      source_(calendar.source()),
      open_([](const QUrl& url) { Workspace::open(url); }),
      readDesktop_([this](const QDateTime& from, const QDateTime& to) { return LocalCalendar::meetings(defaults_, from, to); })
{
    // The calendar keeps this callback, which captures `this`, until the destructor replaces it
    // with an empty one.
    calendar_.setRefresh([this] { refresh(); });
    connect(&calendar_, &MeetingCalendar::changed, this, &MeetingCenter::followCalendar);
}

// Suspended coroutines own copies of the alive_ pointer, so those that test it after waking find
// false and stop before touching a member.
MeetingCenter::~MeetingCenter()
{
    *alive_ = false;
    calendar_.setRefresh({});
}

void MeetingCenter::setShowsButton(bool shows)
{
    defaults_.set(QString(kButtonKey), shows);
    if (showsButton_ == shows)
        return;
    showsButton_ = shows;
    Q_EMIT showsButtonChanged();
}

QDateTime MeetingCenter::now() const
{
    return clock_->date();
}

void MeetingCenter::setMeetings(const QList<Meeting>& meetings)
{
    // A refresh that finds the same meetings causes no signal from here.
    if (meetings_ == meetings)
        return;
    meetings_ = meetings;
    Q_EMIT changed();
}

// A new source or account starts from nothing; the calendar's own setSource
// asks for the refresh.
void MeetingCenter::followCalendar()
{
    const int source = calendar_.source();
    const bool signedIn = calendar_.isSignedIn();
    if (source != source_ || signedIn != signedIn_) {
        // The cached list of Google calendars belongs to one account, so it must not survive a
        // change of source or sign-in.
        calendars_.reset();
        // Signing in, or a sign-in change while the desktop's calendars are shown, leaves the
        // current meetings in place until the next refresh.
        if (source != source_ || (source == MeetingSource::google && !signedIn))
            setMeetings({});
    }
    source_ = source;
    signedIn_ = signedIn;
}

void MeetingCenter::start()
{
    // A second call does nothing, so there is only one tick loop.
    if (std::exchange(started_, true))
        return;
    ticking();
    refresh();
}

QCoro::Task<> MeetingCenter::ticking()
{
    // Both are copied because this object may be destroyed during the sleep, after which its
    // members cannot be read.
    const std::shared_ptr<bool> alive = alive_;
    const std::shared_ptr<Clock> clock = clock_;
    for (;;) {
        co_await clock->sleep(kTick);
        if (!*alive)
            co_return;
        // The refresh is not awaited: reminders are checked on this tick against the list at hand,
        // however slow the network is.
        if (!lastRefresh_.isValid() || lastRefresh_.secsTo(now()) > kRefreshAfter.count())
            refresh();
        checkReminders(now());
    }
}

QCoro::Task<> MeetingCenter::refresh()
{
    // A request made while a refresh is running is dropped, not queued.
    if (refreshing_)
        co_return;
    refreshing_ = true;
    Q_EMIT changed();
    const std::shared_ptr<bool> alive = alive_;
    co_await refreshOnce();
    if (!*alive)
        co_return;
    refreshing_ = false;
    // Also set when refreshOnce() ended by recording an error, so a failed fetch waits the usual
    // interval before the tick tries again.
    lastRefresh_ = now();
    Q_EMIT changed();
}

QCoro::Task<> MeetingCenter::refreshOnce()
{
    const std::shared_ptr<bool> alive = alive_;
    // Covers today and tomorrow in local time: at 15:00 on the 4th, from 00:00 on the 4th to 00:00
    // on the 6th.
    const QDateTime from = now().toLocalTime().date().startOfDay();
    const QDateTime to = from.addDays(2);
    switch (calendar_.source()) {
    case MeetingSource::off:
        setMeetings({});
        // With the list now empty, this withdraws an alert that is still showing.
        checkReminders(now());
        co_return;
    case MeetingSource::google: {
        if (!google_.session()) {
            setMeetings({});
            co_return;
        }
        try {
            const QList<Meeting> found = co_await fromGoogle(from, to);
            if (!*alive)
                co_return;
            setMeetings(found);
            calendar_.setLastError(std::nullopt);
        } catch (const GoogleAuth::Failure& failure) {
            if (!*alive)
                co_return;
            if (failure.kind() == GoogleAuth::Failure::Kind::notSignedIn) {
                // signOut() clears the last error, so the message has to be set after it.
                calendar_.signOut();
                setMeetings({});
                calendar_.setLastError(localized(u"Google sign-in expired. Sign in again."_s));
            } else {
                // The meetings of the last good fetch stay, so their reminders still come while
                // Google cannot be reached.
                calendar_.setLastError(failure.message());
            }
        } catch (const Error& failure) {
            if (!*alive)
                co_return;
            calendar_.setLastError(failure.message());
        }
        checkReminders(now());
        co_return;
    }
    case MeetingSource::calendar: {
        // Tells "no calendar to read" from "no meetings", which would both give an empty list.
        if (!LocalCalendar::hasSource(defaults_)) {
            calendar_.setLastError(
                localized(u"Tarnwick can't read any calendar. Add a calendar file in Settings ▸ Meetings."_s));
            setMeetings({});
            co_return;
        }
        const QList<Meeting> found = co_await readDesktop_(from, to);
        if (!*alive)
            co_return;
        setMeetings(found);
        calendar_.setLastError(std::nullopt);
        checkReminders(now());
        co_return;
    }
    }
}

QCoro::Task<QList<Meeting>> MeetingCenter::fromGoogle(const QDateTime& from, const QDateTime& to)
{
    // A coroutine does not keep the targets of reference parameters alive, so the values are
    // copied before the first wait.
    const QDateTime first = from;
    const QDateTime last = to;
    const QUrl root = GoogleCalendarAPI::root(defaults_);
    if (!calendars_) {
        const Http::Request request{.url = GoogleCalendarAPI::calendarListURL(root),
                                    .timeout = GoogleCalendarAPI::kRequestTimeout};
        const GoogleSession::Reply reply = co_await google_.authorizedData(request);
        calendars_ = GoogleCalendarAPI::calendars(reply.body);
    }
    // A copy, because followCalendar() may reset calendars_ while a request below is waiting.
    const QList<GoogleCalendarAPI::CalendarRef> calendars = *calendars_;
    QList<Meeting> found;
    QSet<QString> keys;
    for (const GoogleCalendarAPI::CalendarRef& calendar : calendars) {
        const Http::Request request{.url = GoogleCalendarAPI::eventsURL(root, calendar.id, first, last),
                                    .timeout = GoogleCalendarAPI::kRequestTimeout};
        const GoogleSession::Reply reply = co_await google_.authorizedData(request);
        for (const Meeting& meeting : GoogleCalendarAPI::meetings(reply.body, calendar.name, calendar.color)) {
            // An event found in two calendars with the same id and start is kept once, with the
            // name and colour of the calendar listed first. Occurrences that share an id but start
            // at different times are both kept.
            if (!keys.contains(meeting.reminderKey())) {
                keys.insert(meeting.reminderKey());
                found.append(meeting);
            }
        }
    }
    co_return found;
}

QCoro::Task<> MeetingCenter::join(const Meeting& meeting)
{
    if (!meeting.link)
        co_return;
    // What is needed after the wait is copied now, as the caller's meeting may be gone by then.
    const MeetingLink link = *meeting.link;
    const QString key = meeting.reminderKey();
    const std::shared_ptr<bool> alive = alive_;
    const QUrl address = co_await MeetingLink::joinURL(link, apps_ ? *apps_ : SchemeApps::shared());
    if (!*alive)
        co_return;
    open_(address);
    // Another meeting's reminder may have come up during the wait; that alert is left alone.
    if (alerting_ == key) {
        alerting_.reset();
        Q_EMIT changed();
    }
}

void MeetingCenter::useNotifier(DesktopNotifier& notifier)
{
    setPost([&notifier](const Meeting& meeting, const QString& body) {
        // The reminder key doubles as the notification's key, and `joined` brings it back to find
        // the meeting again.
        notifier.post(meeting.reminderKey(), meeting.title, body, meeting.link.has_value(), u"meeting"_s);
    });
    connect(&notifier, &DesktopNotifier::joined, this, [this](const QString& key) { joinReminded(key); });
}

void MeetingCenter::useWake(WakeSignal& wake)
{
    connect(&wake, &WakeSignal::woke, this, [this] { refresh(); });
}

QCoro::Task<> MeetingCenter::joinReminded(const QString& key)
{
    co_await joinListed(key, true);
}

QCoro::Task<> MeetingCenter::join(const QString& meetingID)
{
    co_await joinListed(meetingID, false);
}

QCoro::Task<> MeetingCenter::joinListed(const QString& text, bool byKey)
{
    const QString wanted = text;
    for (const Meeting& meeting : std::as_const(meetings_)) {
        if ((byKey ? meeting.reminderKey() : meeting.id) == wanted) {
            // A refresh may replace meetings_ during the wait, so the meeting is copied, and the
            // loop is left right afterwards without touching its iterator again.
            const Meeting kept = meeting;
            co_await join(kept);
            co_return;
        }
    }
}

void MeetingCenter::checkReminders(const QDateTime& now)
{
    const std::optional<QString> before = alerting_;
    if (alerting_) {
        // An alert lasts until its meeting ends or leaves the list. A meeting moved to another
        // time has a new key, so its old alert goes too.
        const bool listed = std::any_of(meetings_.cbegin(), meetings_.cend(), [&](const Meeting& meeting) {
            return meeting.reminderKey() == *alerting_ && meeting.end > now;
        });
        if (!listed)
            alerting_.reset();
    }
    const int minutes = calendar_.remindMinutes();
    // A negative setting, such as -1, turns reminders off, yet an outdated alert has already been
    // cleared above.
    if (minutes >= 0) {
        const qint64 lead = qint64(minutes) * 60;
        for (const Meeting& meeting : std::as_const(meetings_)) {
            const QString key = meeting.reminderKey();
            if (meeting.isAllDay || meeting.declined || sent_.contains(key))
                continue;
            // With 5 minutes' notice, a 10:00 meeting is due from 09:55:00 until just before
            // 10:01:00, so a late check can still remind.
            if (now < meeting.start.addSecs(-lead) || now >= meeting.start.addSecs(60))
                continue;
            sent_.insert(key);
            // When several meetings are due in one check, each is posted and the last in the list
            // becomes the alert.
            alerting_ = key;
            if (post_)
                post_(meeting, reminderBody(meeting, now));
        }
    }
    // Compared once at the end, so replacing one alert with another gives a single signal.
    if (alerting_ != before)
        Q_EMIT changed();
}

QString MeetingCenter::reminderBody(const Meeting& meeting, const QDateTime& now)
{
    // Rounds to the nearest minute: 90 s gives 2, 30 s gives 1, and 29 s gives 0, which reads
    // "Starting now". A meeting already begun gives zero or less and reads the same.
    const qint64 minutes = std::llround(double(now.msecsTo(meeting.start)) / 60'000.0);
    QStringList pieces{minutes >= 1 ? localizedNumbers(u"Starts in %lld min"_s, {minutes}) : localized(u"Starting now"_s)};
    if (meeting.link)
        pieces.append(meeting.link->service ? meeting.link->service->rawValue() : localized(u"Video call"_s));
    return pieces.join(u" · "_s);
}

} // namespace tarnwick
