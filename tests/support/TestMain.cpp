#include "support/TestRun.h"

#include <QByteArray>

int main(int argc, char** argv)
{
    // Tests never need a real display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return tarnwick::test::runTests(argc, argv);
}
