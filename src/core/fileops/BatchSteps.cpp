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

void showItem(OperationProgress& progress, qint64 done, qint64 total, const QString& name,
              const QString& counter)
{
    progress.setDetail(QString());
    progress.setFraction(double(done) / double(total));
    progress.setItem(name);
    progress.setCounter(counter);
}

} // namespace tarnwick::FileOps
