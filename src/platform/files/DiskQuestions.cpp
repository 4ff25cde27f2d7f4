#include "platform/files/DiskQuestions.h"

namespace tarnwick::DiskQuestions {

QThreadPool& pool()
{
    // Threads stay blocked only while a file system does not answer; the
    // bound is generous so that a few dead mounts do not hold back the
    // questions about the living ones.
    static QThreadPool* const questions = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(32);
        // At the program's end the questions still queued are dropped and
        // those running get one deadline to finish, so none runs on while
        // the program's own objects are destroyed under it; one blocked in a
        // dead mount touches nothing until it answers and is left to the
        // end of the process.
        qAddPostRoutine([] {
            pool().clear();
            pool().waitForDone(int(kDeadline.count()));
        });
        return threads;
    }();
    return *questions;
}

} // namespace tarnwick::DiskQuestions
