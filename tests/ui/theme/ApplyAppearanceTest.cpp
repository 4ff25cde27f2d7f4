#include "core/theme/Appearance.h"
#include "core/theme/ThemeSpec.h"
#include "core/theme/ThemeStore.h"
#include "platform/desktop/DesktopColorScheme.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusVariant>
#include <QProcess>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick {
namespace {

const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// A stand-in for the portal's Settings interface. Read answers the way the
// portal does, its value wrapped in two variants; ReadOne answers the bare
// value, or fails as an unknown method like Debian 12's portal, which has
// only Read. Records the calls it answers.
class PortalSettings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint scheme = 0;
    bool hasReadOne = true;
    QStringList calls;

    void change(uint value)
    {
        scheme = value;
        Q_EMIT SettingChanged(kGroup, kKey, QDBusVariant(value));
    }

public Q_SLOTS:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        calls << QStringLiteral("Read");
        return QDBusVariant(QVariant::fromValue(QDBusVariant(value(group, key))));
    }
    QDBusVariant ReadOne(const QString& group, const QString& key)
    {
        calls << QStringLiteral("ReadOne");
        if (!hasReadOne)
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
        return QDBusVariant(value(group, key));
    }

Q_SIGNALS:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QVariant value(const QString& group, const QString& key) const
    {
        return group == kGroup && key == kKey ? QVariant(scheme) : QVariant(QStringLiteral("unknown"));
    }
};

class ApplyAppearanceTest : public testing::Test {
protected:
    void SetUp() override
    {
        daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
        if (!daemon.waitForStarted() || !daemon.waitForReadyRead(10000))
            GTEST_SKIP() << "dbus-daemon could not be started; install the dbus package";
        address = QString::fromUtf8(daemon.readLine()).trimmed();

        ThemeSpec theme = ThemeSpec::graphite();
        theme.id = QStringLiteral("window-test");
        theme.glass = false;
        theme.dark.base = 0x111111;
        theme.light.base = 0xEEEEEE;
        ThemeStore::shared().select(theme);

        window = std::make_unique<QWidget>();
        tool = std::make_unique<QWidget>(nullptr, Qt::Tool);
        frameless = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        // Each window starts with a background of its own; only titled
        // windows are to lose it.
        for (QWidget* w : {window.get(), tool.get(), frameless.get()}) {
            QPalette own = w->palette();
            own.setColor(QPalette::Window, QColor(0xFF00FF));
            w->setPalette(own);
            w->resize(80, 60);
            w->show();
        }
    }

    void TearDown() override
    {
        Theme::applyAppearance(AppearanceMode::dark, *scheme());
        window.reset();
        tool.reset();
        frameless.reset();
        schemeObject.reset();
        for (const QString& name : {QStringLiteral("portal"), QStringLiteral("client")})
            QDBusConnection::disconnectFromBus(name);
        ThemeStore::shared().select(saved);
        Theme::setDark(savedDark);
        if (daemon.state() != QProcess::NotRunning) {
            daemon.kill();
            daemon.waitForFinished();
        }
    }

    void publish(PortalSettings& portal)
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("portal"));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    }

    DesktopColorScheme* scheme()
    {
        if (!schemeObject)
            schemeObject = std::make_unique<DesktopColorScheme>(
                QDBusConnection::connectToBus(address, QStringLiteral("client")));
        return schemeObject.get();
    }

    // Runs the action and waits for the desktop's next answer.
    template <typename Action>
    bool answerAfter(Action action)
    {
        QEventLoop loop;
        bool answered = false;
        QObject::connect(scheme(), &DesktopColorScheme::changed, &loop, [&] {
            answered = true;
            loop.quit();
        });
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        action();
        if (!answered)
            loop.exec();
        return answered;
    }

    void applySystem()
    {
        ASSERT_TRUE(answerAfter([this] { Theme::applyAppearance(AppearanceMode::system, *scheme()); }));
    }

    QRgb background(const QWidget& w) const { return w.palette().color(QPalette::Window).rgb() & 0xFFFFFF; }

    QProcess daemon;
    QString address;
    std::unique_ptr<DesktopColorScheme> schemeObject;
    std::unique_ptr<QWidget> window, tool, frameless;
    ThemeSpec saved = ThemeStore::shared().current();
    bool savedDark = Theme::isDark();
};

TEST_F(ApplyAppearanceTest, FixedModesRepaintTitledWindowsAndDecideTheSeparator)
{
    Theme::applyAppearance(AppearanceMode::dark, *scheme());
    EXPECT_TRUE(Theme::isDark());
    EXPECT_EQ(background(*window), 0x111111u);
    EXPECT_FALSE(Theme::showsTitleBarSeparator(*window));

    Theme::applyAppearance(AppearanceMode::light, *scheme());
    EXPECT_FALSE(Theme::isDark());
    EXPECT_EQ(background(*window), 0xEEEEEEu);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFF, 0xEEEEEEu);
    EXPECT_TRUE(Theme::showsTitleBarSeparator(*window));
    EXPECT_EQ(background(*tool), 0xFF00FFu) << "tool windows keep their own";
    EXPECT_EQ(background(*frameless), 0xFF00FFu) << "frameless windows keep their own";
    QWidget later;
    EXPECT_EQ(background(later), 0xEEEEEEu) << "a window opened later takes the application's";

    ThemeSpec glass = ThemeStore::shared().current();
    glass.glass = true;
    ThemeStore::shared().select(glass);
    Theme::applyAppearance(AppearanceMode::light, *scheme());
    EXPECT_FALSE(Theme::showsTitleBarSeparator(*window)) << "glass hides it on light too";
    Theme::applyAppearance(AppearanceMode::dark, *scheme());
    EXPECT_FALSE(Theme::showsTitleBarSeparator(*window));
}

TEST_F(ApplyAppearanceTest, SystemFollowsThePortalAndItsChangeSignal)
{
    PortalSettings portal;
    portal.scheme = 1;
    publish(portal);
    Theme::applyAppearance(AppearanceMode::light, *scheme());
    applySystem();
    EXPECT_EQ(portal.calls, QStringList({"ReadOne"}));
    EXPECT_TRUE(Theme::isDark());
    EXPECT_EQ(background(*window), 0x111111u);

    ASSERT_TRUE(answerAfter([&] { portal.change(0); }));
    EXPECT_FALSE(Theme::isDark());
    EXPECT_EQ(background(*window), 0xEEEEEEu);
    EXPECT_TRUE(Theme::showsTitleBarSeparator(*window));

    // A fixed mode stops following the desktop.
    Theme::applyAppearance(AppearanceMode::dark, *scheme());
    ASSERT_TRUE(answerAfter([&] { portal.change(0); }));
    EXPECT_TRUE(Theme::isDark());
    EXPECT_EQ(background(*window), 0x111111u);
}

TEST_F(ApplyAppearanceTest, SystemReadsAnOldPortalThroughRead)
{
    PortalSettings portal;
    portal.scheme = 1;
    portal.hasReadOne = false;
    publish(portal);
    Theme::applyAppearance(AppearanceMode::light, *scheme());
    applySystem();
    EXPECT_EQ(portal.calls, QStringList({"ReadOne", "Read"}));
    EXPECT_TRUE(Theme::isDark());
    EXPECT_EQ(background(*window), 0x111111u);
}

TEST_F(ApplyAppearanceTest, SystemWithoutAPortalIsLight)
{
    Theme::applyAppearance(AppearanceMode::dark, *scheme());
    applySystem();
    EXPECT_FALSE(Theme::isDark());
    EXPECT_EQ(background(*window), 0xEEEEEEu);
}

} // namespace
} // namespace tarnwick

#include "ApplyAppearanceTest.moc"
