#include "support/TestRun.h"

// The main of the tests of web pages, which run on a real display (Xvfb).
int main(int argc, char** argv) { return tarnwick::test::runTests(argc, argv); }
