#pragma once

#include <chrono>

class QThreadPool;

namespace tarnwick {

// A pool of threads of the program's own that is never destroyed, so that a
// thread blocked in a dead mount cannot hold up the program's exit. When the
// application object goes, the work still queued is dropped and the running
// work is waited for, up to `wait` (negative: as long as it takes): work
// that outlived the application would post its answer to an object that is
// gone and read caches that are being torn down. Any thread.
QThreadPool& exitDrainedPool(int maxThreadCount, std::chrono::milliseconds wait);

// Waits for the work of every pool made by exitDrainedPool, each up to its
// `wait`, and lets their idle threads go. For a step about to fork: a child
// keeps the records of threads it does not have, and its application's end
// would wait for them for good. Any thread but those pools' own.
void idleExitDrainedPools();

} // namespace tarnwick
