#pragma once

class QThreadPool;

namespace tarnwick {

// The pool for the program's background work: anything that may wait on a
// disk, a network, a program or a person's answer. Qt's raster engine
// splits large fills over the global pool and waits for them on the main
// thread, so work that blocks there would freeze the window's drawing once
// it held every thread of that pool (a dead mount, two long copies on a
// two-core machine). Never destroyed; when the application object goes, it
// is waited for, queued work included, as Qt does with the global pool.
// Any thread.
QThreadPool& workPool();

} // namespace tarnwick
