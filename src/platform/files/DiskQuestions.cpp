#include "platform/files/DiskQuestions.h"

#include "platform/threads/ExitDrainedPool.h"

namespace tarnwick::DiskQuestions {

QThreadPool& pool()
{
    // Threads stay blocked only while a file system does not answer; the
    // bound is generous so that a few dead mounts do not hold back the
    // questions about the living ones. At the program's end those running
    // get one deadline to finish; one blocked in a dead mount touches
    // nothing until it answers and is left to the end of the process.
    static QThreadPool& questions = exitDrainedPool(32, kDeadline);
    return questions;
}

} // namespace tarnwick::DiskQuestions
