#pragma once

namespace tarnwick::test {

// Runs every test of the program in an application of its own, once the
// caller has chosen the platform: the run gets a home of its own before Qt
// reads any of it, crashes are reported, and the web engine, which some
// views start, goes without a GPU (and, only as root, without its sandbox,
// which cannot start there). The program itself never turns the sandbox off.
// Views that draw with OpenGL share Qt's one context from the start, or,
// without `shareOpenGLFromStart`, from the first of them, as in Tarnwick.
int runTests(int argc, char** argv, bool shareOpenGLFromStart = true);

} // namespace tarnwick::test
