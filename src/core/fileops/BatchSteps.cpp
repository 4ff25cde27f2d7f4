#include "core/fileops/BatchSteps.h"

namespace tarnwick::FileOps {

bool isCancelled(const OperationProgress& progress)
{
    return progress.cancelled() || progress.cancelFlag()->isCancelled();
}

ConflictQuestion localConflict(const QUrl& src, const QUrl& dst, bool isFolder)
{
    ConflictQuestion question;
    question.src = src;
    question.dst = dst;
    question.isFolder = isFolder;
    return question;
}

QCoro::Task<bool> askToContinue(Prompter& prompter, QString text)
{
    // A named task: g++ 12 frees a temporary inside a co_await expression
    // while the coroutine still waits on it.
    QCoro::Task<bool> asking = prompter.ask(ContinueQuestion{std::move(text)});
    const bool goOn = co_await asking;
    co_return goOn;
}

} // namespace tarnwick::FileOps
