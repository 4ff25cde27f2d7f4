#pragma once

#include "platform/store/Defaults.h"
#include "remote/google/GoogleSession.h"
#include "remote/google/LocalCalendar.h"
#include "remote/google/MeetingCalendar.h"
#include "remote/google/MeetingCenter.h"

#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {

using namespace Qt::StringLiterals;

// The real meeting centre reading the desktop's calendars from an .ics file
// of the test, on a clock the test moves; the day is 15 January 2027 in
// the machine's own zone.
class MeetingsWorld : public TempHomeTest {
protected:
    static QDateTime at(int hour, int minute, int second = 0, int day = 0)
    {
        return QDateTime(QDate(2027, 1, 15).addDays(day), QTime(hour, minute, second), QTimeZone::systemTimeZone());
    }

    // One VEVENT; `extra` lines end in CRLF.
    static QByteArray event(const QByteArray& uid, const QByteArray& summary, const QDateTime& start,
                            const QDateTime& end, const QByteArray& extra = {})
    {
        const auto stamp = [](const QDateTime& when) {
            return when.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s).toLatin1();
        };
        return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:" + stamp(start) + "\r\nDTEND:" + stamp(end)
               + "\r\nSUMMARY:" + summary + "\r\n" + extra + "END:VEVENT\r\n";
    }

    // The centre reads `events` as the desktop's calendar and waits until
    // it has.
    void feed(const QList<QByteArray>& events)
    {
        const QString file = temp.file(u"work.ics"_s, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\n"
                                                          + events.join() + "END:VCALENDAR\r\n");
        defaults.set(QString(LocalCalendar::kFilesKey), QVariantList{file});
        defaults.set(QString(LocalCalendar::kAddressKey), u"me@example.com"_s);
        if (calendar.source() != MeetingSource::calendar)
            calendar.setSource(MeetingSource::calendar);
        else
            runTask(center.refresh());
        ASSERT_TRUE(spinUntil([&] { return center.lastRefresh().isValid() && !center.isRefreshing(); }));
        ASSERT_EQ(calendar.lastError(), std::nullopt);
    }

    // Moves the clock to `when` (never back) and lets woken timelines run.
    void moveTo(const QDateTime& when)
    {
        const qint64 ms = clock->date().msecsTo(when);
        ASSERT_GE(ms, 0) << "the clock only moves forward";
        clock->advance(std::chrono::milliseconds(ms));
        settle();
    }

    static void settle() { runEventLoop(std::chrono::milliseconds(20)); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(at(8, 0));
    Defaults defaults{temp / u"settings.json"_s};
    MeetingCalendar calendar{defaults};
    GoogleSession session{calendar, defaults, clock, temp / u".google-session"_s};
    MeetingCenter center{calendar, session, defaults, clock};
    QList<QUrl> opened;

    void SetUp() override { center.setOpen([this](const QUrl& url) { opened.append(url); }); }
};

} // namespace tarnwick::test
