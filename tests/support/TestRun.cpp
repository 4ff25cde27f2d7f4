#include "support/TestRun.h"

#include "support/CrashReport.h"
#include "support/TempHome.h"

#include "core/theme/Appearance.h"
#include "platform/audio/MediaAudioPlayer.h"
#include "platform/threads/CryptoToTheEnd.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QPalette>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qdnd_p.h>
#include <QtGui/private/qguiapplication_p.h>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tarnwick::test {
namespace {

// QTest moves the pointer over a widget through QCursor::setPos, which does
// nothing when the pointer is there already, so a case that moves it where
// an earlier case of the same run left it would get no move and no hover.
// A case that pressed a button over a window it then destroyed never lets
// the button go, and a later case would see it held. QTest's moves never
// move the platform's pointer, so once one case has sent it away the next
// case's call does nothing, and the application still holds the last point
// an earlier case's QTest move left: a first move to that point then counts
// as no move, no widget becomes the one under the pointer, and the next
// move gives no enter. Each case starts with the pointer away from every
// window, the application knowing of no last point, and no button down.
class PointerAway : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        QCursor::setPos(-20000, -20000);
        QGuiApplicationPrivate::lastCursorPosition.reset();
        QGuiApplicationPrivate::mouse_buttons = Qt::NoButton;
    }
};

// A drag event a case sends by hand makes the widget that accepts its enter
// the application's drag target, a plain pointer that only a drop or a leave
// clears. A case that ends without either leaves it pointing at a widget the
// case then destroys, and a later case's refused drag is routed to it. Each
// case ends with no drag target, as a real drag ends.
class DragTargetCleared : public testing::EmptyTestEventListener {
public:
    void OnTestEnd(const testing::TestInfo&) override { QDragManager::self()->setCurrentTarget(nullptr); }
};

// A case that turns the appearance dark or light for its own checks would
// leave it so for every later case of the run, which then draws in other
// colours than it does alone: the appearance, and the application palette
// applying one paints. Each case ends in the appearance it began in.
class AppearanceKept : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        dark_ = Theme::isDark();
        palette_ = QApplication::palette();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        if (Theme::isDark() != dark_)
            Theme::setDark(dark_);
        if (QApplication::palette() != palette_)
            QApplication::setPalette(palette_);
    }

private:
    bool dark_ = false;
    QPalette palette_;
};

// A window a case leaves shown (a tool window the program keeps for its
// whole run, say) stays on the screen for later cases, where the pointer a
// later case moves over its own window may land on that one instead. Each
// case ends with no window shown.
class WindowsHidden : public testing::EmptyTestEventListener {
public:
    void OnTestEnd(const testing::TestInfo&) override
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible())
                widget->hide();
        }
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible())
                window->hide();
        }
    }
};

} // namespace

int runTests(int argc, char** argv, bool shareOpenGLFromStart)
{
    // As the program does first thing: no thread may end after OpenSSL's
    // state is freed.
    keepCryptoToTheEnd();
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    TempHome processHome;
    reportCrashes();
    // Without a bus of its own, a case asking for the session bus would have
    // libdbus start one of the system's (dbus-launch), from a fork of this
    // many-threaded process, and leave it running. A case meets no bus
    // unless it starts a private one.
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(processHome.path()) + "/no-bus");
    // As the program does first thing: Qt Multimedia settles its backend
    // once per process, at its first use, so a case that only lists sound
    // devices would otherwise settle it for every later case's player.
    useFfmpegMediaBackend();

    testing::InitGoogleTest(&argc, argv);
    if (shareOpenGLFromStart)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new PointerAway);
    testing::UnitTest::GetInstance()->listeners().Append(new DragTargetCleared);
    testing::UnitTest::GetInstance()->listeners().Append(new AppearanceKept);
    testing::UnitTest::GetInstance()->listeners().Append(new WindowsHidden);
    return RUN_ALL_TESTS();
}

} // namespace tarnwick::test
