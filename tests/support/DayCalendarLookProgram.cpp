// The program's window with the sidebar's day calendar on its second page,
// to be looked at under Xvfb at the default window size. The first word
// picks the card's size: "short", "medium" or "long". Add "open" to open
// the details of the meeting under way, "dark" for the dark appearance,
// "teenage" for the teenage style and a path ending in ".png" to save a
// picture of the screen and quit. The program runs in a zone where it is
// early afternoon now, so the day's meetings lie on both sides of the
// present; everything is written into a temporary home.
#include "app/MainWindow.h"
#include "capture/calendar/CalendarSize.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "remote/google/LocalCalendar.h"
#include "remote/google/MeetingCalendar.h"
#include "remote/google/MeetingCenter.h"
#include "state/AppState.h"
#include "ui/glyphs/DrawnStyles.h"
#include "ui/meetings/DayCalendarCard.h"
#include "ui/meetings/DayEventRow.h"
#include "ui/meetings/EventLabel.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

QByteArray stamp(const QDateTime& when)
{
    return when.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s).toLatin1();
}

QByteArray event(const QByteArray& uid, const QByteArray& summary, const QDateTime& start, qint64 minutes,
                 const QByteArray& extra = {})
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:" + stamp(start) + "\r\nDTEND:"
           + stamp(start.addSecs(minutes * 60)) + "\r\nSUMMARY:" + summary + "\r\n" + extra + "END:VEVENT\r\n";
}

QByteArray calendar(const QByteArray& name, const QByteArray& color, const QByteArray& events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\nX-WR-CALNAME:" + name + "\r\nCOLOR:" + color
           + "\r\n" + events + "END:VCALENDAR\r\n";
}

QString write(const QTemporaryDir& home, const QString& name, const QByteArray& body)
{
    const QString file = home.filePath(name);
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(body);
    return file;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString folder = home.path() + u'/' + QString::fromLatin1(name);
        QDir().mkpath(folder);
        qputenv(name, QFile::encodeName(folder));
    }
    // "Etc/GMT-12" is twelve hours ahead of UTC.
    int ahead = 13 - QDateTime::currentDateTimeUtc().time().hour();
    ahead = ahead > 14 ? ahead - 24 : ahead < -12 ? ahead + 24 : ahead;
    qputenv("TZ", QByteArray("Etc/GMT") + (ahead > 0 ? "-" : "+") + QByteArray::number(std::abs(ahead)));
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"Tarnwick"_s);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString size = arguments.value(0, u"short"_s);
    QString picture;
    for (const QString& argument : arguments)
        if (argument.endsWith(u".png"_s))
            picture = argument;
    Glyphs::registerDrawnStyles();
    Typography::start();
    if (arguments.contains(u"teenage"_s))
        if (const ThemeSpec* teenage = ThemeSpec::builtIn(u"teenage"_s))
            ThemeStore::shared().select(*teenage);
    const AppearanceMode appearance = arguments.contains(u"dark"_s) ? AppearanceMode::dark : AppearanceMode::light;

    // A working day around the present: two meetings over, one under way,
    // the rest to come, a declined one among them, and the day's trip.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime hour(now.date(), QTime(now.time().hour(), 0));
    const QByteArray meet = "URL:https://meet.google.com/abc-defg-hij\r\n";
    const QByteArray people = "ATTENDEE;CN=Ada Lovelace:mailto:ada@example.org\r\n"
                              "ATTENDEE;CN=Grace Hopper:mailto:grace@example.org\r\n";
    const QByteArray work =
        event("standup", "Stand-up", hour.addSecs(-3 * 3600), 15, meet + people)
        + event("brief", "Client brief for the spring campaign", hour.addSecs(-2 * 3600), 60,
                "LOCATION:Studio 2\r\n" + people)
        + event("review", "Design review", hour.addSecs(-600), 45 + now.time().minute(),
                meet + people + "DESCRIPTION:Walk through the new title sequence and the colour grade.\r\n")
        + event("lunch", "Lunch", hour.addSecs(2 * 3600), 60, "LOCATION:Canteen\r\n")
        + event("grade", "Colour grade sign-off", hour.addSecs(3 * 3600), 30,
                meet + "ATTENDEE;PARTSTAT=DECLINED:mailto:me@example.org\r\n" + people)
        + event("render", "Render check", hour.addSecs(4 * 3600), 20)
        + event("call", "Call with the distributor about delivery specs", hour.addSecs(5 * 3600), 45, meet + people)
        + event("wrap", "Wrap", hour.addSecs(6 * 3600), 15, people);
    const QByteArray trips = "BEGIN:VEVENT\r\nUID:trip\r\nDTSTART;VALUE=DATE:"
                             + now.date().addDays(-1).toString(u"yyyyMMdd"_s).toLatin1()
                             + "\r\nDTEND;VALUE=DATE:" + now.date().addDays(2).toString(u"yyyyMMdd"_s).toLatin1()
                             + "\r\nSUMMARY:Festival in Berlin\r\nLOCATION:Potsdamer Platz\r\nEND:VEVENT\r\n";
    Defaults& defaults = Defaults::standard();
    defaults.set(QString(LocalCalendar::kFilesKey),
                 QVariantList{write(home, u"work.ics"_s, calendar("Work", "#0A84FF", work)),
                              write(home, u"travel.ics"_s, calendar("Travel", "#FFD60A", trips))});
    defaults.set(QString(LocalCalendar::kAddressKey), u"me@example.org"_s);
    defaults.set(QString(CalendarSize::kKey), size);
    defaults.set(u"sidebarMode"_s, 1);
    MeetingCalendar::shared().setSource(MeetingSource::calendar);

    AppState state(Clock::system(), defaults, [](AppearanceMode shown) { Theme::applyAppearance(shown); });
    Theme::applyAppearance(appearance);
    MainWindow window(state);
    window.resize(MainWindow::kDefaultSize);
    window.move(0, 0);
    window.show();
    MeetingCenter::shared().refresh();

    if (arguments.contains(u"open"_s)) {
        QTimer::singleShot(1500, [&] {
            for (auto* row : window.findChildren<DayEventRow*>()) {
                if (row->meeting().title == u"Design review"_s)
                    QTest::mouseClick(&row->label(), Qt::LeftButton);
            }
        });
    }
    if (!picture.isEmpty()) {
        QTimer::singleShot(3000, [&] {
            window.screen()->grabWindow(0).copy(QRect(QPoint(0, 0), MainWindow::kDefaultSize)).save(picture);
            QCoreApplication::quit();
        });
    }
    return QApplication::exec();
}
