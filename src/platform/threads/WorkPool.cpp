/*
 * Makes one pool on first use and has the application object's destructor wait for it without
 * limit.
 */
#include "platform/threads/WorkPool.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace tarnwick {

QThreadPool& workPool()
{
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        qAddPostRoutine([] { workPool().waitForDone(); });
        return made;
    }();
    return *pool;
}

} // namespace tarnwick
