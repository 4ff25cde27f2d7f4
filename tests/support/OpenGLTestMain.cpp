#include "support/TestRun.h"

#include <QByteArray>

// The main of the tests of documents beside 3-D views on a real display
// (Xvfb). The program links no web engine, so the engine's module comes in
// with the first document as in Tarnwick, the shared OpenGL context with the
// first view that draws with OpenGL, and the engine keeps its GPU drawing
// (an empty flag list is left alone by the test run), since what these
// tests show is how its OpenGL shares with the window's.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray());
    return tarnwick::test::runTests(argc, argv, false);
}
