#include "platform/store/Defaults.h"
#include "support/PollUntil.h"
#include "support/PrivateSessionBus.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// The real program on a real X server (Xvfb, with its default US keyboard
// map), driven by xdotool through the XTEST extension, so the keys arrive
// as a keyboard sends them: a shifted key as the symbol it types ("+" for
// Shift+=, ">" for Shift+.). QTest's events carry no such keys, so the
// chords whose meaning depends on the layout are tried here. Skipped where
// Xvfb, xdotool or dbus-daemon is missing.
class KeyboardLayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "dbus-daemon"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is missing; scripts/install-deps installs it";
        }
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_TRUE(bus.start()) << "the private session bus did not start";

        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.folder(".config"));
        environment.insert("XDG_DATA_HOME", home.folder(".local/share"));
        environment.insert("XDG_CACHE_HOME", home.folder(".cache"));
        environment.insert("XDG_STATE_HOME", home.folder(".local/state"));
        const QString runtime = home.folder("run");
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert("XDG_RUNTIME_DIR", runtime);
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        environment.insert("DISPLAY", display);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.remove("XAUTHORITY");
    }

    void TearDown() override
    {
        for (QProcess* process : {&program, &server}) {
            // Asked first, so the server takes its lock file with it.
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000)) {
                    process->kill();
                    process->waitForFinished();
                }
            }
        }
    }

    // An Xvfb on a display number it finds free itself and tells, without
    // auto-repeat ("-r"): on a loaded machine xdotool can be held up for
    // longer than the repeat delay between pressing a key and letting it
    // go, and the held key would then type again. Nor does it reset
    // ("-noreset"): by default an X server resets when its last client
    // leaves, and a reset closes every connection not yet set up. Each
    // xdotool run is a client that comes and goes, so one leaving while the
    // program's own connection was still being set up ended the program
    // with "could not connect to display".
    void startServer()
    {
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                     {"-displayfd", "1", "-screen", "0", "1280x900x24", "-nolisten", "tcp", "-r", "-noreset"});
        ASSERT_TRUE(server.waitForStarted()) << server.errorString().toStdString();
        ASSERT_TRUE(server.waitForReadyRead(30000)) << "Xvfb named no display";
        display = QStringLiteral(":") + QString::fromUtf8(server.readLine()).trimmed();
    }

    void startProgram()
    {
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(TARNWICK_PROGRAM), {home.folder("Work")});
        ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();
        // The window shows, titled with its active tab, and the launch gives
        // it the keyboard.
        ASSERT_TRUE(waitUntil([&] { return !xdotool({"search", "--onlyvisible", "--name", "^Work$"}).isEmpty(); }))
            << "the window did not show";
        const QString window = xdotool({"search", "--onlyvisible", "--name", "^Work$"}).split('\n').first();
        xdotool({"windowfocus", "--sync", window});
        ASSERT_TRUE(waitUntil([&] { return saved().contains(QStringLiteral("leftRowIconSize")); }))
            << "the program saved nothing";
    }

    QString xdotool(const QStringList& arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), arguments);
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    // The settings as the program last wrote them.
    Defaults saved() const { return Defaults(home / ".config/Tarnwick/defaults.json"); }

    // Generous: the machine may be loaded.
    static bool waitUntil(const std::function<bool()>& done)
    {
        return test::pollUntil(done, std::chrono::milliseconds(60000));
    }

    TempFolder home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString display;
    QProcess server;
    PrivateSessionBus bus;
    QProcess program;
};

} // namespace

TEST_F(KeyboardLayoutTest, PlusEqualsAndTheShiftedPeriodEachFireTheirOneItemAndCtrlQQuits)
{
    home.file("Work/frame-0001.exr", "exr");
    home.file("Work/.hidden-proxy.mov", "mov");
    const QString caches = home.folder(".cache/Tarnwick");
    home.file(".cache/Tarnwick/Archives/Shoot/pick.jpg", "jpg");
    home.file(".cache/Tarnwick/Servers/5F0C/report.pdf", "pdf");
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_EQ(saved().number("leftRowIconSize"), 16);

    // Larger Previews, by its three chords: "+" is Shift+= here, so
    // Ctrl+Shift+= is Larger too and no other item may answer it.
    const struct {
        const char* keys;
        double size;
    } larger[] = {{"ctrl+equal", 22}, {"ctrl+plus", 28}, {"ctrl+shift+equal", 34}};
    for (const auto& step : larger) {
        SCOPED_TRACE(step.keys);
        xdotool({"key", step.keys});
        EXPECT_TRUE(waitUntil([&] { return saved().number("leftRowIconSize") == step.size; }))
            << saved().number("leftRowIconSize");
    }

    // Show Hidden Files: Ctrl+Shift+. arrives as Ctrl+Shift+>; each press
    // flips it once.
    const struct {
        const char* keys;
        bool shown;
    } hidden[] = {{"ctrl+shift+period", true}, {"ctrl+greater", false}, {"ctrl+shift+period", true}};
    for (const auto& step : hidden) {
        SCOPED_TRACE(step.keys);
        xdotool({"key", step.keys});
        EXPECT_TRUE(waitUntil([&] { return saved().flag("showHidden") == step.shown; }));
    }

    // Ctrl+Q: the program ends by itself, having saved and emptied its
    // temporary folders.
    xdotool({"key", "ctrl+q"});
    ASSERT_TRUE(program.waitForFinished(60000)) << "Ctrl+Q did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(saved().number("leftRowIconSize"), 34);
    EXPECT_TRUE(saved().flag("showHidden"));
    EXPECT_TRUE(QDir(caches + "/Archives").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(caches + "/Servers"));
}
