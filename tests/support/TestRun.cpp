#include "support/TestRun.h"

#include "support/CrashReport.h"
#include "support/TempHome.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tarnwick::test {

int runTests(int argc, char** argv, bool shareOpenGLFromStart)
{
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    TempHome processHome;
    reportCrashes();

    testing::InitGoogleTest(&argc, argv);
    if (shareOpenGLFromStart)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace tarnwick::test
