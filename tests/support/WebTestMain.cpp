#include "support/CrashReport.h"
#include "support/TempHome.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <unistd.h>

// The main of the tests of web pages, which run on a real display (Xvfb):
// the machine has no GPU for the engine, and as root the engine's sandbox
// cannot start, so only then the tests do without it. The program itself
// never turns the sandbox off.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    tarnwick::test::TempHome processHome;
    tarnwick::test::reportCrashes();

    testing::InitGoogleTest(&argc, argv);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
