/*
 * Turns the bytes done and the batch total into the fraction shown, and hands the same figures,
 * with the start time, to the copy of one item.
 */
#include "core/fileops/BatchProgress.h"

namespace tarnwick::FileOps {

void BatchProgress::start(qint64 total)
{
    total_ = total >= 2 ? total : 1;
    start_ = std::chrono::steady_clock::now();
}

void BatchProgress::showItem(const QString& name) const
{
    progress_->setDetail(QString());
    progress_->setFraction(double(done_) / double(total_));
    progress_->setItem(name);
    progress_->setCounter(counter_);
}

ItemReport BatchProgress::report(const QString& name) const
{
    return {progress_, done_, total_, start_, name, counter_};
}

} // namespace tarnwick::FileOps
