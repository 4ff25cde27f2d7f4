#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <utility>

namespace tarnwick {

// Runs `work` on `pool` and hands what it returns to `answered` on the main
// thread, through the application object, which outlives every caller's
// objects (`answered` checks its own). A queued call rather than a future's
// continuation: under load, Qt 6.4's continuation on a context object now
// and then runs with a promise it has already handed on, and crashes, or
// never runs. No answer once the application object is gone. Any thread.
template <class Work, class Answered>
void answerOnMainThread(QThreadPool& pool, Work work, Answered answered)
{
    pool.start([work = std::move(work), answered = std::move(answered)]() mutable {
        auto answer = work();
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                application,
                [answered = std::move(answered), answer = std::move(answer)]() mutable {
                    answered(std::move(answer));
                },
                Qt::QueuedConnection);
        }
    });
}

} // namespace tarnwick
