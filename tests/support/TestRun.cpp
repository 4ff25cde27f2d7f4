#include "support/TestRun.h"

#include "support/CrashReport.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QCursor>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tarnwick::test {
namespace {

// QTest moves the pointer over a widget through QCursor::setPos, which does
// nothing when the pointer is there already, so a case that moves it where
// an earlier case of the same run left it would get no move and no hover.
// Each case starts with the pointer away from every window.
class PointerAway : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { QCursor::setPos(-20000, -20000); }
};

} // namespace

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
    testing::UnitTest::GetInstance()->listeners().Append(new PointerAway);
    return RUN_ALL_TESTS();
}

} // namespace tarnwick::test
