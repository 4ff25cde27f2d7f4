/*
 * Lets a test say which events a calendar file holds and then look at what the center made of
 * them. The static helpers build iCalendar text, and serve() writes it to a file, points the
 * settings at it, selects the calendar source and runs a refresh to its end, so the center has
 * finished reading when serve() returns.
 */
#pragma once

#include "platform/store/Defaults.h"
#include "remote/google/GoogleSession.h"
#include "remote/google/LocalCalendar.h"
#include "remote/google/MeetingCalendar.h"
#include "remote/google/MeetingCenter.h"

#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/RunTask.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QUrl>

#include <memory>

#include <time.h>

namespace tarnwick::test {

// The real meeting center over a local iCalendar file, in Prague's zone
// (whose clocks change on 28 March 2027), on a clock the test moves. What
// a join opens is recorded.
struct MeetingWorld {
    struct Zone {
        Zone()
        {
            environment.set("TZ", "Europe/Prague");
            // Changing TZ alone is not enough: the C library keeps its zone until tzset() reads
            // the variable again.
            tzset();
        }
        ~Zone() { tzset(); }
        ScopedEnvironment environment;
    };

    explicit MeetingWorld(const QDateTime& start)
        : clock(std::make_shared<ManualClock>(start))
    {
        // The callback captures `this`, so the world has to stay at one address.
        center.setOpen([this](const QUrl& url) { joined.append(url); });
    }

    // Carries no zone of its own and is read as the process's local time.
    static QDateTime local(int year, int month, int day, int hour, int minute = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute));
    }

    // One VEVENT from `start` to `end` (local times), with extra lines.
    static QByteArray event(const QByteArray& uid, const QDateTime& start, const QDateTime& end,
                            const QByteArray& summary, const QByteArray& extra = {})
    {
        // Writing UTC spares the file a time zone definition: 10:00 in Prague becomes 09:00Z in
        // winter and 08:00Z in summer.
        const auto utc = [](const QDateTime& at) { return at.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'").toLatin1(); };
        return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:" + utc(start) + "\r\nDTEND:" + utc(end) + "\r\nSUMMARY:"
               + summary + "\r\n" + extra + "END:VEVENT\r\n";
    }
    // `afterLast` is exclusive, so a one-day event passes the next day. Lines in `extra` must each
    // end in CRLF, as the closing line is appended directly.
    static QByteArray allDayEvent(const QByteArray& uid, QDate first, QDate afterLast, const QByteArray& summary,
                                  const QByteArray& extra = {})
    {
        return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART;VALUE=DATE:" + first.toString(u"yyyyMMdd").toLatin1()
               + "\r\nDTEND;VALUE=DATE:" + afterLast.toString(u"yyyyMMdd").toLatin1() + "\r\nSUMMARY:" + summary
               + "\r\n" + extra + "END:VEVENT\r\n";
    }

    // The calendar file holds these events; the center reads it.
    void serve(const QList<QByteArray>& events)
    {
        QByteArray body = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\nX-WR-CALNAME:Team\r\n";
        for (const QByteArray& each : events)
            body += each;
        body += "END:VCALENDAR\r\n";
        const QString file = temp.file(QStringLiteral("team.ics"), body);
        defaults.set(QString(LocalCalendar::kFilesKey), QVariantList{file});
        defaults.set(QString(LocalCalendar::kAddressKey), QStringLiteral("me@example.org"));
        if (calendar.source() != MeetingSource::calendar)
            calendar.setSource(MeetingSource::calendar);
        // Lets a refresh already under way finish, so that the one below starts with the file and
        // settings in place.
        spinUntil([&] { return !center.isRefreshing(); });
        runTask(center.refresh());
    }

    // Members are built in the order declared. The zone comes first so that it is in force for the
    // rest, and each later member may use just those above it: settings.json needs `temp`, and the
    // center needs the calendar, the session, the settings and the clock.
    Zone zone;
    TempHome home;
    TempFolder temp;
    std::shared_ptr<ManualClock> clock;
    Defaults defaults{temp / QStringLiteral("settings.json")};
    MeetingCalendar calendar{defaults};
    GoogleSession session{calendar, defaults, clock, temp / QStringLiteral(".google-session")};
    MeetingCenter center{calendar, session, defaults, clock};
    QList<QUrl> joined;
};

} // namespace tarnwick::test
