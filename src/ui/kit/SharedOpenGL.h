#pragma once

namespace tarnwick {

// The OpenGL context that every view drawing with OpenGL shares, Qt's
// global share context, made when the first such view opens (a 3-D view,
// a document in a pane) rather than as the program starts: making one loads
// the system's OpenGL drivers, some 50 MB of a start that never draws with
// them. Sets Qt::AA_ShareOpenGLContexts with it, so that the window's own
// OpenGL and the web engine's share it as if it had been there from the
// start. Answers whether the context exists. Main thread.
bool shareOpenGL();

} // namespace tarnwick
