#include "support/TestRun.h"

// The main of the tests of windows over the whole desktop, which run on a
// real X display with a window manager (support/run-on-desktop).
int main(int argc, char** argv) { return tarnwick::test::runTests(argc, argv); }
