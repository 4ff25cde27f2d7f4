#include "support/CrashReport.h"
#include "support/TempHome.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Tests never need a real display and never touch the real user's files:
    // the whole run gets a home of its own before Qt reads any of it.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tarnwick::test::TempHome processHome;
    tarnwick::test::reportCrashes();

    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
