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
        return threads;
    }();
    return *questions;
}

} // namespace tarnwick::DiskQuestions
