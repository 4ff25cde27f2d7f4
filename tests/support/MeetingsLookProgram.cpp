// The program's window with the header's meetings button, to be looked at
// under Xvfb at the default window size. The first word picks the state:
// "off" (not connected), "idle" (connected, nothing upcoming), "countdown"
// (a meeting in 40 minutes), "pill" (one starting in 3 minutes), "pulse"
// (the same with its reminder due) or "error" (the desktop's calendars
// unreadable). Add "open" to open the popover, "dark" for the dark
// appearance, "teenage" for the teenage style and a path ending in ".png"
// to save a picture of the screen and quit. Everything is written into a
// temporary home.
#include "app/MainWindow.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "remote/google/LocalCalendar.h"
#include "remote/google/MeetingCalendar.h"
#include "remote/google/MeetingCenter.h"
#include "state/AppState.h"
#include "ui/chrome/HeaderBar.h"
#include "ui/glyphs/DrawnStyles.h"
#include "ui/meetings/MeetingBell.h"
#include "ui/meetings/MeetingButton.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:" + stamp(start) + "\r\nDTEND:" + stamp(start.addSecs(minutes * 60))
           + "\r\nSUMMARY:" + summary + "\r\n" + extra + "END:VEVENT\r\n";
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
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"Tarnwick"_s);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString mode = arguments.value(0, u"countdown"_s);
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

    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray meet = "LOCATION:https://meet.google.com/abc-defg-hij\r\n";
    QByteArray events;
    if (mode == u"countdown"_s)
        events = event("review", "Design review", now.addSecs(40 * 60), 30, meet);
    else if (mode == u"pill"_s || mode == u"pulse"_s)
        events = event("sync", "Weekly sync with the whole studio team", now.addSecs(mode == u"pulse"_s ? 30 : 180), 30, meet);
    if (!events.isEmpty()) {
        events += event("lunch", "Lunch", now.addSecs(3 * 3600), 60);
        events += event("planning", "Planning", QDateTime(now.date().addDays(1), QTime(9, 30)), 45,
                        "LOCATION:https://zoom.us/j/123456789\r\n");
    }
    const QString file = home.filePath(u"work.ics"_s);
    QFile ics(file);
    ics.open(QIODevice::WriteOnly);
    ics.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\n" + events + "END:VCALENDAR\r\n");
    ics.close();
    Defaults& defaults = Defaults::standard();
    if (mode != u"error"_s)
        defaults.set(QString(LocalCalendar::kFilesKey), QVariantList{file});
    MeetingCalendar::shared().setSource(mode == u"off"_s ? MeetingSource::off : MeetingSource::calendar);

    AppState state(Clock::system(), defaults, [](AppearanceMode shown) { Theme::applyAppearance(shown); });
    Theme::applyAppearance(appearance);
    MainWindow window(state);
    window.resize(MainWindow::kDefaultSize);
    window.move(0, 0);
    window.show();
    MeetingCenter::shared().setShowsButton(true);
    MeetingCenter::shared().refresh();

    QTimer::singleShot(1500, [&] {
        if (mode == u"pulse"_s)
            MeetingCenter::shared().checkReminders(QDateTime::currentDateTimeUtc());
        auto* button = window.header().meetingsPlace().findChild<MeetingButton*>();
        if (button && arguments.contains(u"open"_s))
            QTest::mouseClick(&button->bell(), Qt::LeftButton);
    });
    if (!picture.isEmpty()) {
        QTimer::singleShot(3000, [&] {
            window.screen()->grabWindow(0).copy(QRect(QPoint(0, 0), MainWindow::kDefaultSize)).save(picture);
            QCoreApplication::quit();
        });
    }
    return QApplication::exec();
}
